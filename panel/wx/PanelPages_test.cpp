// The Notes and COT tabs on real windows over the sample book: the notes box
// follows the current chart and forgets what was typed with no chart open;
// the COT list copies its selected rows, and with none selected leaves the
// clipboard as it was.
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/wx/CotPage.h"
#include "panel/wx/ListKeys.h"
#include "panel/wx/NotesPage.h"
#include "platform/Registry.h"
#include "platform/UiHost.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/FakeUiHost.h"

namespace orva::panel {
namespace {

// Opens the sample book into doc_ for each test and gives the pages a frame to live in. The
// members are destroyed in reverse order, so doc_ goes before the registry and the host that were
// set up ahead of it.
class PagesOnSampleBook : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
        ASSERT_TRUE(doc_.OpenBookFile(std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / sampledata::kSampleBookName));
        frame_ = new wxFrame(nullptr, wxID_ANY, "pages", wxDefaultPosition, wxSize(700, 400));
    }
    void TearDown() override {
        // Destroy() only queues a top-level window; the idle pass deletes it, so the page is gone
        // before the document it reads.
        frame_->Destroy();
        wxTheApp->ProcessIdle();
    }
    static std::wstring ClipboardText() {
        // The locker keeps the clipboard open until the return. "(none)" tells a failed read from
        // a text that is empty.
        wxClipboardLocker locker;
        wxTextDataObject data;
        if (!locker || !wxTheClipboard->GetData(data)) return L"(none)";
        return data.GetText().ToStdWstring();
    }

    platform::ScopedMemoryRegistry registry_;
    orva::test::FakeUiHost host_;  // the main window exists: the active book is handed out
    orva::test::ScopedGlobal installedHost_{&platform::SetUiHost, &host_};
    orva::test::FakePrompter prompter_;
    document::COrvaDoc doc_;
    wxFrame* frame_ = nullptr;
};

TEST_F(PagesOnSampleBook, NotesBoxFollowsTheActiveBookAndForgetsTextTypedWithoutAChart) {
    auto* page = new NotesPage(frame_);
    // WriteText sends a text event as typing does, here while the test has made no book active.
    page->Text()->WriteText("typed with no book");
    page->OnPanelAction(TabAction::SetChart, 4092, nullptr);
    EXPECT_EQ(page->Text()->GetValue(), "") << "lost at the next hint";

    orva::test::ScopedGlobal active(&document::SetActiveChartDoc, &doc_);
    page->OnPanelAction(TabAction::SetChart, 4092, nullptr);
    const chart::OrvaChart* chart = document::ChartObjectOf(doc_.GetCurrentChart());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(page->Text()->GetValue().ToStdWstring(), chart->NOTES);
    // ChangeValue sends no event, so emptying the box leaves the chart's notes alone; the
    // WriteText after it must carry the new text there.
    page->Text()->ChangeValue("");
    page->Text()->WriteText("line one\nline two");
    EXPECT_EQ(chart->NOTES, L"line one\nline two") << "each change goes to the chart";
}

TEST_F(PagesOnSampleBook, CotListCopiesItsSelectedRows) {
    orva::test::ScopedGlobal active(&document::SetActiveChartDoc, &doc_);
    auto* page = new CotPage(frame_);
    page->OnPanelAction(TabAction::Shown, 0, nullptr);
    ASSERT_GE(page->List()->GetItemCount(), 3);
    // A known text goes in first, so that a copy which wrongly touched the clipboard would show.
    ASSERT_TRUE(PutTextOnClipboard(L"before"));
    EXPECT_FALSE(page->CopySelection()) << "no row selected";
    EXPECT_EQ(ClipboardText(), L"before") << "the clipboard is left as it was";

    for (long row : {0L, 1L, 2L}) page->List()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(page->CopySelection());
    const std::wstring text = ClipboardText();
    std::size_t lines = 0, tabs = 0;
    // Each search starts two characters on, past the break just found. Three breaks for three rows
    // mean that the last line ends with one too.
    for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2)) ++lines;
    // Eleven fields need ten tabs between them, so three rows give 30.
    for (wchar_t c : text) tabs += c == L'\t';
    EXPECT_EQ(lines, 3u);
    EXPECT_EQ(tabs, 30u) << "eleven fields a line";
    // Only the start of the text is compared: it must be the first cell of the pane's first row.
    EXPECT_EQ(text.substr(0, page->Pane().Rows().front().front().size()), page->Pane().Rows().front().front())
        << "the newest report first";
}

}  // namespace
}  // namespace orva::panel
