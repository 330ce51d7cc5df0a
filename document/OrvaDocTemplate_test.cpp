// Opening books through the document template: the hint after a book was
// read, none for a new book or a failed open, and a failed open never leaves
// an emptied book standing on the file it came from.
#include "document/OrvaDocTemplate.h"

#include <gtest/gtest.h>

#include "document/BookQuestions.h"
#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "platform/Registry.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/TempDir.h"

namespace orva::document {
namespace {

namespace fs = std::filesystem;
using test::FakeBookChart;

// Writes the text of a small book: the header lines, one FakeBookChart block for each code in the
// order given, and an empty account element. Book({"GOLD", "CORN"}) therefore holds two charts,
// and the tests compare the document's chart count with that number.
std::string Book(const std::vector<std::string>& codes) {
    std::string text = "<QVN_PRO5_FILE>\r\n<FILE_CHECKSUM>22</FILE_CHECKSUM>\r\n";
    for (const std::string& c : codes) text += FakeBookChart::Block(1, c);
    return text + "<ACCOUNT>\r\n</ACCOUNT>\r\n</QVN_PRO5_FILE>";
}

/// Counts the charts the book held when the opened hint came.
class OpenedHintView : public DocObserver {
public:
    explicit OpenedHintView(COrvaDoc& doc) : doc_(doc) { doc_.AddObserver(this); }
    ~OpenedHintView() override { doc_.RemoveObserver(this); }
    // A copy would never have added itself to the document, yet its destructor would remove it.
    OpenedHintView(const OpenedHintView&) = delete;
    OpenedHintView& operator=(const OpenedHintView&) = delete;
    void OnDocUpdate(int hintNumber, void*) override {
        // The count is taken while the hint is being delivered, so it shows whether the charts
        // were already in the book by then.
        if (hintNumber == hint::kBookOpened) chartsAtOpenedHint.push_back(doc_.GetChartCount());
    }
    // One entry for each opened hint, so its size is also the number of hints.
    std::vector<int> chartsAtOpenedHint;

private:
    // Must outlive the view, whose destructor still calls it; the tests declare the document first
    // for that reason.
    COrvaDoc& doc_;
};

TEST(OrvaDocTemplate, TheOpenedHintFollowsTheReadBook) {
    orva::platform::ScopedMemoryRegistry registry;
    orva::test::FakePrompter prompter;
    orva::test::TempDir dir;
    test::FakeChartFactory factory;
    COrvaDoc doc(factory);
    OrvaDocTemplate docTemplate(doc);
    OpenedHintView views(doc);
    const fs::path book = dir.Write("two.qvn", Book({"GOLD", "CORN"}));
    ASSERT_EQ(docTemplate.OpenDocumentFile(book), &doc);
    // A single entry of 2 means one hint, sent after both charts were read.
    EXPECT_EQ(views.chartsAtOpenedHint, std::vector<int>{2});
    EXPECT_EQ(doc.GetTitle(), L"two.qvn");
    EXPECT_FALSE(doc.IsModified());
}

TEST(OrvaDocTemplate, AFailedOpenSendsNoHintAndNeverLeavesAnEmptiedBookOnItsOldFile) {
    orva::platform::ScopedMemoryRegistry registry;
    orva::test::FakePrompter prompter;
    orva::test::TempDir dir;
    const fs::path good = dir.Write("good.qvn", Book({"GOLD"}));
    const fs::path bad = dir.Write("bad.qvn", "not a book at all");
    struct Case {
        const char* name;
        fs::path path;
        bool bookKept;  // the book in the window is untouched
    };
    // The two cases take the two branches of a failed open: the missing file leaves the book
    // alone, while the bad text fails only after the old book was emptied, so a new untitled one
    // replaces it.
    const Case cases[] = {
        {"missing file", dir / "missing.qvn", true},
        {"not a book", bad, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeChartFactory factory;
        COrvaDoc doc(factory);
        OrvaDocTemplate docTemplate(doc);
        // Each round needs a book standing on good.qvn before the open that fails.
        ASSERT_EQ(docTemplate.OpenDocumentFile(good), &doc);
        // Registered only now, so the hint of the successful open above is not counted.
        OpenedHintView views(doc);
        EXPECT_EQ(docTemplate.OpenDocumentFile(c.path), nullptr);
        EXPECT_TRUE(views.chartsAtOpenedHint.empty());
        if (c.bookKept) {
            EXPECT_EQ(doc.GetChartCount(), 1);
            EXPECT_EQ(doc.GetPathName(), good);
            EXPECT_EQ(doc.GetTitle(), L"good.qvn");
        } else {
            EXPECT_EQ(doc.GetChartCount(), 0);
            EXPECT_TRUE(doc.GetPathName().empty()) << "a save would write the empty book over " << good;
            EXPECT_EQ(doc.GetTitle(), kUntitledBook);
        }
        EXPECT_FALSE(doc.IsModified());
        // Saving now never writes an empty book over the file the book came
        // from (without a file dialog a book without a file is not saved).
        doc.SetModifiedFlag(true);
        // With the book kept, this path is good.qvn and the chart is written back; otherwise it is
        // empty.
        doc.DoSave(doc.GetPathName(), true);
        EXPECT_NE(orva::test::ReadFileBytes(good).find("<CONTRACT>1 GOLD</CONTRACT>"), std::string::npos);
    }
}

TEST(OrvaDocTemplate, ABookThatCannotBeReadIsNamedWithTheReason) {
    orva::platform::ScopedMemoryRegistry registry;
    orva::test::TempDir dir;
    fs::create_directories(dir / "folder.qvn");
    struct Case {
        const char* name;
        fs::path path;
        std::wstring reason;
    };
    const Case cases[] = {
        {"missing file", dir / "missing.qvn", L"No such file or directory."},
        {"a folder", dir / "folder.qvn", L"Is a directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that one message is expected each time.
        orva::test::FakePrompter prompter;
        test::FakeChartFactory factory;
        COrvaDoc doc(factory);
        OrvaDocTemplate docTemplate(doc);
        EXPECT_EQ(docTemplate.OpenDocumentFile(c.path), nullptr);
        const auto asked = prompter.Asked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, L"Failed to open document.\n\n" + c.path.wstring() + L"\n\n" + c.reason);
        // The type carries other bits beside the icon, so the mask picks out the icon alone.
        EXPECT_EQ(asked[0].type & orva::platform::kMbIconMask, orva::platform::kMbIconError);
    }
}

}  // namespace
}  // namespace orva::document
