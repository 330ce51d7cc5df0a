// The extended list control on a real window: its columns from the table and
// the stored choices, the choices kept for the next list of the same name,
// the notifications its parent gets, the header menu, and the copy of
// selected rows to the clipboard.
#include "panel/wx/ExtendedListCtrl.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::panel {
namespace {

// Price is the one column whose shown flag is false, so by default positions 0, 1 and 2 carry data
// ids 0, 1 and 3. The gap lets a test tell a column's position from its data id.
std::vector<ListColumnDef> Table() {
    return {{0, 0, 80, 0, true, L"Date", L"report date", -1},
            {1, 1, 60, 2, true, L"Qty", L"", -1},
            {2, 2, 70, 2, false, L"Price", L"", -1},
            {3, 3, 90, 1, true, L"Note", L"", -1}};
}

// Reads the headings back from the control itself, not from Columns(), so it checks what was
// really inserted. Each heading ends in a bar, and a list without columns gives an empty string.
std::string Headings(wxListCtrl& list) {
    std::string out;
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        wxListItem item;
        // GetColumn fills in just the fields named by the mask; without it the text would stay
        // empty.
        item.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(c, item);
        out += item.GetText().utf8_string() + "|";
    }
    return out;
}

// One frame is the parent of every list in a test, so it gets the notices and deletes the lists
// still alive at its end. The registry member exists before SetUp and outlives TearDown, so it
// covers the whole life of those lists.
class ExtendedListTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(600, 400));
        frame_->Bind(EVT_ELC_HEADER_CHANGED, [this](wxCommandEvent& e) { events_.push_back("header " + std::to_string(e.GetInt())); });
        frame_->Bind(EVT_ELC_ROWS_CHANGED, [this](wxCommandEvent& e) { events_.push_back("rows " + std::to_string(e.GetInt())); });
        frame_->Bind(EVT_ELC_FILTER_CHANGED, [this](wxCommandEvent& e) { events_.push_back("filter " + std::to_string(e.GetInt())); });
    }
    void TearDown() override {
        // Destroying a frame is deferred to idle time; the idle pass carries it out before the
        // handlers' captured fixture goes away.
        frame_->Destroy();
        wxTheApp->ProcessIdle();
    }
    ExtendedListCtrl* NewList() {
        auto* list = new ExtendedListCtrl(frame_);
        list->SetSize(0, 0, 580, 380);
        return list;
    }
    // The notices are posted, not sent, so they reach the handlers when the pending events are
    // processed here. The swap empties the record, and the next call reports later notices alone.
    std::vector<std::string> Events() {
        wxTheApp->ProcessPendingEvents();
        std::vector<std::string> out;
        out.swap(events_);
        return out;
    }

    platform::ScopedMemoryRegistry registry_;
    wxFrame* frame_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(ExtendedListTest, ColumnsComeFromTheTableAndTheStoredChoice) {
    ExtendedListCtrl* list = NewList();
    list->SetListInfo(L"Ledger", "", Table(), true);
    EXPECT_EQ(list->GetColumnCount(), 0) << "a list without a name takes no table";
    list->SetListInfo(L"Ledger", "ACCOUNTING_LEDGER_0", Table(), true);
    EXPECT_EQ(Headings(*list), "Date|Qty|Note|");
    EXPECT_EQ(list->ColumnDataId(2), 3) << "the third shown column carries data id 3";
    // Three columns are shown, so position 3 is out of range although the table has a data id 3.
    EXPECT_EQ(list->ColumnDataId(3), -1);
}

TEST_F(ExtendedListTest, ColumnChoiceIsToldToTheParentAndKeptForTheNextList) {
    ExtendedListCtrl* list = NewList();
    list->SetListInfo(L"Ledger", "ACCOUNTING_LEDGER_1", Table(), true);
    // The flags follow the table's order and include hidden columns. These equal the table's
    // defaults, which makes the call a no-op.
    EXPECT_FALSE(list->ApplyColumnChoice({true, true, false, true})) << "no change, no notice";
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(list->ApplyColumnChoice({false, true, true, true}));
    EXPECT_EQ(Headings(*list), "Qty|Price|Note|");
    EXPECT_EQ(Events(), std::vector<std::string>{"header 0"});
    // With the first list gone, the next one can get the choice from the settings store alone.
    list->Destroy();

    ExtendedListCtrl* again = NewList();
    // The table passed in still has Date shown and Price hidden; the stored choice must win over
    // those defaults.
    again->SetListInfo(L"Ledger", "ACCOUNTING_LEDGER_1", Table(), true);
    EXPECT_EQ(Headings(*again), "Qty|Price|Note|") << "the choice survives the list";
    ExtendedListCtrl* other = NewList();
    other->SetListInfo(L"Ledger", "ACCOUNTING_LEDGER_2", Table(), true);
    EXPECT_EQ(Headings(*other), "Date|Qty|Note|") << "another list name keeps its table";
}

TEST_F(ExtendedListTest, RowChoiceAndFiltersNotifyTheParent) {
    ExtendedListCtrl* list = NewList();
    list->SetListInfo(L"Stats", "STATS", Table(), true);
    list->SetRowInfo("STATS_TABLE", {{0, true, L"Balance", L""}, {1, true, L"Equity", L""}}, false, L"Rows");
    // One flag per row of the row table: Balance stays and Equity goes.
    EXPECT_TRUE(list->ApplyRowChoice({true, false}));
    EXPECT_FALSE(list->Rows()[1].shown);
    list->RunHeaderCommand(HeaderCommand::FilterCurrentBase);
    list->RunHeaderCommand(HeaderCommand::FilterAll);
    // A single call collects all three notices, so their order is checked too. The event's int is
    // 0 for a row change and the filter's number for a filter.
    EXPECT_EQ(Events(), (std::vector<std::string>{"rows 0", "filter 2", "filter 0"}));
}

TEST_F(ExtendedListTest, HeaderMenuHasTheSetupAndFilterEntries) {
    const std::int32_t filter = 1;
    // The filter is stored before the menu is built, because the menu takes its check mark from
    // the setting: 1 marks the second filter entry.
    settings::SetProgVal(settings::setting::ORDERSHOWWHICH, &filter, sizeof filter);
    ExtendedListCtrl* list = NewList();
    list->SetListInfo(L"Ledger", "ACCOUNTING_LEDGER_3", Table(), true);
    const std::unique_ptr<wxMenu> menu = list->BuildHeaderMenu();
    std::string items;
    // Flattens the menu to one string: a separator becomes a dash, and a checked entry gets a star
    // before its label.
    for (wxMenuItem* item : menu->GetMenuItems())
        items += item->IsSeparator() ? std::string("-|")
                                     : (item->IsCheckable() && item->IsChecked() ? "*" : "") + item->GetItemLabelText().utf8_string() + "|";
    EXPECT_EQ(items,
              "Column Setup|-|Filter: Show all|*Filter: Show current chart only|Filter: Show all for current chart base "
              "symbol|");
}

TEST_F(ExtendedListTest, CopiesTheSelectedRowsAsTabSeparatedText) {
    ExtendedListCtrl* list = NewList();
    list->SetListInfo(L"Ledger", "ACCOUNTING_LEDGER_0", Table(), false);
    // Each text names its row and data id, so the third copied cell of row 1 must read c3, not c2:
    // hidden Price is skipped and texts are asked for by data id.
    list->SetCellText([](long row, int id) { return wxString::Format("r%ld c%d", row, id); });
    list->SetItemCount(4);
    EXPECT_FALSE(list->CopySelection()) << "nothing selected, nothing copied";
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Every row ends in a line break, the last one included.
    const std::wstring expected = L"r1 c0\tr1 c1\tr1 c3\r\nr3 c0\tr3 c1\tr3 c3\r\n";
    EXPECT_EQ(list->SelectionText(), expected);
    ASSERT_TRUE(list->CopySelection());
    wxClipboardLocker locker;
    // The locker offers only the not operator, hence the double negation. It keeps the clipboard
    // open for GetData until the test ends.
    ASSERT_FALSE(!locker);
    wxTextDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    EXPECT_EQ(data.GetText().ToStdWstring(), expected);
    // The keys: Ctrl+A selects every row; a plain A is left to the list.
    auto key = [&](int code, bool control) {
        // The event goes straight to the list's handlers, so the test needs neither keyboard focus
        // nor real key presses.
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetControlDown(control);
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    };
    // The two rows selected above must still be the selection after a plain A.
    key('A', false);
    EXPECT_EQ(list->GetSelectedItemCount(), 2);
    key('A', true);
    EXPECT_EQ(list->GetSelectedItemCount(), 4);
}

}  // namespace
}  // namespace orva::panel
