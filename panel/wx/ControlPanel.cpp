/*
 * Fills a notebook with pages and links the document, the pages and the frame through model_.
 * Document updates and page changes go into the model; its requests come back through the host
 * methods, which post the frame's functions with CallAfter so that they run once the current
 * handling is over. tabKinds_ translates a notebook position into a page kind, so its order must
 * match the notebook's.
 */
#include "panel/wx/ControlPanel.h"

#include <wx/notebook.h>
#include <wx/sizer.h>

#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "panel/wx/AccountPage.h"
#include "panel/wx/AutopilotPage.h"
#include "panel/wx/ChartsPage.h"
#include "panel/wx/CotPage.h"
#include "panel/wx/OptionsPage.h"
#include "panel/wx/DataPage.h"
#include "panel/wx/KeyPage.h"
#include "panel/wx/NotesPage.h"
#include "panel/wx/SpreadsPage.h"
#include "platform/Prompt.h"

namespace orva::panel {

ControlPanel::ControlPanel(wxWindow* parent, document::COrvaDoc& doc, FrameLink frame, const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name),
      doc_(doc),
      frame_(std::move(frame)),
      model_(*this) {
    notebook_ = new wxNotebook(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(notebook_, 1, wxEXPAND);
    SetSizer(sizer);

    charts_ = new ChartsPage(notebook_, doc_, frame_.commodityChooser);
    AddPage(charts_, charts_, PageKind::Charts);
    account_ = new AccountPage(notebook_);
    AddPage(account_, account_, PageKind::Account);
    notes_ = new NotesPage(notebook_);
    AddPage(notes_, notes_, PageKind::Notes);
    cot_ = new CotPage(notebook_);
    AddPage(cot_, cot_, PageKind::Cot);
    data_ = new DataPage(notebook_);
    AddPage(data_, data_, PageKind::Data);
    key_ = new KeyPage(notebook_);
    AddPage(key_, key_, PageKind::Key);
    spreads_ = new SpreadsPage(notebook_);
    AddPage(spreads_, spreads_, PageKind::Spreads);
    // The function returns the window and fills in tab through the reference. A null window is
    // passed on as it is, and AddPage reports it.
    if (frame_.prefsPage) {
        PanelTab* tab = nullptr;
        wxWindow* prefs = frame_.prefsPage(notebook_, tab);
        AddPage(prefs, tab, PageKind::Prefs);
    }
    options_ = new OptionsPage(notebook_);
    AddPage(options_, options_, PageKind::Options);
    autopilot_ = new AutopilotPage(notebook_, [this] {
        if (frame_.refreshAutopilot) CallAfter([f = frame_.refreshAutopilot] { f(); });
    });
    AddPage(autopilot_, autopilot_, PageKind::Autopilot);

    // Bound after the pages are added, so no page change caused by adding them reaches the model;
    // the first page is reported by hand below.
    notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &ControlPanel::OnPageChanged, this);
    doc_.AddObserver(this);
    // The pages show the book as it is now; the first page is the one shown.
    model_.OnDocUpdate(0, nullptr, document::GetActiveChartDoc() != nullptr);
    if (!tabKinds_.empty()) model_.PageShown(tabKinds_.front());
}

// The document outlives the panel, so it must not keep a pointer to it.
ControlPanel::~ControlPanel() { doc_.RemoveObserver(this); }

bool ControlPanel::AddPage(wxWindow* page, PanelTab* tab, PageKind kind) {
    if (!page || !notebook_->AddPage(page, wxString(std::wstring(PageOf(kind).caption)))) {
        platform::ShowMessageBox(std::wstring(PageOf(kind).failureName), kCreateFailureCaption, platform::kMbOk,
                                 platform::PromptOwner::MainWindow);
        return false;
    }
    // Reached only when the notebook has taken the page, which keeps both in line. If the third
    // page failed, the fourth would get index 2 in the notebook and in tabKinds_ alike.
    tabKinds_.push_back(kind);
    model_.AttachTab(kind, tab);
    return true;
}

wxWindow* ControlPanel::GetPageWindow(PageKind kind) const {
    // Searched by kind, because a page that failed or was left out moves the later tabs forward.
    for (std::size_t i = 0; i < tabKinds_.size(); ++i)
        if (tabKinds_[i] == kind) return notebook_->GetPage(i);
    return nullptr;
}

std::vector<wxString> ControlPanel::TabCaptions() const {
    std::vector<wxString> captions;
    for (std::size_t i = 0; i < notebook_->GetPageCount(); ++i) captions.push_back(notebook_->GetPageText(i));
    return captions;
}

// A kind without a tab leaves the page shown as it is and tells the model nothing.
void ControlPanel::SelectPage(PageKind kind) {
    for (std::size_t i = 0; i < tabKinds_.size(); ++i)
        if (tabKinds_[i] == kind) {
            // The change event reports the page shown (also when it was shown already).
            if (static_cast<int>(i) == notebook_->GetSelection()) model_.PageShown(kind);
            else notebook_->SetSelection(i);
            return;
        }
}

void ControlPanel::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    const int page = event.GetSelection();
    // The position is -1 when no page is selected, so it is checked before it is used as an index.
    if (page >= 0 && static_cast<std::size_t>(page) < tabKinds_.size())
        model_.PageShown(tabKinds_[static_cast<std::size_t>(page)]);
}

void ControlPanel::ShowHideAutopilot(int which) {
    // The posted call carries its own copy of the function and of the argument, so it does not
    // read frame_ when it runs.
    if (frame_.showHideAutopilot) CallAfter([f = frame_.showHideAutopilot, which] { f(which); });
}

void ControlPanel::RefreshLedger() {
    if (frame_.refreshLedger) CallAfter([f = frame_.refreshLedger] { f(); });
}

void ControlPanel::DeleteOrder() {
    if (frame_.deleteOrder) CallAfter([f = frame_.deleteOrder] { f(); });
}

void ControlPanel::OnDocUpdate(int hint, void* argument) {
    // Whether a chart is active is asked anew at each update, so the model is not given a
    // remembered answer.
    model_.OnDocUpdate(hint, argument, document::GetActiveChartDoc() != nullptr);
}

}  // namespace orva::panel
