/*
 * Shows the figures of the active document's account in a virtual list with a footnote below.
 * BuildStatsRows settles which row kinds are shown and records them in shownKinds_; the list's
 * callbacks turn a list row into a kind through that vector and compute the cell from the document
 * active at that moment. No account figure is kept here, so refreshing the list is enough to show
 * new ones. A change of the stored hedging mode makes the row set stale and has to go through
 * ResetRowVisibility.
 */
#include "panel/wx/AccountPage.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/AccountStats.h"
#include "panel/HintRouting.h"
#include "panel/wx/ExtendedListCtrl.h"

namespace orva::panel {

namespace {

// Built anew on each call, because the active document can change between two paints. Without a
// document the context keeps its defaults.
StatsContext ActiveStatsContext() {
    StatsContext c;
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    if (doc == nullptr) return c;
    c.account = &doc->GetAccount();
    c.chart = document::ChartObjectOf(doc->GetCurrentChart());
    c.hedging = doc->IsHedgingEnabled();
    return c;
}

// Red sits in the lowest byte: 0x0000FF gives wxColour(255, 0, 0) and 0xFF0000 gives pure blue.
wxColour StatsColour(std::uint32_t rgb) { return wxColour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

}  // namespace

AccountPage::AccountPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    list_ = new ExtendedListCtrl(this, 148, wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES);
    list_->SetExactFit(true);
    list_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    footnote_ = new wxStaticText(this, 1021, wxEmptyString);
    list_->SetCellText([this](long row, int column) { return wxString(CellText(row, column)); });
    list_->SetRowLook([this](long row) -> wxItemAttr* {
        if (row < 0 || static_cast<std::size_t>(row) >= shownKinds_.size()) return nullptr;
        const int kind = shownKinds_[static_cast<std::size_t>(row)];
        // The look depends on the row's figures, so their texts are gathered first, leaving out
        // the description column.
        std::vector<std::wstring> values;
        for (int c = 0; c < list_->GetColumnCount(); ++c)
            if (const int id = list_->ColumnDataId(c); id != kStatsDescription) values.push_back(CellText(row, id));
        const StatsCellLook look = StatsRowLook(kind, StoredHedgingFlag(), values);
        // One attribute object serves every row and is reset before each use, or the background of
        // an earlier row would stay in it. The page owns it; the next call changes what the
        // returned pointer shows.
        if (!cellAttr_) cellAttr_ = std::make_unique<wxItemAttr>();
        *cellAttr_ = wxItemAttr();
        if (look.background) cellAttr_->SetBackgroundColour(StatsColour(*look.background));
        cellAttr_->SetTextColour(StatsColour(look.textColor));
        wxFont font = GetFont();
        font.SetWeight(look.heading ? wxFONTWEIGHT_SEMIBOLD : wxFONTWEIGHT_NORMAL);
        cellAttr_->SetFont(font);
        return cellAttr_.get();
    });
    list_->Bind(EVT_ELC_HEADER_CHANGED, [this](wxCommandEvent&) {
        list_->DeleteColumnWidths();
        FillStatsTable(0);
    });
    list_->Bind(EVT_ELC_ROWS_CHANGED, [this](wxCommandEvent&) { BuildStatsRows(); });
    // A command event that the list handles without Skip does not travel on to its parent, so
    // these two bindings serve events that reach the page another way.
    Bind(EVT_ELC_HEADER_CHANGED, [this](wxCommandEvent&) {
        list_->DeleteColumnWidths();
        FillStatsTable(0);
    });
    Bind(EVT_ELC_ROWS_CHANGED, [this](wxCommandEvent&) { BuildStatsRows(); });
    Bind(wxEVT_SIZE, &AccountPage::OnSize, this);
    BuildStatsRows();
    wxFont bold = list_->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    list_->SetHeaderAttr(wxItemAttr(wxNullColour, wxNullColour, bold));
    creating_ = false;
}

// The range check keeps a paint with an outdated item count from indexing past shownKinds_; such a
// row is empty.
std::wstring AccountPage::CellText(long row, int column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= shownKinds_.size()) return {};
    const int kind = shownKinds_[static_cast<std::size_t>(row)];
    const auto label = labels_.find(kind);
    return StatsCellText(ActiveStatsContext(), kind, column, label != labels_.end() ? label->second : std::wstring());
}

// The control's own column count serves until the list has column definitions. From then on their
// shown flags are counted, because the user can hide columns.
void AccountPage::FillStatsTable(int width) {
    if (!list_) return;
    int shown = list_->GetColumnCount();
    if (!list_->Columns().empty()) {
        shown = 0;
        for (const ListColumnDef& c : list_->Columns()) shown += c.shown ? 1 : 0;
    }
    // The list widths are given at 96 dots per inch; the list scales them to the screen.
    const int dipWidth = width != 0 ? ToDIP(width) : 0;
    list_->SetListInfo(kStatsTableTitle, kStatsTableName,
                       StatsColumns(dipWidth, ToDIP(list_->GetSize().x), 96, shown), true);
}

// The row table goes to the list first and is read back from it, since the shown flags there
// decide. With three definitions and the second hidden, shownKinds_ holds two kinds and list row 1
// means the third definition. The list stays hidden meanwhile, so no half-built state is painted.
void AccountPage::BuildStatsRows() {
    if (!list_) return;
    list_->Hide();
    rowsHedging_ = StoredHedgingFlag();
    const int side = StoredHedgingSide();
    labels_.clear();
    for (int kind : StatsRowKinds(rowsHedging_)) labels_[kind] = StatsLabel(kind, rowsHedging_, side);
    const std::vector<ListRowDef> rows = BuildStatsRowTable(rowsHedging_, side);
    list_->SetRowInfo(kStatsTableName, rows, true, kStatsTableTitle);
    shownKinds_.clear();
    for (const ListRowDef& r : list_->Rows())
        if (r.shown) shownKinds_.push_back(r.id);
    list_->SetItemCount(static_cast<long>(shownKinds_.size()));
    LayOutList();
    list_->Show();
    list_->Refresh();
}

void AccountPage::ResetRowVisibility() {
    ResetStatsRowChoice();
    BuildStatsRows();
    UpdateFootnote();
}

void AccountPage::UpdateFootnote() {
    if (const std::optional<std::wstring> text = StatsFootnote(ActiveStatsContext())) {
        footnote_->SetLabel(wxString(*text));
        footnote_->Wrap(std::max(50, GetClientSize().x - 4));
    }
}

// The mode is compared as well as the hint, so a switch this tab was not told of is noticed at its
// next action.
void AccountPage::OnPanelAction(TabAction action, int hint, void*) {
    if (hint == orva::document::hint::kHedgingChanged || rowsHedging_ != StoredHedgingFlag()) {
        ResetRowVisibility();
    }
    if (action == TabAction::Shown || action == TabAction::Refresh) {
        FillStatsTable(0);
        list_->Refresh();
        UpdateFootnote();
    }
}

void AccountPage::LayOutList() {
    const wxSize client = GetClientSize();
    const int footnoteHeight = footnote_ ? std::max(footnote_->GetBestSize().y, FromDIP(40)) : 0;
    if (list_) {
        // The list is as high as its header and its items need, but no
        // higher than the page leaves above the footnote: in a shorter page
        // (hedging's 27 rows over the lower pane) it scrolls its rows itself,
        // with the wheel or its scroll bar, and the footnote stays in sight.
        int rowHeight = 0;
        wxRect first;
        if (list_->GetItemCount() > 0 && list_->GetItemRect(0, first)) rowHeight = first.height;
        if (rowHeight <= 0) rowHeight = FromDIP(18);
        const int height = FromDIP(26) + rowHeight * static_cast<int>(list_->GetItemCount()) + 5;
        const int room = client.y - 5 - 5 - footnoteHeight;
        // With 18-pixel rows and no scaling, 27 items ask for 26 + 486 + 5 = 517 pixels. A page
        // 400 high with a 40-pixel footnote has room for 350, so the list gets 350. The lower
        // bound of 62 keeps the header and two rows.
        list_->SetSize(2, 5, std::max(10, client.x - 4), std::max(FromDIP(26) + 2 * rowHeight, std::min(height, room)));
    }
    if (footnote_ && list_) {
        const wxRect r = list_->GetRect();
        footnote_->SetSize(r.GetLeft(), r.GetBottom() + 5, r.GetWidth(), footnoteHeight);
    }
}

// A lastWidth_ of -1 means no size was compared yet: the first one becomes the reference and drops
// no column widths. A change of height alone keeps them too.
void AccountPage::OnSize(wxSizeEvent& event) {
    event.Skip();
    const int cx = event.GetSize().x;
    if (!creating_) {
        if (lastWidth_ == -1) lastWidth_ = cx;
        if (cx != lastWidth_) list_->DeleteColumnWidths();
        lastWidth_ = cx;
    }
    FillStatsTable(cx);
    LayOutList();
}

}  // namespace orva::panel
