// The read-only grid on a real window: headings, cells and widths from its
// columns and rows, new rows keeping the widths, and the copy of selected rows.
#include "panel/wx/GridCtrl.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

namespace orva::panel {
namespace {

// Each test starts with a two-column grid, the second column right-aligned, and no rows. The frame
// owns the grid, and the idle pass in TearDown completes the frame's deferred deletion.
class GridTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(500, 300));
        grid_ = new GridCtrl(frame_);
        grid_->SetColumns({{L"Statistic", 120, 0}, {L"Value", 70, 2}});
    }
    void TearDown() override {
        frame_->Destroy();
        wxTheApp->ProcessIdle();
    }
    wxFrame* frame_ = nullptr;
    GridCtrl* grid_ = nullptr;
};

TEST_F(GridTest, ShowsTheRowsUnderTheHeadings) {
    // The last row has one cell for two columns, to exercise the missing-cell case.
    grid_->SetRows({{L"Balance", L"50,000.00"}, {L"Trades", L"12"}, {L"Only a label"}});
    ASSERT_EQ(grid_->GetNumberRows(), 3);
    ASSERT_EQ(grid_->GetNumberCols(), 2);
    EXPECT_EQ(grid_->GetColLabelValue(1), "Value");
    EXPECT_EQ(grid_->GetCellValue(1, 1), "12");
    EXPECT_EQ(grid_->GetCellValue(2, 1), "") << "a missing cell is empty";
    EXPECT_FALSE(grid_->IsEditable());
    int h = 0, v = 0;
    // The alignment was set on the column, so cell (0, 1) must inherit it.
    grid_->GetCellAlignment(0, 1, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT);
    // A width unlike the initial one shows whether replacing the rows resets the columns.
    grid_->SetColSize(0, 200);
    grid_->SetRows({{L"Equity", L"1"}});
    EXPECT_EQ(grid_->GetNumberRows(), 1);
    EXPECT_EQ(grid_->GetColSize(0), 200) << "new rows keep the user's widths";
}

TEST_F(GridTest, CopiesTheSelectedRows) {
    grid_->SetRows({{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}});
    EXPECT_FALSE(grid_->CopySelection()) << "nothing selected";
    grid_->SelectRow(2);
    // The second argument adds to the selection instead of replacing it. Row 2 was picked first,
    // so the expected text proves the sorting.
    grid_->SelectRow(0, true);
    EXPECT_EQ(grid_->SelectionText(), L"a\t1\r\nc\t3\r\n") << "rows in grid order";
    grid_->SelectAll();
    EXPECT_EQ(grid_->SelectionText(), L"a\t1\r\nb\t2\r\nc\t3\r\n");
}

}  // namespace
}  // namespace orva::panel
