/*
 * Builds and runs the shell's small wxWidgets dialogs. The modal ones live on the stack of their
 * Run function or are ended by EndModal, and their answers are read from the controls before the
 * dialog object goes. The Quick Start window is modeless: wxWidgets owns it, and the book holds
 * only a handle with a weak reference. Either side may go first, so the window tells the book
 * through a callback when it is destroyed, and the handle cancels that callback before it destroys
 * the window itself. Pages are opened through the function the caller passes in.
 */
#include "app/ShellDialogs.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <array>
#include <optional>
#include <utility>

#include "app/HelpPages.h"
#include "app/StartupDialogs.h"

namespace orva::app {

namespace ctl = dialog_control;

namespace {

// Each paragraph is one line of text, which the word-wrapping control breaks to its own width. The
// pieces of a paragraph need their trailing space, or words would run together where two literals
// meet.
constexpr const char* kAgreementText =
    "QUORVANE COMMODITIES & FUTURES: LICENCE AGREEMENT\n\n"
    "This program charts commodity futures and lets you practise trading them with simulated money. "
    "No order you place in it reaches a market, and no result it shows is a promise of what real trading "
    "would bring.\n\n"
    "1. Use. You may install the program on computers you use and run it for your own study and practice.\n\n"
    "2. Data. Market data shown by the program may be late, incomplete or corrected after the fact. Check "
    "prices with your broker before you trade.\n\n"
    "3. No advice. Nothing in the program, its studies, its Autopilot or its help pages is advice to buy or "
    "sell anything. Trading futures and options carries a risk of loss greater than the money put in.\n\n"
    "4. Warranty. The program is provided as it is, without any warranty. The maker is not liable for any "
    "loss that comes from using it or from being unable to use it.\n\n"
    "5. Your files. Books, settings and data files you make with the program are yours.\n";

/// A picture drawn for a dialog (no outside artwork): a banner with a title,
/// stretched to the dialog's width as the picture rule says.
wxBitmap DialogPicture(const wxString& title, const wxColour& from, const wxColour& to, int targetWidth) {
    constexpr int kWidth = 360, kHeight = 64;
    wxBitmap base(kWidth, kHeight);
    {
        // The drawing context has its own block because the bitmap must be released from it before
        // the bitmap is converted to an image below.
        wxMemoryDC dc(base);
        dc.GradientFillLinear(wxRect(0, 0, kWidth, kHeight), from, to, wxEAST);
        wxFont font = dc.GetFont();
        font.SetPointSize(14);
        font.SetWeight(wxFONTWEIGHT_BOLD);
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        const wxSize text = dc.GetTextExtent(title);
        // The title starts 14 pixels from the left and is centred vertically: a text 24 pixels
        // high is drawn at (64 - 24) / 2 = 20.
        dc.DrawText(title, 14, (kHeight - text.y) / 2);
    }
    const int height = ScaledPictureHeight(kWidth, kHeight, targetWidth);
    // Without a usable height there is nothing to scale to, so the picture is returned in its
    // drawn size of 360 by 64.
    if (height <= 0) return base;
    return wxBitmap(base.ConvertToImage().Scale(targetWidth, height, wxIMAGE_QUALITY_HIGH));
}

// Takes red from the highest of the three bytes and blue from the lowest: 0x102030 gives red 16,
// green 32 and blue 48.
wxColour DialogColour(std::uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// --- Hedger or Speculator -------------------------------------------------------------

class HedgerDialog : public wxDialog {
public:
    // Creates all controls for both kinds of user, fills them from the stored choice and leaves it
    // to LayOut to show the part that applies. The banner is made last, because its width depends
    // on the laid-out dialog.
    explicit HedgerDialog(wxWindow* parent)
        : wxDialog(parent, wxID_ANY, "Hedger or Speculator Setup", wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE, kHedgerDialogName) {
        const HedgerChoice stored = LoadHedgerChoice();
        auto* top = new wxBoxSizer(wxVERTICAL);
        // A one-pixel placeholder holds the banner's place at the top until the width of the
        // dialog is known.
        picture_ = new wxStaticBitmap(this, 968, wxBitmap(1, 1));
        top->Add(picture_, 0, wxEXPAND);
        auto* activity = new wxBoxSizer(wxHORIZONTAL);
        // wxRB_GROUP starts a new group that runs on to the next button with that flag. The order
        // of creation therefore matters: speculator and hedger form one group, sell-side and
        // buy-side another, and choosing in one leaves the other alone.
        speculator_ = new wxRadioButton(this, ctl::kSpeculator, "Speculator", wxDefaultPosition, wxDefaultSize,
                                        wxRB_GROUP);
        hedger_ = new wxRadioButton(this, ctl::kHedger, "Hedger");
        activity->Add(speculator_, 0, wxALL, 8);
        activity->Add(hedger_, 0, wxALL, 8);
        activity->AddStretchSpacer();
        upperOk_ = new wxButton(this, ctl::kUpperOk, "OK");
        activity->Add(upperOk_, 0, wxALL, 8);
        top->Add(activity, 0, wxEXPAND);

        hedging_ = new wxBoxSizer(wxVERTICAL);
        question_ = new wxStaticText(this, ctl::kHedgingQuestion, "What type of hedging do you perform:");
        hedging_->Add(question_, 0, wxLEFT | wxRIGHT | wxTOP, 8);
        sell_ = new wxRadioButton(this, ctl::kSellSide, "Sell-side Producer ", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
        buy_ = new wxRadioButton(this, ctl::kBuySide, "Buy-side Commercial Consumer");
        hedging_->Add(sell_, 0, wxLEFT | wxTOP, 12);
        hedging_->Add(buy_, 0, wxLEFT | wxTOP, 12);
        hedging_->Add(new wxStaticText(this, wxID_ANY, "Commodity groups you hedge:"), 0, wxLEFT | wxTOP, 8);
        auto* groups = new wxGridSizer(2, 4, 12);
        // The check boxes appear in the order of HedgingGroups, but each is kept under its group's
        // bit, the same index the stored flags use. Reordering the groups on screen does not
        // change what a stored flag means.
        for (const HedgingGroup& g : HedgingGroups()) {
            auto* box = new wxCheckBox(this, g.checkBox, g.name);
            box->SetValue(stored.groups[g.bit]);
            groups_[g.bit] = box;
            groups->Add(box);
        }
        hedging_->Add(groups, 0, wxALL, 12);
        hedging_->Add(new wxButton(this, ctl::kLowerOk, "OK"), 0, wxALIGN_RIGHT | wxALL, 8);
        top->Add(hedging_, 0, wxEXPAND);
        SetSizer(top);

        (stored.hedger ? hedger_ : speculator_)->SetValue(true);
        (stored.side == 1 ? buy_ : sell_)->SetValue(true);
        // Both buttons lead to the same LayOut, which reads the state of the hedger button itself,
        // so it does not matter which of the two sent the event.
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { LayOut(); }, ctl::kSpeculator);
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { LayOut(); }, ctl::kHedger);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, ctl::kUpperOk);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, ctl::kLowerOk);
        // Neither OK is the dialog's own: Escape closes it, keeping the stored choice.
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers())
                EndModal(wxID_CANCEL);
            else
                e.Skip();
        });
        // The first call gives the dialog its width for the stored choice, which the banner is
        // then scaled to. The second call is needed because the banner is taller than its
        // placeholder and the dialog has to be fitted again.
        LayOut();
        picture_->SetBitmap(DialogPicture("Physical commodity hedging", wxColour(20, 90, 60), wxColour(90, 160, 110),
                                          GetSize().x));
        LayOut();
    }

private:
    // A hedger sees the hedging questions and the lower OK; a speculator only
    // the choice and the upper OK.
    void LayOut() {
        const bool hedger = hedger_->GetValue();
        upperOk_->Show(!hedger);
        // The last argument makes the call recursive, so the nested grid of check boxes is shown
        // or hidden along with the rest of the hedging part. Hidden items take no room, which lets
        // Fit shrink the dialog for a speculator.
        top()->Show(hedging_, hedger, true);
        Layout();
        Fit();
        CentreOnParent();
    }
    wxSizer* top() { return GetSizer(); }

    // Serves both OK buttons. The hidden controls are read too, so someone who switches to
    // speculator keeps the side and the groups set before and finds them again on switching back.
    void Ok() {
        HedgerChoice choice;
        choice.hedger = hedger_->GetValue();
        // Buy-side is stored as 1 and sell-side as 0; on loading, every value other than 1 selects
        // sell-side.
        choice.side = buy_->GetValue() ? 1 : 0;
        for (const HedgingGroup& g : HedgingGroups()) choice.groups[g.bit] = groups_[g.bit]->GetValue();
        StoreHedgerChoice(choice);
        EndModal(wxID_OK);
    }

    wxStaticBitmap* picture_;
    wxRadioButton* speculator_;
    wxRadioButton* hedger_;
    wxButton* upperOk_;
    // The whole hedging part, held as a sizer so that LayOut can show or hide it in one call. It
    // belongs to the dialog's main sizer.
    wxBoxSizer* hedging_;
    wxStaticText* question_;
    wxRadioButton* sell_;
    wxRadioButton* buy_;
    // Indexed by a group's bit, so every bit must be below kHedgingGroupCount.
    std::array<wxCheckBox*, kHedgingGroupCount> groups_{};
};

// --- Quick Start -----------------------------------------------------------------------

class QuickStartDialog : public wxDialog {
public:
    // Builds the window but does not show it; that is left to the handle's Show. The parent may be
    // null, in which case the window is not centred here.
    QuickStartDialog(wxWindow* parent, UrlOpener openUrl, std::function<void()> closed)
        : wxDialog(parent, wxID_ANY, "Quorvane Commodities & Futures: Quick Start", wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE, kQuickStartName),
          openUrl_(std::move(openUrl)),
          closed_(std::move(closed)) {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* picture = new wxStaticBitmap(this, 968, DialogPicture("Quick Start", wxColour(30, 60, 130),
                                                                    wxColour(90, 130, 200), 420));
        top->Add(picture, 0, wxEXPAND);
        auto label = [this](int id, const wxString& text, int points) {
            auto* l = new wxStaticText(this, id, text);
            wxFont font = GetFont();
            font.SetPointSize(points);
            font.SetWeight(wxFONTWEIGHT_NORMAL);
            l->SetFont(font);
            l->SetForegroundColour(wxColour(30, 60, 130));
            return l;
        };
        // Every link button has the same caption and starts in the unvisited colour; Visit later
        // finds the button again by its id.
        auto link = [this](int id) {
            auto* b = new wxButton(this, id, "Click Here");
            b->SetForegroundColour(DialogColour(kLinkColour));
            return b;
        };
        auto* grid = new wxFlexGridSizer(2, 8, 16);
        grid->Add(label(969, "How-To Video Links:", 14), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(link(ctl::kVideoLink));
        grid->Add(label(970, "Online Manual:", 14), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(link(ctl::kHelpLink));
        grid->Add(label(971, "Help Desk Support:", 14), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(label(972, "Use Help > Live Tech Support... or write to the help desk from the support site.", 12),
                  0, wxALIGN_CENTER_VERTICAL);
        top->Add(grid, 0, wxALL, 12);
        dontShow_ = new wxCheckBox(this, ctl::kDontShowAgain, "Don't Show Again (Also available through the help menu.)");
        top->Add(dontShow_, 0, wxLEFT | wxRIGHT, 12);
        auto* buttons = new wxStdDialogButtonSizer;
        auto* close = new wxButton(this, wxID_OK, "Close");
        buttons->AddButton(close);
        buttons->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
        buttons->Realize();
        top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
        SetSizerAndFit(top);
        if (parent != nullptr) CentreOnParent();
        // Enter or Space closes the window at once; Escape is Cancel.
        close->SetDefault();
        close->SetFocus();
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Visit(ctl::kVideoLink, kVideoPage); }, ctl::kVideoLink);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Visit(ctl::kHelpLink, HelpPageUrl(kQuickStartHelpTopic)); },
             ctl::kHelpLink);
        // Close, Cancel and the close box all end in Finish. Handling them here without Skip
        // matters: wxDialog's own handling would merely hide a modeless window, so it would not be
        // destroyed and the book would not hear of it.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(); }, wxID_OK);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(); }, wxID_CANCEL);
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(); });
    }
    // However the window goes (Close, Cancel, its parent closing), the book
    // hears that it is gone.
    ~QuickStartDialog() override {
        // Set before the callback runs, because the callback may destroy the handle. The handle
        // then sees a dying window through Dying and does not ask for a second destruction.
        dying_ = true;
        // The callback is moved out of the member before it is called, so a Forget made during the
        // call clears an empty member and not the function that is running.
        if (closed_) std::exchange(closed_, nullptr)();
    }
    /// The book let go of the window first: nobody to tell.
    void Forget() { closed_ = nullptr; }
    // True from the moment the window is scheduled for destruction, and also inside its
    // destructor.
    bool Dying() const { return dying_ || IsBeingDeleted(); }

private:
    // The button turns to the visited colour whether or not an opener was given. The colour lasts
    // as long as this window, since nothing here stores it.
    void Visit(int button, const std::string& url) {
        if (openUrl_) openUrl_(url);
        if (wxWindow* b = FindWindow(button)) {
            b->SetForegroundColour(DialogColour(kVisitedLinkColour));
            b->Refresh();
        }
    }
    // The state of the check box is passed on for Cancel and the close box as well as for Close.
    void Finish() {
        // A top-level window is destroyed a little later, not inside Destroy, so another close
        // event can still arrive; this keeps the choice from being handled twice.
        if (IsBeingDeleted()) return;
        CloseQuickStart(dontShow_->GetValue());
        Destroy();
    }

    UrlOpener openUrl_;
    std::function<void()> closed_;
    wxCheckBox* dontShow_;
    bool dying_ = false;
};

/// The book's handle on the Quick Start window: it shows and restores the
/// window and, when the book lets go of it first, destroys it.
class QuickStartHandle : public orva::document::HowToWindow {
public:
    explicit QuickStartHandle(QuickStartDialog* window) : window_(window) {}
    // Forget comes before Destroy, so the book is not called back about a window it has just let
    // go of itself. When the window went first, the weak reference is null and nothing is left to
    // do.
    ~QuickStartHandle() override {
        if (!window_) return;
        window_->Forget();
        if (!window_->Dying()) window_->Destroy();
    }
    // A window that is gone counts as hidden, and likewise as not minimised below, so the book can
    // ask at any time.
    bool IsHidden() const override { return !window_ || !window_->IsShown(); }
    bool IsMinimised() const override { return window_ && window_->IsIconized(); }
    void Show() override {
        if (!window_) return;
        // Centred on the frame as it is now (opened at start, the frame has
        // only just taken its size on the screen).
        if (window_->GetParent() != nullptr) window_->CentreOnParent();
        window_->Show();
    }
    void Restore() override {
        if (!window_) return;
        window_->Iconize(false);
        window_->Raise();
    }

private:
    // Becomes null by itself when the window is deleted. The handle does not own the window in the
    // sense of a smart pointer; it may only ask it to destroy itself.
    wxWeakRef<QuickStartDialog> window_;
};

}  // namespace

void RunHedgerOrSpeculator(wxWindow* parent) {
    HedgerDialog dialog(parent);
    dialog.ShowModal();
}

// The result comes from the accept button and not from the value of ShowModal. Decline is selected
// at the start, so a dialog closed without a choice returns false.
bool RunEula(wxWindow* parent, bool viewOnly) {
    wxDialog dialog(parent, wxID_ANY, "EULA", wxDefaultPosition, wxSize(560, 460),
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, kEulaDialogName);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxTextCtrl(&dialog, ctl::kAgreement, kAgreementText, wxDefaultPosition, wxSize(520, 340),
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    top->Add(text, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    // Stays null when the agreement is only viewed, which is why the return tests it before
    // reading it.
    wxRadioButton* accept = nullptr;
    if (!viewOnly) {
        // The group flag on the accept button ties it to the decline button that follows, so
        // selecting one clears the other.
        accept = new wxRadioButton(&dialog, ctl::kAccept, "I accept the terms of this agreement.",
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        auto* decline = new wxRadioButton(&dialog, ctl::kDecline, "I don't accept the terms of this agreement.");
        decline->SetValue(true);
        top->Add(accept, 0, wxLEFT | wxTOP, 10);
        top->Add(decline, 0, wxLEFT | wxTOP, 10);
    }
    // The agreement ends 10 pixels above the OK button.
    top->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 10);
    dialog.SetSizer(top);
    dialog.Layout();
    dialog.CentreOnParent();
    dialog.ShowModal();
    return viewOnly || (accept != nullptr && accept->GetValue());
}

// Repeats until the user gives a usable id or cancels: OK with an unusable one sounds the bell and
// leaves the dialog open with its text. Cancel is left to wxDialog and opens nothing.
void RunLiveSupport(wxWindow* parent, const UrlOpener& openUrl) {
    wxDialog dialog(parent, wxID_ANY, "Live Technical Support: Enter ID", wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, kLiveSupportDialogName);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(&dialog, wxID_ANY, "Meeting ID given by the support technician:"), 0, wxALL, 10);
    auto* id = new wxTextCtrl(&dialog, ctl::kMeetingId, "", wxDefaultPosition, wxSize(240, -1));
    top->Add(id, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    dialog.SetSizerAndFit(top);
    dialog.CentreOnParent();
    // What the user types goes into the id; Enter is OK.
    id->SetFocus();
    // This handler takes the place of wxDialog's own for OK, so the dialog closes only through the
    // EndModal at its end. Capturing by reference works because the dialog and its controls live
    // until this function returns.
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        // Only an id of digits (spaces and hyphens dropped) goes into the address.
        const std::optional<std::string> address = MeetingJoinAddress(id->GetValue().utf8_string());
        if (!address) {
            wxBell();
            id->SetFocus();
            return;
        }
        if (openUrl) openUrl(*address);
        dialog.EndModal(wxID_OK);
    }, wxID_OK);
    dialog.ShowModal();
}

std::unique_ptr<orva::document::HowToWindow> CreateQuickStart(wxWindow* parent, UrlOpener openUrl,
                                                              std::function<void()> closed) {
    // Ownership is split here: the window is a wxWidgets object that ends through Destroy or with
    // its parent, while the caller owns just the handle returned.
    auto* window = new QuickStartDialog(parent, std::move(openUrl), std::move(closed));
    return std::make_unique<QuickStartHandle>(window);
}

}  // namespace orva::app
