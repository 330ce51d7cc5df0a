// The strike list: placed over the last button of a toolbar with the
// button's identifier, filled with the book's strike texts, found again
// among the frame's windows and selected by a text's beginning.
#include "panel/wx/StrikeCombo.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

namespace orva::panel {
namespace {

class StrikeComboTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "bar", wxDefaultPosition, wxSize(600, 200));
        bar_ = new wxAuiToolBar(frame_, wxID_ANY);
        bar_->SetToolBitmapSize(wxSize(36, 20));
        bar_->AddTool(501, "A", wxBitmap(36, 20));
        bar_->AddTool(502, "K", wxBitmap(36, 20));
        bar_->Realize();
    }
    void TearDown() override {
        // Destroy only queues a top-level window for deletion, and the idle pass carries it out
        // before the next test builds its own frame. The toolbar is the frame's child and goes
        // with it.
        frame_->Destroy();
        wxTheApp->ProcessIdle();
    }
    wxFrame* frame_ = nullptr;
    wxAuiToolBar* bar_ = nullptr;
};

TEST_F(StrikeComboTest, TakesThePlaceOfTheLastButton) {
    // Tool 501 has index 0, and 0 + 1 is not the tool count of 2, so the call returns before it
    // deletes anything.
    EXPECT_EQ(PlaceStrikeCombo(*bar_, 501), nullptr) << "only the last button is replaced";
    EXPECT_EQ(bar_->GetToolCount(), 2u);
    StrikeCombo* combo = PlaceStrikeCombo(*bar_, 502);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(bar_->GetToolIndex(502), wxNOT_FOUND);
    // A control counts as a tool on the bar: one button deleted and one list added leave the count
    // at 2.
    EXPECT_EQ(bar_->GetToolCount(), 2u) << "the button became the list";
    EXPECT_EQ(combo->GetName(), StrikeCombo::kWindowName);
    // The bitmaps are 36 pixels wide, and 36 * 3 / 2 gives 54.
    EXPECT_GE(combo->GetMinSize().GetWidth(), 54) << "1.5 times the button";
    EXPECT_EQ(FindStrikeCombo(*frame_), combo);
}

TEST_F(StrikeComboTest, FillsAndSelectsByPrefix) {
    StrikeCombo* combo = PlaceStrikeCombo(*bar_, 502);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Fill({L"4.50 C", L"4.50 P", L"4.60 C"}), 3);
    EXPECT_TRUE(combo->SelectPrefix(L"4.50 P"));
    EXPECT_EQ(combo->GetSelection(), 1);
    // A prefix may stop inside the strike: "4.6" fits neither "4.50" item, so the third one, index
    // 2, is chosen.
    EXPECT_TRUE(combo->SelectPrefix(L"4.6"));
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_FALSE(combo->SelectPrefix(L"5"));
    EXPECT_EQ(combo->GetSelection(), 2) << "no match keeps the choice";
    EXPECT_EQ(combo->Fill({}), 0);
    EXPECT_EQ(combo->GetCount(), 0u);
}

}  // namespace
}  // namespace orva::panel
