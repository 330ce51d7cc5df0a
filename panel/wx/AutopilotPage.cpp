/*
 * Builds the Autopilot settings page and is the view that its presenter, AutopilotTab, works on.
 * Build creates the controls row by row, files them by id in controls_ and passes their events
 * with that id to tab_; the presenter reads and writes the page through accessors such as GetText,
 * SetCheck and SetItems. Q-Calc buttons go another way: RunQCalc drives the search, shows its
 * progress and then writes the results. LayOutRows places whatever is shown and runs again when
 * visibility, list items or the page size change.
 */
#include "panel/wx/AutopilotPage.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "document/ActiveDocument.h"
#include "autopilot/QCalcSearch.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "panel/AutopilotQCalc.h"
#include "panel/FlowLayout.h"
#include "panel/HintRouting.h"
#include "panel/wx/AutopilotDialogs.h"
#include "panel/wx/SaveStrategyDialog.h"
#include "platform/Prompt.h"

namespace orva::panel {

namespace {

namespace c = apctl;

/// The candlestick patterns' system, whose searches are on its settings page.
constexpr int kCandlestickSystem = 26;

// Some kinds differ in behaviour, not in control: QCalc takes the right edge of its row, both
// lists may stretch, and RadioFirst starts a new radio group.
enum class ApKind { Label, Button, QCalc, List, SortedList, Check, Radio, RadioFirst, Edit, Spin };

}  // namespace

AutopilotPage::AutopilotPage(wxWindow* parent, std::function<void()> postRefresh)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxTAB_TRAVERSAL) {
    AutopilotTabServices services;
    services.activeDoc = [] { return document::GetActiveChartDoc(); };
    // Copied before the parameter is moved into the services, because RunQCalc posts a refresh as
    // well.
    postRefresh_ = postRefresh;
    services.postRefresh = std::move(postRefresh);
    services.askNewStrategy = [this](const std::wstring& name, const std::wstring& description) {
        return RunSaveStrategyDialog(this, name, description);
    };
    // The presenter has to exist before Build, whose event handlers use tab_ without a null test.
    // InitQCalcModes follows Build, when the buttons are there.
    tab_ = std::make_unique<AutopilotTab>(*this, std::move(services));
    Build();
    tab_->InitQCalcModes();
    // The page scrolls up and down; its rows are laid out to its width.
    SetScrollRate(0, FromDIP(10));
}

AutopilotPage::~AutopilotPage() = default;

void AutopilotPage::Build() {
    // The rows are laid out to the page's width in LayOutRows: a row that
    // does not fit goes on in the next line, its Q-Calc button at the right edge.
    auto newRow = [&](int spaceAbove = 0) {
        rows_.push_back(PageRow{});
        rows_.back().spaceAbove = spaceAbove;
    };
    // Makes one control and appends it to the newest row, so newRow must have run before. An id of
    // 0 marks a fixed text: it gets wxID_ANY and is not filed in controls_, which puts it out of
    // reach of the accessors and of the event loop at the end of Build.
    auto add = [&](int id, ApKind kind, const wxString& text = {}, int width = -1) -> wxWindow* {
        wxWindow* w = nullptr;
        const wxWindowID wid = id > 0 ? id : wxID_ANY;
        switch (kind) {
        case ApKind::Label: w = new wxStaticText(this, wid, text); break;
        case ApKind::Button: w = new wxButton(this, wid, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT); break;
        case ApKind::QCalc:
            w = new wxButton(this, wid, "Q-Calc", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
            w->SetToolTip("Search the best values of this row's settings (right click: the range settings)");
            break;
        case ApKind::List: w = new wxChoice(this, wid); break;
        case ApKind::SortedList: w = new wxChoice(this, wid, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT); break;
        case ApKind::Check: w = new wxCheckBox(this, wid, text); break;
        case ApKind::RadioFirst: w = new wxRadioButton(this, wid, text, wxDefaultPosition, wxDefaultSize, wxRB_GROUP); break;
        case ApKind::Radio: w = new wxRadioButton(this, wid, text); break;
        case ApKind::Edit:
            w = new wxTextCtrl(this, wid, "", wxDefaultPosition, wxSize(FromDIP(width > 0 ? width : 40), -1), wxTE_RIGHT);
            break;
        case ApKind::Spin:
            w = new wxSpinButton(this, wid, wxDefaultPosition, wxSize(-1, FromDIP(22)), wxSP_VERTICAL | wxSP_ARROW_KEYS);
            break;
        }
        // The toolkit's exact fit leaves a button narrower than its own frame
        // and padding around the label, which then cut its right border:
        // the width is the label's with that room around it.
        if (kind == ApKind::Button || kind == ApKind::QCalc)
            w->SetMinSize(wxSize(w->GetTextExtent(static_cast<wxButton*>(w)->GetLabel()).x + FromDIP(20), -1));
        // The Q-Calc button has its own slot in the row, apart from the items that flow from left
        // to right. There is one slot, so a second such button in the same row would take the
        // place of the first in the layout.
        if (kind == ApKind::QCalc) rows_.back().qcalc = w;
        else rows_.back().items.push_back({w, kind == ApKind::List || kind == ApKind::SortedList});
        if (id > 0) controls_[id] = w;
        return w;
    };
    auto heading = [&](const wxString& text) {
        newRow(FromDIP(4));
        auto* label = new wxStaticText(this, wxID_ANY, text);
        label->SetFont(label->GetFont().Bold());
        rows_.back().items.push_back({label, false});
    };
    // Records which edit belongs to the arrows, because a wxSpinButton knows no partner and OnSpin
    // has to look it up.
    auto editWithSpin = [&](int edit, int spin, int width = 40) {
        add(edit, ApKind::Edit, {}, width);
        add(spin, ApKind::Spin);
        spinBuddies_[spin] = edit;
    };

    newRow();
    auto* title = new wxStaticText(this, wxID_ANY, "Autopilot Settings");
    title->SetFont(title->GetFont().Bold().Larger());
    rows_.back().items.push_back({title, false});
    add(c::kQCalcAll, ApKind::QCalc);

    heading("SYSTEM SETUP");
    newRow();
    add(c::kStrategies, ApKind::SortedList);
    newRow();
    add(c::kNew, ApKind::Button, "New");
    add(c::kSave, ApKind::Button, "Save");
    add(c::kDelete, ApKind::Button, "Del.");
    newRow();
    add(0, ApKind::Label, "Indicator:");
    add(c::kSystem, ApKind::List);
    add(c::kQCalcSystem, ApKind::QCalc);
    newRow();
    add(c::kUseCond, ApKind::Check, "Conditional:");
    add(c::kSystem2, ApKind::List);
    add(c::kQCalcSystem2, ApKind::QCalc);
    newRow();
    add(c::kWithinLabel, ApKind::Label, "Within -");
    editWithSpin(c::kWithinBars2, c::kSpinWithinBars2, 32);
    // An ampersand in a label marks a shortcut key, so two are written to show one.
    add(c::kAndLabel, ApKind::Label, "&&  +");
    editWithSpin(c::kWithinBars, c::kSpinWithinBars, 32);
    add(c::kBarsLabel, ApKind::Label, "Bars");
    add(c::kQCalcCondBars, ApKind::QCalc);
    newRow();
    add(c::kQtyContracts, ApKind::RadioFirst, "Trading Quantity");
    add(c::kQtyPercent, ApKind::Radio, "Trade Percentage");
    newRow();
    add(c::kQty, ApKind::Edit, {}, 40);
    add(c::kPercentLabel, ApKind::Label, "%");
    add(c::kPercentQtyMax, ApKind::Edit, {}, 40);
    add(c::kMaxLabel, ApKind::Label, "Max");

    heading("ENTRY STRATEGY");
    newRow();
    // A radio group runs on to the next RadioFirst in order of creation, not to the end of the
    // row. kOrderEntry in the next row therefore excludes this button; inserting another
    // RadioFirst between them would part them.
    add(c::kMarketEntry, ApKind::RadioFirst, "Market order on signal");
    newRow();
    add(c::kOrderEntry, ApKind::Radio, "");
    add(c::kEntryType, ApKind::List);
    // These items carry no client data, so GetItems reports their index as data: Stop 0, Limit 1,
    // MIT 2. A change of order changes these numbers.
    static_cast<wxChoice*>(controls_[c::kEntryType])->Append(wxArrayString(3, std::array<wxString, 3>{"Stop", "Limit", "MIT"}.data()));
    add(0, ApKind::Label, "entry on signal");
    newRow();
    editWithSpin(c::kAboveBelow, c::kSpinAboveBelow);
    add(c::kEntryTicsLabel, ApKind::Label, "tics +/- signal bar high/low");
    add(c::kQCalcEntry, ApKind::QCalc);
    newRow();
    add(c::kUseGap, ApKind::Check, "If market gaps enter with MKT order");
    newRow();
    add(c::kGapWithinLabel, ApKind::Label, "within");
    editWithSpin(c::kGapPts, c::kSpinGap);
    add(c::kGapTicsLabel, ApKind::Label, "tics");
    add(c::kQCalcGap, ApKind::QCalc);

    heading("- Thrust Signal Prevention");
    newRow();
    add(c::kUseThrust, ApKind::Check, "Don't enter if move is greater than");
    newRow();
    editWithSpin(c::kThrustPts, c::kSpinThrustPts);
    add(0, ApKind::Label, "tics");
    add(0, ApKind::Label, "within");
    editWithSpin(c::kThrustBars, c::kSpinThrustBars);
    add(0, ApKind::Label, "bars");
    add(c::kQCalcThrust, ApKind::QCalc);

    heading("- Inactive Market Signal Prevention");
    newRow();
    add(c::kUseNonActive, ApKind::Check, "Don't enter if move is less than");
    newRow();
    editWithSpin(c::kNonActivePts, c::kSpinNonActivePts);
    add(0, ApKind::Label, "tics");
    add(0, ApKind::Label, "within");
    editWithSpin(c::kNonActiveBars, c::kSpinNonActiveBars);
    add(0, ApKind::Label, "bars");
    add(c::kQCalcInactive, ApKind::QCalc);

    newRow();
    add(0, ApKind::Label, "Take");
    add(c::kTakeSides, ApKind::List);
    // Also without client data: Both 0, Long 1, Short 2, Trend 3.
    static_cast<wxChoice*>(controls_[c::kTakeSides])
        ->Append(wxArrayString(4, std::array<wxString, 4>{"Both", "Long", "Short", "Trend"}.data()));
    add(0, ApKind::Label, "Positions");
    newRow();
    add(c::kTrendChart, ApKind::List);
    newRow();
    add(c::kTrendSystem, ApKind::List);
    add(c::kQCalcTrend, ApKind::QCalc);

    heading("EXIT STRATEGY");
    newRow();
    add(c::kUseStop, ApKind::Check, "Stop Style");
    add(0, ApKind::Label, "Ave Bar");
    add(c::kAverageBar, ApKind::Label, "Ave");
    newRow();
    add(c::kStopTics, ApKind::RadioFirst, "Tics");
    add(c::kStopDollars, ApKind::Radio, "Dollars Back");
    add(c::kStopBarsBack, ApKind::Radio, "Bars back");
    newRow();
    editWithSpin(c::kStopAmount, c::kSpinStop, 56);
    add(c::kQCalcStop, ApKind::QCalc);
    newRow();
    add(c::kBarsBackFilter, ApKind::Check, "Filter Lower, Highs / Higher, Lows");

    heading("Trailing Stop Feature");
    newRow();
    // This group spans two rows and has five buttons, from kTrailNone to kTrailAtr.
    add(c::kTrailNone, ApKind::RadioFirst, "No trailing stop");
    add(c::kTrailPsar, ApKind::Radio, "PSAR");
    newRow();
    add(c::kTrailContinuous, ApKind::Radio, "Continuous");
    add(c::kTrailHerdTide, ApKind::Radio, "HTD Blue Light");
    add(c::kTrailAtr, ApKind::Radio, "ATR Stop");
    newRow();
    add(c::kBreakEven, ApKind::Check, "Until Break Even");

    newRow();
    add(c::kUseLimit, ApKind::Check, "Limit Style");
    newRow();
    add(c::kLimitTics, ApKind::RadioFirst, "Tics");
    add(c::kLimitDollars, ApKind::Radio, "Dollars Above");
    newRow();
    editWithSpin(c::kLimitAmount, c::kSpinLimit, 56);
    add(c::kQCalcLimit, ApKind::QCalc);

    newRow();
    add(c::kUseProfit, ApKind::Check, "Exit if profit is less than");
    newRow();
    editWithSpin(c::kProfitPts, c::kSpinProfitPts);
    add(0, ApKind::Label, "tics");
    add(0, ApKind::Label, "within");
    newRow();
    editWithSpin(c::kProfitBars, c::kSpinProfitBars, 32);
    add(0, ApKind::Label, "to");
    editWithSpin(c::kProfitBars2, c::kSpinProfitBars2, 32);
    add(0, ApKind::Label, "bars (Time)");
    add(c::kQCalcProfit, ApKind::QCalc);
    newRow();
    add(c::kUseProfit2, ApKind::Check, "Exit if profit is greater than");
    newRow();
    editWithSpin(c::kProfitPts2, c::kSpinProfitPts2);
    add(0, ApKind::Label, "tics");
    add(0, ApKind::Label, "within");
    newRow();
    editWithSpin(c::kProfit2Bars, c::kSpinProfit2Bars, 32);
    add(0, ApKind::Label, "to");
    editWithSpin(c::kProfit2Bars2, c::kSpinProfit2Bars2, 32);
    add(0, ApKind::Label, "bars (Time)");
    add(c::kQCalcProfit2, ApKind::QCalc);

    newRow();
    add(c::kExitOnSignals, ApKind::Check, "Exit On Signals");
    newRow();
    add(c::kHtdExit, ApKind::Check, "Exit On Herd Tide Neutral Bars");
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // Skip lets the scrolled window handle the new size as well.
        e.Skip();
        LayOutRows();
    });
    LayOutRows();

    // Events: each control's change goes to the presenter.
    for (const auto& [id, w] : controls_) {
        // A structured binding cannot be captured by a lambda in C++17, so the id is copied.
        // Labels match none of the casts below and get no handler.
        const int ctl = id;
        if (auto* b = dynamic_cast<wxButton*>(w)) {
            // Relies on the ids from kQCalcAll to kQCalcProfit2 being one unbroken run of Q-Calc
            // buttons. A Q-Calc button with an id outside it would be sent to the presenter as a
            // plain click, and would get no range menu.
            const bool qcalc = ctl >= c::kQCalcAll && ctl <= c::kQCalcProfit2;
            b->Bind(wxEVT_BUTTON, [this, ctl, qcalc](wxCommandEvent&) {
                if (!qcalc) {
                    tab_->OnClick(ctl);
                    return;
                }
                if (!tab_->Updating()) RunQCalc(ctl);
            });
            // Every Q-Calc button but the one of all searches has its range settings.
            if (qcalc && ctl != c::kQCalcAll) OfferRangeSettings(*b, [this, ctl] { OpenRangeSettings(ctl); });
        } else if (auto* cb = dynamic_cast<wxCheckBox*>(w)) {
            cb->Bind(wxEVT_CHECKBOX, [this, ctl](wxCommandEvent&) { tab_->OnClick(ctl); });
        } else if (auto* rb = dynamic_cast<wxRadioButton*>(w)) {
            rb->Bind(wxEVT_RADIOBUTTON, [this, ctl](wxCommandEvent&) { tab_->OnClick(ctl); });
        } else if (auto* ch = dynamic_cast<wxChoice*>(w)) {
            ch->Bind(wxEVT_CHOICE, [this, ctl](wxCommandEvent&) { tab_->OnSelect(ctl); });
        } else if (auto* tc = dynamic_cast<wxTextCtrl*>(w)) {
            // Fires for typing and for SetValue, which OnSpin uses on purpose. SetText uses
            // ChangeValue and stays silent.
            tc->Bind(wxEVT_TEXT, [this, ctl](wxCommandEvent&) { tab_->OnEditChange(ctl); });
        } else if (auto* sp = dynamic_cast<wxSpinButton*>(w)) {
            sp->Bind(wxEVT_SPIN_UP, [this, ctl](wxSpinEvent& e) {
                // The veto keeps the arrow's own position where it is. The number lives in the
                // edit, and the arrow gives just the direction.
                e.Veto();
                OnSpin(ctl, 1);
            });
            sp->Bind(wxEVT_SPIN_DOWN, [this, ctl](wxSpinEvent& e) {
                e.Veto();
                OnSpin(ctl, -1);
            });
        }
    }
}

namespace {

/// The progress of a search: a gauge, the trial count and Cancel. Each step
/// lets the program handle its pending events (paints above all) while the
/// other windows take no input. They are disabled once for the whole search:
/// disabled and enabled again at every step, each step repainted them all,
/// which on a busy machine took seconds and left the Cancel click unseen.
class QCalcProgressDialog : public wxDialog, public QCalcProgress {
public:
    // The dialog keeps a reference to the caller's cancel flag, so the flag has to outlive it.
    // With wxCAPTION as its style it has no close box, which leaves the Cancel button as the
    // user's way to stop.
    QCalcProgressDialog(wxWindow* parent, std::atomic<bool>& cancel)
        : wxDialog(parent, wxID_ANY, "Q-Calc", wxDefaultPosition, wxDefaultSize, wxCAPTION), cancel_(cancel) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        text_ = new wxStaticText(this, wxID_ANY, "Searching the best values...");
        sizer->Add(text_, 0, wxEXPAND | wxALL, FromDIP(8));
        gauge_ = new wxGauge(this, wxID_ANY, 1000, wxDefaultPosition, wxSize(FromDIP(260), -1));
        sizer->Add(gauge_, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
        cancelButton_ = new wxButton(this, wxID_CANCEL, "Cancel");
        sizer->Add(cancelButton_, 0, wxALIGN_RIGHT | wxALL, FromDIP(8));
        SetSizerAndFit(sizer);
        cancelButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressCancel(); });
        CentreOnParent();
        // Disables the other windows with this dialog as the exception, so that Cancel can still
        // be clicked.
        others_ = std::make_unique<wxWindowDisabler>(this);
    }
    // Scales the count to the gauge's fixed 1000 steps: trial 1 of 3 gives 333. A count above the
    // total is cut to it, and a total of 0 shows an empty gauge instead of dividing by zero. The
    // product is taken in 64 bits, since in 32 bits it would overflow after 2,147,483 trials.
    void Step(std::int64_t done, std::int64_t total, const std::function<void(QCalcProgress&)>& observer) {
        done_ = done;
        total_ = total;
        const int value = total > 0 ? static_cast<int>(std::min<std::int64_t>(done, total) * 1000 / total) : 0;
        gauge_->SetValue(value);
        text_->SetLabel(wxString::Format("Trial %lld of %lld", static_cast<long long>(done), static_cast<long long>(total)));
        // Called after the gauge and the text are set, so the observer finds this step shown; it
        // may press Cancel through the interface.
        if (observer) observer(*this);
        // Pending events run inside this call, the Cancel click among them, so code of the page
        // can be entered again while RunQCalc is still on the stack. With true, a call made during
        // another yield returns without doing anything.
        if (wxTheApp != nullptr) wxTheApp->Yield(true);
    }
    std::int64_t Done() const override { return done_; }
    std::int64_t Total() const override { return total_; }
    // Sets the flag and returns at once; the dialog stays until the search comes back to RunQCalc.
    // A step that still arrives writes its trial count over the text, but the button stays
    // disabled.
    void PressCancel() override {
        cancel_ = true;
        cancelButton_->Disable();
        text_->SetLabel("Cancelling...");
    }
    wxButton* CancelButton() const { return cancelButton_; }
    /// The other windows take input again, and the dialog goes.
    void Finish() {
        Hide();
        others_.reset();
    }

private:
    std::atomic<bool>& cancel_;
    std::unique_ptr<wxWindowDisabler> others_;  ///< every other window, while the search runs
    wxStaticText* text_ = nullptr;
    wxGauge* gauge_ = nullptr;
    wxButton* cancelButton_ = nullptr;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
};

}  // namespace

// Chooses by the search mode filed for the button, not by the button itself, so the same button
// can lead to different settings when its mode changes.
void AutopilotPage::OpenRangeSettings(int button) {
    const int mode = GetQCalcMode(button);
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    if (mode == kCandlestickSystem) {
        // The candlestick patterns keep their ranges on their own page.
        if (doc != nullptr && platform::ShowMessageBox(kQCalcPatternQuestion, kQCalcPatternCaption,
                                                       platform::kMbYesNo | platform::kMbIconQuestion,
                                                       platform::PromptOwner::MainWindow) == platform::kIdYes) {
            // The hint carries the address of this local, so a view has to use it during the call
            // and must not keep it. The preferences are selected before the overlay page is asked
            // for.
            int kind = kQCalcPatternKind;
            doc->UpdateAllViews(orva::document::hint::kSelectPrefs);
            doc->UpdateAllViews(orva::document::hint::kOverlayPage, &kind);
        }
        // Reached after a No and without a document too: this mode never gets the range dialog.
        return;
    }
    ShowRangeSettings(wxGetTopLevelParent(this), mode);
}

// Runs the search of one button and applies its outcome. The result tells whether a search was
// made; it is also false when the call is turned away at the start, because a search is running,
// the presenter is writing to the page, or there is no chart.
bool AutopilotPage::RunQCalc(int button) {
    if (qcalcRunning_ || tab_->Updating()) return false;
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    if (doc == nullptr || doc->GetCurrentChart() == nullptr) return false;
    // Set for as long as trials run, because the yield in each progress step can deliver another
    // call to this method.
    qcalcRunning_ = true;
    QCalcButtonOutcome outcome;
    {
        // The cursor, the hold and the progress dialog live to the end of this block, so they are
        // gone before the results are written and a message box asks for input.
        wxBusyCursor busy;
        // The windows paint the last results while the trials run.
        const document::BookAutopilot::HoldRuns hold;
        // Declared before the progress dialog, which refers to its cancel flag, and so destroyed
        // after it.
        autopilot::QCalcControl control;
        QCalcProgressDialog progress(wxGetTopLevelParent(this), control.cancel);
        progress.Show();
        control.progress = [&](std::int64_t done, std::int64_t total) { progress.Step(done, total, qcalcObserver_); };
        try {
            outcome = RunQCalcButton(doc, button, &control);
        } catch (const std::exception& e) {
            // Turning the exception into a message lets the code below run on: without it the flag
            // qcalcRunning_ would stay set and no further search could start. The outcome keeps
            // its defaults then, apart from this text.
            outcome.messages.push_back(L"The search stopped: " + wxString::FromUTF8(e.what()).ToStdWstring());
        }
        progress.Finish();
    }
    qcalcRunning_ = false;

    // New values in the edit boxes beside the button, written under the guard.
    tab_->SetUpdating(true);
    for (const auto& [edit, text] : outcome.edits) SetText(edit, text);
    tab_->SetUpdating(false);
    const std::wstring caption = wxTheApp->GetAppDisplayName().ToStdWstring();
    for (const std::wstring& message : outcome.messages)
        platform::ShowMessageBox(message, caption, platform::kMbOk, platform::PromptOwner::MainWindow);
    // Asks the same question as OpenRangeSettings does for the candlestick mode, and follows a Yes
    // with the same two hints.
    if (outcome.askPatternPage &&
        platform::ShowMessageBox(kQCalcPatternQuestion, kQCalcPatternCaption, platform::kMbYesNo | platform::kMbIconQuestion,
                                 platform::PromptOwner::MainWindow) == platform::kIdYes) {
        int kind = kQCalcPatternKind;
        doc->UpdateAllViews(orva::document::hint::kSelectPrefs);
        doc->UpdateAllViews(orva::document::hint::kOverlayPage, &kind);
    }
    // Each pair is copied, so the views get the address of a local that lasts for one call.
    for (auto [hint, kind] : outcome.pageHints) doc->UpdateAllViews(hint, &kind);
    if (outcome.refresh) {
        // The mark is set before the refresh is posted, so that the refresh already finds it.
        doc->MarkAutopilotDirty(false);
        if (postRefresh_) postRefresh_();
    }
    if (outcome.redraw) doc->UpdateAllViews(document::hint::kRedraw);
    return outcome.searched;
}

// Steps the number in the edit that belongs to the arrows. Text that is no whole number is read as
// a real and cut, so 2.7 counts as 2 and an up click gives 3 where the period is the decimal mark;
// text that is no number counts as 0.
void AutopilotPage::OnSpin(int spin, int delta) {
    const auto buddy = spinBuddies_.find(spin);
    auto* sp = dynamic_cast<wxSpinButton*>(Control(spin));
    auto* edit = buddy != spinBuddies_.end() ? dynamic_cast<wxTextCtrl*>(Control(buddy->second)) : nullptr;
    if (!sp || !edit) return;
    long value = 0;
    if (!edit->GetValue().ToLong(&value)) {
        double real = 0;
        value = edit->GetValue().ToDouble(&real) ? static_cast<long>(real) : 0;
    }
    // The limits apply to the result: with a range of 1 to 50, a typed 80 goes to 50 on a down
    // click, not to 79. std::clamp requires that the low end is not above the high one, so
    // SetSpinRange has to be given them in that order.
    value = std::clamp<long>(value + delta, sp->GetMin(), sp->GetMax());
    // The edit's text changes as if typed: its handler stores it.
    edit->SetValue(wxString::Format("%ld", value));
}

void AutopilotPage::OnPanelAction(TabAction action, int, void*) {
    if (action == TabAction::Refresh || action == TabAction::Shown) tab_->Refresh(false);
}

// An id that Build has not filed gives null. The accessors below rely on this and do nothing, or
// return an empty or default value, for an unknown id or a control of another type.
wxWindow* AutopilotPage::Control(int id) const {
    const auto it = controls_.find(id);
    return it != controls_.end() ? it->second : nullptr;
}

// ChangeValue sends no text event, so a value written here does not come back to the presenter as
// if the user had typed it. A control that is not an edit gets the text as its label.
void AutopilotPage::SetText(int id, const std::wstring& text) {
    wxWindow* w = Control(id);
    if (auto* tc = dynamic_cast<wxTextCtrl*>(w)) tc->ChangeValue(wxString(text));
    else if (w) w->SetLabel(wxString(text));
}

std::wstring AutopilotPage::GetText(int id) const {
    wxWindow* w = Control(id);
    if (auto* tc = dynamic_cast<wxTextCtrl*>(w)) return tc->GetValue().ToStdWstring();
    return w ? w->GetLabel().ToStdWstring() : std::wstring();
}

// A radio button ignores false: it goes out when another one of its group is set. To move a
// choice, the caller has to set the wanted button to true.
void AutopilotPage::SetCheck(int id, bool checked) {
    wxWindow* w = Control(id);
    if (auto* cb = dynamic_cast<wxCheckBox*>(w)) cb->SetValue(checked);
    else if (auto* rb = dynamic_cast<wxRadioButton*>(w); rb && checked) rb->SetValue(true);
}

bool AutopilotPage::GetCheck(int id) const {
    wxWindow* w = Control(id);
    if (auto* cb = dynamic_cast<wxCheckBox*>(w)) return cb->GetValue();
    if (auto* rb = dynamic_cast<wxRadioButton*>(w)) return rb->GetValue();
    return false;
}

void AutopilotPage::EnableControl(int id, bool enabled) {
    if (wxWindow* w = Control(id)) w->Enable(enabled);
}

// An unchanged state returns early and spares the layout. Otherwise the rows are placed again, as
// a hidden control gives up its room.
void AutopilotPage::ShowControl(int id, bool shown) {
    wxWindow* w = Control(id);
    if (!w || w->IsShown() == shown) return;
    w->Show(shown);
    LayOutRows();
}

void AutopilotPage::LayOutRows() {
    // The shown controls of each row, at the sizes they ask for.
    std::vector<FlowRow> flow;
    // Runs parallel to flow: the same row and position in both mean the same control. Whatever is
    // skipped below must be skipped in both, or controls would get each other's boxes.
    std::vector<std::vector<wxWindow*>> placed;
    for (const PageRow& r : rows_) {
        FlowRow f;
        f.spaceAbove = r.spaceAbove;
        std::vector<wxWindow*> windows;
        for (const auto& [w, stretch] : r.items) {
            if (!w->IsShown()) continue;
            const wxSize size = w->GetEffectiveMinSize();
            f.items.push_back({size.x, size.y, stretch});
            windows.push_back(w);
        }
        if (r.qcalc && r.qcalc->IsShown()) {
            const wxSize size = r.qcalc->GetEffectiveMinSize();
            f.right = {size.x, size.y};
            // Goes in last, because the box of the row's right-hand item is expected after those
            // of the other items.
            windows.push_back(r.qcalc);
        }
        // A row with nothing shown enters neither vector, so it takes no height and its space
        // above goes too.
        if (windows.empty()) continue;
        flow.push_back(std::move(f));
        placed.push_back(std::move(windows));
    }
    // The page scrolls up and down only: its rows take the width it shows.
    const int width = GetClientSize().x;
    const FlowPlacement layout = LayOutFlow(flow, width, FromDIP(3), FromDIP(3));
    for (std::size_t r = 0; r < placed.size(); ++r)
        for (std::size_t i = 0; i < placed[r].size() && i < layout.rows[r].size(); ++i) {
            const FlowBox& b = layout.rows[r][i];
            // The layout counts from the top of the whole page, a window's position from the top
            // of the visible part. Scrolled down by 50 pixels, a box at y 120 goes to 70; without
            // this the controls would jump when the page is laid out while scrolled.
            const wxPoint at = CalcScrolledPosition(wxPoint(b.x, b.y));
            placed[r][i]->SetSize(at.x, at.y, b.width, b.height);
        }
    // A new height can make the scroll bar come or go. That changes the client width, and the size
    // event then lays the rows out again.
    SetVirtualSize(width, layout.height + FromDIP(3));
}

// Replaces the whole list and leaves nothing selected, so the caller has to select afterwards. The
// number of an item is stored in the client data pointer itself: nothing is allocated or has to be
// freed. In a list with wxCB_SORT an item may land at another place than it has in items, so
// positions have to be taken from GetItems.
void AutopilotPage::SetItems(int id, const std::vector<TabListItem>& items) {
    auto* ch = dynamic_cast<wxChoice*>(Control(id));
    if (!ch) return;
    ch->Clear();
    for (const TabListItem& item : items)
        ch->Append(wxString(item.text), reinterpret_cast<void*>(static_cast<std::intptr_t>(item.data)));
    ch->SetSelection(wxNOT_FOUND);
    // Longer items may need a line of their own.
    LayOutRows();
}

// Gives the items in the order the list shows them. The way back through intptr_t keeps negative
// numbers, so -1 comes back as -1. Lists filled with plain texts have no data and report the index
// instead.
std::vector<TabListItem> AutopilotPage::GetItems(int id) const {
    std::vector<TabListItem> items;
    auto* ch = dynamic_cast<wxChoice*>(Control(id));
    if (!ch) return items;
    const bool hasData = ch->HasClientUntypedData();
    for (unsigned i = 0; i < ch->GetCount(); ++i) {
        const std::int32_t data =
            hasData ? static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(ch->GetClientData(i))) : static_cast<std::int32_t>(i);
        items.push_back({ch->GetString(i).ToStdWstring(), data});
    }
    return items;
}

// An index outside the list clears the selection: in a list of three items, 3 and -1 both do.
void AutopilotPage::Select(int id, int index) {
    if (auto* ch = dynamic_cast<wxChoice*>(Control(id)))
        ch->SetSelection(index >= 0 && index < static_cast<int>(ch->GetCount()) ? index : wxNOT_FOUND);
}

// The result -1 stands for a list without a selection as well as for an id that is no list.
int AutopilotPage::GetSelection(int id) const {
    auto* ch = dynamic_cast<wxChoice*>(Control(id));
    return ch ? ch->GetSelection() : -1;
}

void AutopilotPage::SetSpinRange(int id, int low, int high) {
    if (auto* sp = dynamic_cast<wxSpinButton*>(Control(id))) sp->SetRange(low, high);
}

void AutopilotPage::SetQCalcMode(int id, int mode) { qcalcModes_[id] = mode; }

// A button whose mode was never set reports 0.
int AutopilotPage::GetQCalcMode(int id) const {
    const auto it = qcalcModes_.find(id);
    return it != qcalcModes_.end() ? it->second : 0;
}

// Reaches the controls filed by id. The headings and fixed texts are not among them, but
// EnableControl cannot disable those either.
void AutopilotPage::EnableAll() {
    for (const auto& [id, w] : controls_) w->Enable(true);
}

}  // namespace orva::panel
