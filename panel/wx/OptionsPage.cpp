/*
 * Shows the active chart's options by date or by strike, and the interest rates, in three virtual
 * lists of which one is visible at a time. The methods give the active chart to model_, let it
 * fill its rows and pass the row count to a list, which then pulls each cell from the model. The
 * model keeps the view the user chose, while shown_ is the one on screen; they differ when a chart
 * cannot show the choice. The rates come from the shared symbol database, so they need no chart.
 * Panel actions drive the refreshes, and a strike picked by the user is also passed on to the
 * book.
 */
#include "panel/wx/OptionsPage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "chart/ChartHooks.h"
#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "document/BookChart.h"
#include "document/COrvaDoc.h"
#include "marketdata/VSymbolDatabase.h"
#include "trading/OrvaAccount.h"
#include "panel/wx/DateField.h"
#include "panel/wx/ListKeys.h"
#include "platform/AtomicFile.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"

namespace orva::panel {

namespace {

// Returns a reference, so rates added or deleted on this page change the database's own set.
marketdata::VDataSetInterestRate& OptionsPageRates() { return marketdata::TheSymbolDatabase().GetInterestRates(); }

/// The main window's strike list item of an option: "<strike> <C or P>".
std::wstring StrikeItemText(const document::BookChart& chart, const marketdata::OptionStrikeKey& key) {
    // SelectStrikeItem searches by this text, so it must match the main window's item exactly. A
    // strike formatted as 4500.00 with type 'C' gives "4500.00 C".
    return chart.FormatPrice(key.strike) + L" " + wchar_t(static_cast<unsigned char>(key.type));
}

// Alignment 2 is right and 1 is centre; other values fall back to left.
wxListColumnFormat OptionsListFormat(int align) {
    return align == 2 ? wxLIST_FORMAT_RIGHT : align == 1 ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT;
}

/// "Add Interest Rate": an effective date (today at first) and a rate in
/// percent; OK only for a rate from 0 to 100.
class InterestRateAddDialog : public wxDialog {
public:
    explicit InterestRateAddDialog(wxWindow* parent) : wxDialog(parent, 206, "Add Interest Rate") {
        date_ = new wxDatePickerCtrl(this, wxID_ANY, wxDateTime::Today());
        TakeDigitDates(*date_);
        rate_ = new wxTextCtrl(this, wxID_ANY, "0.00");
        auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 6)));
        grid->Add(new wxStaticText(this, wxID_ANY, "Effective Date:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(date_);
        grid->Add(new wxStaticText(this, wxID_ANY, "Rate (%):"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(rate_);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 0, wxALL, FromDIP(10));
        sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(6));
        SetSizerAndFit(sizer);
        // Takes OK away from the dialog's default handling, which would close it without checking
        // the rate.
        Bind(wxEVT_BUTTON, &InterestRateAddDialog::OnOk, this, wxID_OK);
    }
    marketdata::VDate Date() const {
        const wxDateTime d = date_->GetValue();
        // wxDateTime counts months from 0, so March arrives as 2 and has to become 3.
        return marketdata::VDate::FromYmd(d.GetYear(), int(d.GetMonth()) + 1, d.GetDay());
    }
    // Meaningful only after ShowModal has returned wxID_OK; until a rate is accepted it is 0.
    double Fraction() const { return fraction_; }

private:
    // A refused rate keeps the dialog open: the bell sounds and the focus returns to the field.
    // The fraction is stored before EndModal, so the caller can read it as soon as the dialog
    // ends.
    void OnOk(wxCommandEvent&) {
        const std::optional<double> fraction = InterestRateFraction(rate_->GetValue().ToStdWstring());
        if (!fraction) {
            wxBell();
            rate_->SetFocus();
            return;
        }
        fraction_ = *fraction;
        EndModal(wxID_OK);
    }
    wxDatePickerCtrl* date_ = nullptr;
    wxTextCtrl* rate_ = nullptr;
    double fraction_ = 0;
};

}  // namespace

/// A virtual report list whose cells come from the page's model.
class OptionsList : public wxListCtrl {
public:
    // Holds the model by reference, so a repaint is enough to show changed cells. Single selection
    // is not asked for, so several rows can be selected for copying or for deleting rates.
    OptionsList(wxWindow* parent, wxWindowID id, const OptionsTabModel& model, OptionsView view)
        : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES),
          model_(model),
          view_(view) {}

    // Called while painting, for the cells in sight. The rate cells are read from the database at
    // that moment.
    wxString OnGetItemText(long item, long column) const override {
        switch (view_) {
        case OptionsView::Date: return wxString(model_.DateCell(int(item), int(column)));
        case OptionsView::Strike: return wxString(model_.StrikeCell(int(item), int(column)));
        case OptionsView::Rate: return wxString(model_.RateCell(OptionsPageRates(), int(item), int(column)));
        }
        return {};
    }
    // The repaint is unconditional because the cells can change while the count does not: going
    // from one bar with 12 rows to another with 12 sets no new count but must show new values.
    void ShowCount(int count) {
        if (GetItemCount() != count) SetItemCount(count);
        Refresh();
    }
    // Gives the indexes in ascending order, and an empty vector when nothing is selected.
    std::vector<long> Selected() const {
        std::vector<long> rows;
        for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
             i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            rows.push_back(i);
        return rows;
    }

private:
    const OptionsTabModel& model_;
    OptionsView view_;
};

// Builds all the controls for the three views and then lets ShowView hide those not in use. The
// rates are filled at once, as they depend on no chart; the date and strike lists wait for a panel
// action or the user's choice.
OptionsPage::OptionsPage(wxWindow* parent) : wxPanel(parent, 214, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Options") {
    export_ = new wxButton(this, kExportId, "Export");
    calculate_ = new wxButton(this, kCalculateId, "Calculate");
    const char* names[3] = {"Date", "Strike", "Rate"};
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(export_, 1, wxRIGHT, FromDIP(2));
    buttons->Add(calculate_, 1, wxRIGHT, FromDIP(2));
    // The index serves as button id offset, OptionsView value and place in lists_, so the three
    // ids must follow each other from kDateId and the orders must agree.
    for (int i = 0; i < 3; ++i) {
        viewButtons_[i] = new wxToggleButton(this, kDateId + i, names[i]);
        buttons->Add(viewButtons_[i], 1, i < 2 ? wxRIGHT : 0, FromDIP(2));
        const OptionsView view = OptionsView(i);
        viewButtons_[i]->Bind(wxEVT_TOGGLEBUTTON, [this, view](wxCommandEvent&) { OnViewButton(view); });
    }
    title_ = new wxStaticText(this, kTitleId, "", wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    dateLine_ = new wxStaticText(this, kDateLineId, "", wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    strikes_ = new wxChoice(this, kStrikeComboId);
    deleteRate_ = new wxButton(this, kDeleteRateId, "Delete Selected Rate");
    addRate_ = new wxButton(this, kAddRateId, "Add Interest Rate");
    auto* rateButtons = new wxBoxSizer(wxHORIZONTAL);
    rateButtons->Add(deleteRate_, 1, wxRIGHT, FromDIP(4));
    rateButtons->Add(addRate_, 1);

    const int ids[3] = {kDateListId, kStrikeListId, kRateListId};
    for (int i = 0; i < 3; ++i) {
        lists_[i] = new OptionsList(this, ids[i], model_, OptionsView(i));
        wxItemAttr header;
        header.SetFont(lists_[i]->GetFont().Bold());
        lists_[i]->SetHeaderAttr(header);
        // Bound at each list because key events go to the window with the focus and do not travel
        // up to the page.
        lists_[i]->Bind(wxEVT_KEY_DOWN, &OptionsPage::OnKeyDown, this);
    }
    for (const OptionsColumn& c : OptionsDateColumns())
        lists_[0]->AppendColumn(c.heading, OptionsListFormat(c.align), FromDIP(c.width));
    for (const OptionsColumn& c : OptionsStrikeColumns())
        lists_[1]->AppendColumn(c.heading, OptionsListFormat(c.align), FromDIP(c.width));
    lists_[2]->AppendColumn("Date", wxLIST_FORMAT_LEFT, FromDIP(110));
    lists_[2]->AppendColumn("Rate", wxLIST_FORMAT_LEFT, FromDIP(110));
    note_ = new wxStaticText(this, kNoteId, "");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(4));
    sizer->Add(title_, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(4));
    sizer->Add(dateLine_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(4));
    sizer->Add(strikes_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(4));
    sizer->Add(rateButtons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(4));
    // All three lists share the stretch factor 1, but a hidden one takes no room, so the visible
    // list gets the whole space.
    for (OptionsList* list : lists_) sizer->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(4));
    sizer->Add(note_, 0, wxEXPAND | wxALL, FromDIP(4));
    SetSizer(sizer);

    calculate_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Calculate(); });
    strikes_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnStrikeChosen(); });
    addRate_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddRate(); });
    deleteRate_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteRates(); });
    lists_[0]->Bind(wxEVT_LIST_COL_CLICK, &OptionsPage::OnDateHeader, this);
    export_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); });

    FillRateList();
    UpdateNote();
    ShowView(model_.GetView());
}

wxListCtrl* OptionsPage::DateList() const { return lists_[0]; }
wxListCtrl* OptionsPage::StrikeList() const { return lists_[1]; }
wxListCtrl* OptionsPage::RateList() const { return lists_[2]; }
wxListCtrl* OptionsPage::ListOf(OptionsView view) const { return lists_[int(view)]; }

// Null without an active book, so callers must test the result or hand it to a function that
// accepts null.
chart::OrvaChart* OptionsPage::ActiveChart() const {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    return doc ? document::ActiveChartObject() : nullptr;
}

// Being shown and a plain refresh take the short path, which refills only after a contract change;
// RefreshAll refills regardless.
void OptionsPage::OnPanelAction(TabAction action, int, void*) {
    switch (action) {
    case TabAction::Shown:
    case TabAction::Refresh: RefreshTab(); break;
    case TabAction::RefreshAll: RefreshAll(); break;
    case TabAction::Sync: SyncWithActiveChart(); break;
    default: break;
    }
}

// The chart is set first because the model judges the contract change by it. If there is none, the
// lists and the user's strike choice are left as they are.
void OptionsPage::RefreshTab() {
    model_.SetChart(ActiveChart());
    if (!model_.TakeContractChange()) return;
    FillStrikeCombo();
    SyncWithActiveChart();
}

// Refills each part without asking whether the contract changed. It does not call ShowView, so the
// visible view stays.
void OptionsPage::RefreshAll() {
    model_.SetChart(ActiveChart());
    FillDateList();
    FillRateList();
    FillStrikeCombo();
    UpdateNote();
}

// Brings view, date rows and strike selection in line with the chart's current bar. Without an
// active book the page stays as it was.
void OptionsPage::SyncWithActiveChart() {
    if (!document::GetActiveChartDoc()) return;
    chart::OrvaChart* chart = ActiveChart();
    model_.SetChart(chart);
    // Only a daily contract chart follows the user's view. Others get the Date view without
    // touching the model's choice: a user on Strike sees Date here, and Strike again once a daily
    // chart is active.
    if (!chart || chart->GetChartType() != chart::chart_type::kContractDaily) {
        ShowView(OptionsView::Date);
        UpdateNote();
        return;
    }
    ShowView(model_.GetView());
    FillDateList();
    UpdateNote();
    const int row = model_.StrikeRowOfBar(chart->GetCurrentBar());
    // A negative row means the bar has no strike row, and the old selection then stays.
    if (row >= 0) {
        wxListCtrl* list = StrikeList();
        // The list allows several selected rows, so the row of the previous bar must be cleared or
        // both would stay marked.
        for (long i = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
             i = list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list->EnsureVisible(row);
    }
}

// Puts a view on screen without recording it as the user's choice; OnViewButton does that. It
// changes what is visible and the title, but fills no list.
void OptionsPage::ShowView(OptionsView view) {
    chart::OrvaChart* chart = ActiveChart();
    model_.SetChart(chart);
    const bool hasOptions = ChartHasOptions(chart);
    // Without options only the rates have something to show, so a request for Date or Strike
    // becomes Rate. This comes before shown_ is set, so copying works on the list really in sight.
    if (!hasOptions) view = OptionsView::Rate;
    shown_ = view;
    // The Rate button is not in this list: it stays visible even when the chart has no options.
    for (wxWindow* w : {static_cast<wxWindow*>(export_), static_cast<wxWindow*>(calculate_),
                        static_cast<wxWindow*>(viewButtons_[0]), static_cast<wxWindow*>(viewButtons_[1])})
        w->Show(hasOptions);
    // Sets all three again, since a clicked toggle button flips itself, even when its view was
    // already shown.
    for (int i = 0; i < 3; ++i) viewButtons_[i]->SetValue(i == int(view));
    const std::wstring name = chart ? chart->GetContractDisplayName(2) : std::wstring();
    title_->SetLabel(wxString(OptionsTitle(view, name)));
    dateLine_->Show(view == OptionsView::Date);
    lists_[0]->Show(view == OptionsView::Date);
    strikes_->Show(view == OptionsView::Strike);
    lists_[1]->Show(view == OptionsView::Strike);
    lists_[2]->Show(view == OptionsView::Rate);
    deleteRate_->Show(view == OptionsView::Rate);
    addRate_->Show(view == OptionsView::Rate);
    // The controls shown and hidden above change how the column is divided, so the sizer has to
    // run again.
    Layout();
}

// Records the choice in the model first, so that SyncWithActiveChart can return to it later.
void OptionsPage::OnViewButton(OptionsView view) {
    model_.SetView(view);
    ShowView(view);
}

// The date line and the rows both depend on the current bar, so this has to run again when that
// bar moves. A chart without an options month leaves the earlier rows in place.
void OptionsPage::FillDateList() {
    chart::OrvaChart* chart = ActiveChart();
    model_.SetChart(chart);
    if (!chart || !chart->optionsMonth) return;
    const marketdata::VDate date = chart->GetBarDate(chart->GetCurrentBar());
    dateLine_->SetLabel(wxString(OptionsDateLine(date, chart->GetOptionsExpirationDate())));
    model_.FillDateList();
    lists_[0]->ShowCount(model_.DateRowCount());
}

void OptionsPage::FillRateList() {
    model_.FillRateList(OptionsPageRates());
    lists_[2]->ShowCount(model_.RateRowCount());
}

// Refills the choices for the active chart and selects the first.
void OptionsPage::FillStrikeCombo() {
    model_.SetChart(ActiveChart());
    model_.FillStrikeCombo();
    strikes_->Clear();
    for (const std::wstring& text : model_.ComboTexts()) strikes_->Append(wxString(text));
    if (!model_.ComboTexts().empty()) strikes_->SetSelection(0);
    // SetSelection sends no event, so no history is filled for the first entry. The list is
    // emptied so that it does not show rows of the former choice.
    lists_[1]->ShowCount(0);
}

// Fills the rows for the selected choice and leaves the book alone, unlike OnStrikeChosen.
void OptionsPage::FillStrikeHistory() {
    model_.SetChart(ActiveChart());
    model_.FillStrikeHistory(strikes_->GetSelection());
    lists_[1]->ShowCount(model_.StrikeRowCount());
}

// Runs when the user picks a strike: the list is filled first, then the choice goes to the book.
// If the history is incomplete, the entry has no key or there is no book, it ends after showing
// the rows.
void OptionsPage::OnStrikeChosen() {
    model_.SetChart(ActiveChart());
    const bool complete = model_.FillStrikeHistory(strikes_->GetSelection());
    lists_[1]->ShowCount(model_.StrikeRowCount());
    const marketdata::OptionStrikeKey* key = model_.ComboKey(strikes_->GetSelection());
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    if (!complete || !key || !doc) return;
    document::BookChart* current = doc->GetCurrentChart();
    if (!current) return;
    // The main window's strike list follows the choice, and the book takes it
    // from there; without that list the chart's chosen option is set here.
    chart::ChartHooks* hooks = chart::GetChartHooks();
    if (hooks && hooks->SelectStrikeItem(StrikeItemText(*current, *key))) {
        doc->OnOptionStrikeChanged();
        return;
    }
    // Here nothing else records the choice, so the chart is set, the book marked as modified and
    // the views told, in that order.
    current->SetOsvStrike(document::OptionStrikeChoice{key->strike, key->type});
    doc->SetModifiedFlag(true);
    doc->UpdateAllViews(orva::document::hint::kChartDisplay);
}

// The texts keep the order of the combo, so a position in the result is a valid argument for
// SelectStrikeChoice.
std::vector<std::wstring> OptionsPage::StrikeChoiceTexts() const {
    std::vector<std::wstring> texts;
    for (unsigned i = 0; i < strikes_->GetCount(); ++i) texts.push_back(strikes_->GetString(i).ToStdWstring());
    return texts;
}

// Selecting by code raises no choice event, so the rows are filled explicitly. An index outside
// the combo is ignored, and the book's chosen option does not change.
void OptionsPage::SelectStrikeChoice(int item) {
    if (item < 0 || item >= int(strikes_->GetCount())) return;
    strikes_->SetSelection(item);
    FillStrikeHistory();
}

// No value means that the present note stays; an empty text would clear it.
void OptionsPage::UpdateNote() {
    const std::optional<std::wstring> note = OptionsNote(document::GetActiveChartDoc() != nullptr, ActiveChart());
    if (note) note_->SetLabel(wxString(*note));
}

// Passes straight to the account's PlaceOptionOrder and refreshes nothing on this page; without an
// active book the button does nothing.
void OptionsPage::Calculate() {
    if (document::COrvaDoc* doc = document::GetActiveChartDoc()) doc->GetAccount().PlaceOptionOrder();
}

// Returns an empty string on success and otherwise the message to show. It opens no dialog, so the
// questions to the user stay in OnExport. If there is no text, no file is written.
std::string OptionsPage::ExportTo(const std::filesystem::path& file, int choice) {
    const std::string text = OptionsCsvText(ActiveChart(), choice);
    if (text.empty()) return "There are no options data to export.";
    std::string error;
    if (!platform::WriteFileAtomically(file, text, platform::AtomicWriteOptions{}, &error)) return error;
    return {};
}

void OptionsPage::OnExport() {
    // The chart stops playing first, so that the data stay those of one bar.
    constexpr int kStopPlayback = 32791;
    // ProcessEvent handles the command before it returns, so playback has been told to stop before
    // the chart is read below.
    if (wxWindow* top = wxGetTopLevelParent(this)) {
        wxCommandEvent stop(wxEVT_MENU, kStopPlayback);
        top->GetEventHandler()->ProcessEvent(stop);
    }
    chart::OrvaChart* chart = ActiveChart();
    const std::vector<std::wstring> choices = OptionsExportChoices(chart);
    // Without choices there is nothing to ask, and the command ends silently. This also comes
    // before the chart pointer is used for the file name.
    if (choices.empty()) return;
    wxArrayString items;
    for (const std::wstring& c : choices) items.Add(wxString(c));
    wxSingleChoiceDialog which(this, "Export the options data of:", "Export Options Data", items);
    // The option the Strike view shows is offered first when there is one.
    which.SetSelection(shown_ == OptionsView::Strike && strikes_->GetSelection() > 0 ? strikes_->GetSelection() : 0);
    if (which.ShowModal() != wxID_OK) return;
    // Choice 0 suggests a name ending in "-options.csv", any other choice one in "-option.csv":
    // for the code ABC, choice 3 gives "ABC-option.csv".
    const int choice = which.GetSelection();
    wxFileDialog file(this, "Export Options Data", wxEmptyString,
                      wxString(chart->GetSymbolCodeText()) + (choice == 0 ? "-options.csv" : "-option.csv"),
                      "Comma separated values (*.csv)|*.csv|All files (*)|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (file.ShowModal() != wxID_OK) return;
    const std::string error = ExportTo(std::filesystem::path(file.GetPath().utf8_string()), choice);
    if (!error.empty())
        platform::ShowMessageBox(L"The options data could not be exported: " + platform::Utf8ToWide(error),
                                 L"Export Options Data", platform::kMbOk | platform::kMbIconWarning);
}

// Date and fraction are read only after OK. Adding can change the number of rows, so the count is
// taken from the model again.
void OptionsPage::OnAddRate() {
    InterestRateAddDialog dialog(this);
    if (dialog.ShowModal() == wxID_OK) {
        model_.AddRate(OptionsPageRates(), dialog.Date(), dialog.Fraction());
        lists_[2]->ShowCount(model_.RateRowCount());
    }
}

// With no rate selected there is no question. Any answer but Yes keeps the rates.
void OptionsPage::OnDeleteRates() {
    const std::vector<long> rows = lists_[2]->Selected();
    if (rows.empty()) return;
    if (platform::ShowMessageBox(kDeleteRatesQuestion, kDeleteRatesCaption,
                                 platform::kMbYesNo | platform::kMbIconWarning) != platform::kIdYes)
        return;
    model_.DeleteRates(OptionsPageRates(), rows);
    // The selection belongs to indexes, so the rows that move up would appear selected. It is
    // cleared while the list still has its old count, which reaches each row that could be marked.
    for (long i = 0; i < lists_[2]->GetItemCount(); ++i) lists_[2]->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    lists_[2]->ShowCount(model_.RateRowCount());
}

// The click goes to the model, and the list has only to fetch its cells again; the number of rows
// is left alone.
void OptionsPage::OnDateHeader(wxListEvent& event) {
    model_.ClickDateHeader(event.GetColumn());
    lists_[0]->Refresh();
}

// Takes the rows from the list in sight. The rates are passed whatever the view, and the model
// picks what it needs by shown_.
std::wstring OptionsPage::SelectionText() const {
    return model_.RowsText(shown_, lists_[int(shown_)]->Selected(), &OptionsPageRates());
}

// One handler serves all three lists and works on the visible one. An empty selection text leaves
// the clipboard unchanged, and keys other than the two shortcuts are skipped so that the list can
// still use them to move about.
void OptionsPage::OnKeyDown(wxKeyEvent& event) {
    OptionsList* list = lists_[int(shown_)];
    const auto selectAll = [list] {
        for (long i = 0; i < list->GetItemCount(); ++i) list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    };
    if (!HandleSelectCopyKeys(event, selectAll, [this] { PutTextOnClipboard(SelectionText()); })) event.Skip();
}

}  // namespace orva::panel
