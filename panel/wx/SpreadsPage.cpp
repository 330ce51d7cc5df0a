/*
 * Lets the user put together a spread of two legs, open it as a chart, and pick or delete the
 * spread charts already in the active book. Choosing a commodity fills that leg's months, and each
 * change to a leg rewrites the symbol text, which is what "Open Chart" reads. The list works the
 * other way: a chosen row loads its legs into the controls and then opens its chart. The drop-down
 * lists run parallel to vectors of items, so a selection index is valid only while both are
 * changed together. The flags for refreshing and deleting keep the page's own work from being
 * taken for the user's.
 */
#include "panel/wx/SpreadsPage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VSymbolDatabase.h"
#include "panel/ChartsList.h"
#include "panel/wx/ExtendedListCtrl.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "platform/wx/ControlWidth.h"

namespace orva::panel {

namespace {

// The menu entry's id, compared with what the pop-up menu returns.
constexpr int kDeleteChartCommand = 32832;

std::vector<ListColumnDef> SpreadListColumns() {
    return {{0, 0, 367, 0, true, L"Spreads Charts", L"The spreads charts that are open", -1},
            {1, 1, 150, 0, false, L"Symbol", L"The spreads chart symbol", -1}};
}

/// A contract month as the month lists show it, for each month of the year:
/// the lists are made as wide as the widest of these before they hold any.
wxArrayString MonthSamples() {
    // Both arrays run from January to December, so one index pairs them: m = 2 gives "2088H -
    // Mar.".
    static const char* const kAbbreviations[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May.", "Jun.",
                                                 "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
    static const char kLetters[] = "FGHJKMNQUVXZ";
    wxArrayString texts;
    for (int m = 0; m < 12; ++m) texts.Add(wxString::Format("2088%c - %s", kLetters[m], kAbbreviations[m]));
    return texts;
}

// Copies the items in their order, so an index found in the result is also the index in the list.
std::vector<std::wstring> Texts(const wxChoice& choice) {
    std::vector<std::wstring> texts;
    for (unsigned i = 0; i < choice.GetCount(); ++i) texts.push_back(choice.GetString(i).ToStdWstring());
    return texts;
}

}  // namespace

// Creates the controls, binds their events, then fills the commodity lists. Binding comes late, so
// that a handler which reads both legs finds them built.
SpreadsPage::SpreadsPage(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS, "SpreadsPage") {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Spreads Charts");
    wxWindow* area = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(4, FromDIP(4), FromDIP(5));
    // The commodity lists take the width the others leave; the month lists
    // keep the width their months need, "Open Chart" under them.
    grid->AddGrowableCol(2, 1);
    // The grid is filled row by row, four cells each, so the empty cells put "Ratio" over the
    // second column.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(area, wxID_ANY, "Ratio"));
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    // Adds one row of the grid and stores the new controls in the members passed by reference. The
    // order of the Add calls decides the columns.
    auto leg = [&](const char* label, wxTextCtrl*& ratio, wxChoice*& commodity, wxChoice*& month, const char* name) {
        grid->Add(new wxStaticText(area, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        ratio = new wxTextCtrl(area, wxID_ANY, "1", wxDefaultPosition, FromDIP(wxSize(36, -1)), 0, wxDefaultValidator,
                               wxString("SpreadRatio") + name);
        commodity = new wxChoice(area, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                                 wxString("SpreadCommodity") + name);
        month = new wxChoice(area, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                             wxString("SpreadMonth") + name);
        grid->Add(ratio, 0, wxALIGN_CENTER_VERTICAL);
        // A long name may be cut in a narrow panel: the list's tooltip says it whole.
        commodity->SetMinSize(FromDIP(wxSize(60, -1)));
        platform::SizeToTexts(*month, MonthSamples());
        grid->Add(commodity, 1, wxEXPAND);
        grid->Add(month, 0, wxEXPAND);
    };
    leg("Leg One:", ratioOne_, commodityOne_, monthOne_, "One");
    leg("Leg Two:", ratioTwo_, commodityTwo_, monthTwo_, "Two");
    ShowChosenCommodities();
    grid->Add(new wxStaticText(area, wxID_ANY, "Symbol:"), 0, wxALIGN_CENTER_VERTICAL);
    symbol_ = new wxTextCtrl(area, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                             "SpreadSymbol");
    // Capitals as the user types. wxGTK's own upper-casing of a text box leaves
    // the caret before each character it replaces, so the text came out
    // backwards: the text is raised here instead, the caret kept where it was.
    symbol_->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        // Skipped at once, so that other handlers see the event on each path below.
        event.Skip();
        const wxString text = symbol_->GetValue();
        const wxString upper = text.Upper();
        // The comparison keeps the caret and the text untouched while nothing needs raising.
        if (upper == text) return;
        // Read before the text is replaced, since replacing it moves the caret. ChangeValue sends
        // no text event, so this handler does not call itself.
        const long caret = symbol_->GetInsertionPoint();
        symbol_->ChangeValue(upper);
        symbol_->SetInsertionPoint(caret);
    });
    open_ = new wxButton(area, wxID_ANY, "Open Chart", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                         "SpreadOpenChart");
    open_->SetDefault();
    grid->AddSpacer(0);
    grid->Add(symbol_, 1, wxEXPAND);
    grid->Add(open_, 1, wxEXPAND);
    box->Add(grid, 0, wxEXPAND | wxALL, FromDIP(4));
    // The list is virtual: it stores no cells and asks the function below for each text it draws.
    list_ = new ExtendedListCtrl(area, wxID_ANY, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL);
    list_->SetName("SpreadsList");
    list_->SetListInfo(L"Spreads Charts List", "SPREADS_CHARTS", SpreadListColumns(), true);
    list_->SetCellText([this](long row, int dataId) {
        // A row beyond the vector gives an empty text, as the toolkit may ask between a change of
        // the charts and the new item count.
        if (row < 0 || row >= static_cast<long>(listCharts_.size())) return wxString();
        return wxString(SpreadListText(*listCharts_[static_cast<std::size_t>(row)], dataId));
    });
    // Image 0 is empty, image 1 a green dollar sign: the account holds a
    // position in the spread.
    const wxSize icon = FromDIP(wxSize(16, 16));
    images_ = std::make_unique<wxImageList>(icon.x, icon.y, true, 2);
    for (int i = 0; i < 2; ++i) {
        wxBitmap bitmap(icon, 32);
        {
            // The block ends the drawing context before the bitmap is used, because a bitmap still
            // selected into one must not be added to the image list.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            if (i == 1) {
                dc.SetTextForeground(wxColour(0, 160, 0));
                dc.SetFont(list_->GetFont().Bold());
                const wxSize text = dc.GetTextExtent("$");
                // Half of the space left over on each axis centres the sign.
                dc.DrawText("$", (icon.x - text.x) / 2, (icon.y - text.y) / 2);
            }
        }
        // White is the mask colour, so the background becomes transparent and image 0 shows
        // nothing.
        images_->Add(bitmap, *wxWHITE);
    }
    // SetImageList does not take ownership; images_ has to keep the images alive for the list.
    list_->SetImageList(images_.get(), wxIMAGE_LIST_SMALL);
    list_->SetRowImage([this](long row) {
        document::COrvaDoc* doc = document::GetActiveChartDoc();
        // -1 means no image, used when there is no active book or the row has no chart.
        if (!doc || row < 0 || row >= static_cast<long>(listCharts_.size())) return -1;
        return SpreadRowImage(*doc, *listCharts_[static_cast<std::size_t>(row)]);
    });
    wxFont bold = list_->GetFont().Bold();
    list_->SetHeaderAttr(wxItemAttr(wxNullColour, wxNullColour, bold));
    box->Add(list_, 1, wxEXPAND | wxALL, FromDIP(2));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 1, wxEXPAND | wxALL, FromDIP(2));
    SetSizer(sizer);

    commodityOne_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { ChooseCommodity(false, e.GetSelection()); });
    commodityTwo_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { ChooseCommodity(true, e.GetSelection()); });
    monthOne_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { BuildSymbolText(); });
    monthTwo_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { BuildSymbolText(); });
    // Each edit of a ratio rebuilds the symbol and so replaces one typed by hand.
    ratioOne_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { BuildSymbolText(); });
    ratioTwo_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { BuildSymbolText(); });
    open_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenChart(); });
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &SpreadsPage::OnListSelected, this);
    // Only Delete is taken; other keys are skipped, so that the list's own navigation still works.
    list_->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& e) {
        if (e.GetKeyCode() == WXK_DELETE) DeleteSelected();
        else e.Skip();
    });
    list_->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& e) {
        // A negative index is a click on no row, which has nothing to delete.
        if (e.GetIndex() < 0) return;
        wxMenu menu;
        menu.Append(kDeleteChartCommand, "Delete Chart");
        if (GetPopupMenuSelectionFromUser(menu) == kDeleteChartCommand) DeleteSelected();
    });
    list_->Bind(EVT_ELC_HEADER_CHANGED, [this](wxCommandEvent&) {
        list_->SetListInfo(L"Spreads Charts List", "SPREADS_CHARTS", SpreadListColumns(), true);
    });
    FillCommodityCombos();
}

// Defined here because deleting images_ needs the full wxImageList type, which this file includes.
SpreadsPage::~SpreadsPage() = default;

void SpreadsPage::OnPanelAction(TabAction action, int, void*) {
    switch (action) {
        case TabAction::Shown:
        case TabAction::Refresh:
            // The chart lists' sort key changed on the Charts tab: the commodity lists follow it.
            if (StoredChartsSort().key != filledSort_)
                FillCommodityCombos(commodityOne_->GetStringSelection().ToStdWstring(),
                                    commodityTwo_->GetStringSelection().ToStdWstring());
            RefreshList();
            break;
        case TabAction::Clear: Reset(); break;
        case TabAction::FillCombos:
            FillCommodityCombos(commodityOne_->GetStringSelection().ToStdWstring(),
                                commodityTwo_->GetStringSelection().ToStdWstring());
            // Refilling selects the default month again, so an earlier choice of month is not kept
            // here.
            FillMonthCombo(false);
            FillMonthCombo(true);
            break;
        default: break;
    }
}

// Puts one list of commodities in both legs and selects the items starting with the given texts.
// The result is what the item builder reported in `any`.
bool SpreadsPage::FillCommodityCombos(const std::wstring& legOne, const std::wstring& legTwo) {
    bool any = false;
    std::vector<SpreadCommodityItem> items = SpreadCommodityItems(marketdata::TheSymbolDatabase(), any);
    // With no items and nothing reported, the present lists and their selections stay.
    if (items.empty() && !any) return false;
    // Remembered so that OnPanelAction can tell when the order has changed since.
    filledSort_ = StoredChartsSort().key;
    // Must match the drop-downs item for item: FillMonthCombo and LegChoice use the selection as
    // an index into it.
    commodities_ = std::move(items);
    std::vector<std::wstring> texts;
    for (const SpreadCommodityItem& item : commodities_) texts.push_back(item.text);
    for (wxChoice* combo : {commodityOne_, commodityTwo_}) {
        combo->Clear();
        for (const std::wstring& t : texts) combo->Append(wxString(t));
    }
    // SetSelection sends no choice event, so the months do not follow; callers that want them new
    // call FillMonthCombo.
    commodityOne_->SetSelection(FindItemStartingWith(texts, legOne));
    commodityTwo_->SetSelection(FindItemStartingWith(texts, legTwo));
    ShowChosenCommodities();
    return any;
}

// Fills a leg's months from its chosen commodity. With none chosen the list is emptied; with a
// heading, or when the lookup throws, it stays as it was.
void SpreadsPage::FillMonthCombo(bool legTwo) {
    wxChoice* commodity = Commodity(legTwo);
    wxChoice* month = Month(legTwo);
    std::vector<LegMonthItem>& items = legTwo ? monthsTwo_ : monthsOne_;
    const int chosen = commodity->GetSelection();
    if (chosen == wxNOT_FOUND) {
        month->Clear();
        // Emptied along with the drop-down, so that no old item answers to an index.
        items.clear();
        return;
    }
    const SpreadCommodityItem& item = commodities_.at(static_cast<std::size_t>(chosen));
    if (!item.code) return;  // a heading: the months stay as they are
    try {
        int year = 0, monthOfYear = 0;
        UtcYearMonth(year, monthOfYear);
        // Both legs hold the same list, so equal indexes mean the same commodity.
        const bool same = commodityOne_->GetSelection() == commodityTwo_->GetSelection();
        // The lookup comes before anything is cleared. If it throws, the drop-down and its items
        // are both untouched and still agree.
        SpreadLegMonths months =
            SpreadMonthsFor(marketdata::TheSymbolDatabase(), *item.code, legTwo, legTwo && same, year, monthOfYear);
        month->Clear();
        items = std::move(months.items);
        for (const LegMonthItem& m : items) month->Append(wxString::FromUTF8(m.description));
        // A default outside the items selects nothing: with 12 items, -1 and 12 are both refused.
        month->SetSelection(months.defaultIndex >= 0 && months.defaultIndex < static_cast<int>(items.size())
                                ? months.defaultIndex
                                : wxNOT_FOUND);
        // A month longer than the ordinary ones widens the list to show it.
        wxArrayString texts = MonthSamples();
        for (unsigned i = 0; i < month->GetCount(); ++i) texts.Add(month->GetString(i));
        platform::SizeToTexts(*month, texts);
        // Gives the month column its new width; the commodity column takes what remains.
        Layout();
    } catch (const std::exception&) {
        // A code that names no symbol leaves the list as it was.
    }
}

// Neither SetSelection nor the refilling sends an event, so the legs can set each other without
// looping through the handlers.
void SpreadsPage::ChooseCommodity(bool legTwo, int index) {
    if (!legTwo) {
        // Leg one's commodity is leg two's too: two legs of one commodity
        // default to consecutive contracts.
        commodityOne_->SetSelection(index);
        // Runs after leg one's selection is set. With index 5 both legs then stand at 5, and leg
        // two's months are asked for as those of the same commodity.
        ChooseCommodity(true, index);
        FillMonthCombo(false);
        // The inner call built the symbol with leg one's old month, so it is built again now that
        // the month is filled.
        BuildSymbolText();
        return;
    }
    commodityTwo_->SetSelection(index);
    // When leg two is chosen first, leg one takes the same commodity, so that the spread has both
    // legs.
    if (commodityOne_->GetSelection() == wxNOT_FOUND) {
        commodityOne_->SetSelection(index);
        FillMonthCombo(false);
    }
    FillMonthCombo(true);
    BuildSymbolText();
}

// Gathers one leg's controls into plain values for SpreadSymbolText. What is not selected stays
// marked as not chosen.
SpreadLegChoice SpreadsPage::LegChoice(bool legTwo) const {
    SpreadLegChoice leg;
    leg.ratioText = Ratio(legTwo)->GetValue().utf8_string();
    const int commodity = Commodity(legTwo)->GetSelection();
    leg.commodityChosen = commodity != wxNOT_FOUND && commodity < static_cast<int>(commodities_.size());
    // A heading counts as chosen but has no code, so its code is left empty.
    if (leg.commodityChosen) leg.code = commodities_[static_cast<std::size_t>(commodity)].code.value_or("");
    const std::vector<LegMonthItem>& months = legTwo ? monthsTwo_ : monthsOne_;
    const int month = Month(legTwo)->GetSelection();
    leg.monthChosen = month != wxNOT_FOUND && month < static_cast<int>(months.size());
    // The symbol needs the item's name; the drop-down shows its description.
    if (leg.monthChosen) leg.monthName = months[static_cast<std::size_t>(month)].name;
    return leg;
}

void SpreadsPage::ShowChosenCommodities() {
    for (wxChoice* combo : {commodityOne_, commodityTwo_}) {
        const wxString chosen = combo->GetStringSelection();
        combo->SetToolTip(chosen.empty() ? wxString("Select Commodity") : chosen);
    }
}

void SpreadsPage::BuildSymbolText() {
    ShowChosenCommodities();
    if (!symbol_) return;
    // ChangeValue sends no text event, so the capitals handler above does not run for this text.
    symbol_->ChangeValue(wxString::FromUTF8(SpreadSymbolText(LegChoice(false), LegChoice(true))));
}

bool SpreadsPage::OpenChart() {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    if (!doc) return false;
    std::string problem;
    // Raised once more here, since text set by BuildSymbolText does not pass through the capitals
    // handler.
    const bool opened = OpenSpreadFromText(*doc, symbol_->GetValue().Upper().utf8_string(), problem);
    // Refreshed before any message appears, so the new chart is already listed behind it.
    if (opened) RefreshList();
    // A text that names no spread is not dropped without a word.
    if (!problem.empty())
        platform::ShowMessageBox(platform::Utf8ToWide(problem), L"Open Chart", platform::kMbOk | platform::kMbIconWarning,
                                 platform::PromptOwner::MainWindow);
    return opened;
}

// Reads the spread charts anew and selects the current one's row. Without an active book it
// returns false and changes nothing.
bool SpreadsPage::RefreshList() {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    if (!doc) return false;
    // The rows are read from the book each time, so that no row outlives its chart.
    listCharts_ = SpreadChartsOf(*doc);
    // SetItemState sends selection events. The flag makes OnListSelected ignore them; otherwise a
    // refresh would act as the user choosing a row.
    refreshing_ = true;
    list_->SetItemCount(static_cast<long>(listCharts_.size()));
    long selected = -1;
    for (long row = 0; row < static_cast<long>(listCharts_.size()); ++row) {
        // Charts are matched by contract key, and with no current chart each row is deselected.
        const bool current = doc->GetCurrentChart() &&
                             listCharts_[static_cast<std::size_t>(row)]->GetContractKey() ==
                                 doc->GetCurrentChart()->GetContractKey();
        list_->SetItemState(row, current ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        if (current) selected = row;
    }
    if (selected >= 0) list_->EnsureVisible(selected);
    platform::WidenColumnsToCells(*list_);
    list_->Refresh();
    refreshing_ = false;
    return true;
}

void SpreadsPage::Reset() {
    FillCommodityCombos();
    FillMonthCombo(false);
    FillMonthCombo(true);
    // Emptied before the refresh, because RefreshList returns early without an active book and
    // would leave the old rows standing.
    listCharts_.clear();
    list_->SetItemCount(0);
    list_->Refresh();
    RefreshList();
    symbol_->ChangeValue(wxEmptyString);
}

void SpreadsPage::OnListSelected(wxListEvent& event) {
    if (!refreshing_) ChooseListRow(event.GetIndex());
}

// Loads the legs of the row's chart into the controls and makes that chart current. Nothing
// happens without a book or during a download.
void SpreadsPage::ChooseListRow(long row) {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    if (!doc || doc->IsDownloading() || row < 0) return;
    if (row >= static_cast<long>(listCharts_.size())) {
        platform::Log("OnItemChangedList(...) failed to get a chart for item " + std::to_string(row) + "\n");
        return;
    }
    document::BookChart* chart = listCharts_[static_cast<std::size_t>(row)];
    const chart::OrvaChart* object = document::ChartObjectOf(chart);
    // A chart without data cannot be shown, and choosing the current one again would needlessly
    // mark the book as changed.
    if (!object || !object->HasData() || chart == doc->GetCurrentChart()) return;
    const SpreadChartLegs legs = SpreadLegsOfChart(*chart);
    // Taken from leg one but used for both legs, whose lists are the same.
    const std::vector<std::wstring> texts = Texts(*commodityOne_);
    auto load = [&](bool legTwo, int ratio, const std::wstring& commodity, const std::string& month) {
        // Set without an event, so the symbol is not rebuilt from legs that are only half loaded.
        Ratio(legTwo)->ChangeValue(wxString::Format("%d", ratio));
        // Without a commodity only the ratio is taken over; the leg's lists stay as they are.
        if (commodity.empty()) return;
        const int index = FindItemStartingWith(texts, commodity);
        if (index >= 0) {
            Commodity(legTwo)->SetSelection(index);
            // Must come before the month is looked up, since the list has to hold this commodity's
            // months. The default it selects is replaced below if the chart's month is found.
            FillMonthCombo(legTwo);
        }
        const int m = FindItemStartingWith(Texts(*Month(legTwo)), platform::Utf8ToWide(month));
        if (m >= 0) Month(legTwo)->SetSelection(m);
    };
    // Leg one goes first, because leg two's months depend on whether both commodities are the
    // same.
    load(false, legs.ratioOne, legs.commodityOne, legs.monthOne);
    load(true, legs.ratioTwo, legs.commodityTwo, legs.monthTwo);
    BuildSymbolText();
    // Sent while the old chart is still current, so the views hear of the change before it
    // happens.
    if (doc->GetCurrentChart()) doc->UpdateAllViews(orva::document::hint::kBeforeChartChange);
    OpenChartOf(doc, chart);
    doc->SetModifiedFlag(true);
}

void SpreadsPage::DeleteSelected() {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    // The Delete key and the menu both lead here; the flag turns away a second call while the
    // first is still running.
    if (!doc || deleting_) return;
    deleting_ = true;
    std::vector<document::BookChart*> chosen;
    // The charts are collected before any is deleted, because row numbers do not hold once the
    // book changes. The search starts at -1, before the first row.
    for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1; row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (row < static_cast<long>(listCharts_.size())) chosen.push_back(listCharts_[static_cast<std::size_t>(row)]);
    // The rows are read again only when the deletion reports success, so that none points to a
    // deleted chart.
    if (DeleteSpreadCharts(*doc, chosen)) RefreshList();
    deleting_ = false;
}

}  // namespace orva::panel
