/*
 * Exercises the stamp page on real files in a temporary data folder, with a replaced picture
 * loader and scripted answers to the delete question. Tests write small text files named like
 * pictures into the flags folder, reload the page and act on it, then compare the list, the disk,
 * the stamp and the recorded calls. The pure helpers for names, filter and thumbnails are tested
 * without a chart. Tests that act on a stamp need a selected one, since the page finds its target
 * that way.
 */
#include "prefs/FlagPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "chart/OrvaChart.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "prefs/PageTesting.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/TempDir.h"
#include "tools/ToolFactory.h"
#include "tools/ToolStamp.h"

namespace orva::prefs {
namespace {

namespace fs = std::filesystem;
using orva::tools::ToolStamp;

/// The data folder of the test (XDG_DATA_HOME in a temporary folder) and a
/// picture loader that reads a picture's size from the file.
class FlagPageHome {
public:
    // The old value is copied into a string, because the pointer from getenv may not survive the
    // setenv that follows.
    FlagPageHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", dir_.Path().c_str(), 1);
        // Stands in for picture decoding: a file holding "20 10" becomes an opaque white image 20
        // wide and 10 high, with four bytes for each pixel. Anything without two positive numbers
        // fails to load.
        ToolStamp::SetPictureLoader([](const fs::path& path, orva::platform::RgbaImage& image) {
            std::ifstream in(path);
            int w = 0, h = 0;
            if (!(in >> w >> h) || w <= 0 || h <= 0) return false;
            image.width = w;
            image.height = h;
            image.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
            return true;
        });
    }
    // The loader is shared by all stamps and the variable by the whole process, so both are put
    // back for later tests. This body runs before the members are destroyed, so the variable no
    // longer names the temporary folder when that goes.
    ~FlagPageHome() {
        ToolStamp::SetPictureLoader({});
        if (old_) ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }
    const fs::path& Path() const { return dir_.Path(); }

private:
    orva::test::TempDir dir_;
    std::optional<std::string> old_;
};

// Creates the folders on the way, so tests need not prepare the flags folder. The stream is a
// temporary that closes at the end of its statement, so the file is complete on return.
void FlagPageWrite(const fs::path& path, const std::string& text = "20 10") {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class FlagPageTest : public test::TwoChartPageTest {
protected:
    // The chart keeps the tool and the caller gets a plain pointer. The cast is unchecked, so the
    // type number passed to MakeTool must be one that makes a ToolStamp.
    ToolStamp* Stamp(orva::chart::OrvaChart& chart, bool selected) {
        auto* stamp = static_cast<ToolStamp*>(chart.AddTool(orva::tools::MakeTool(&chart, 20)));
        stamp->SetSelected(selected);
        return stamp;
    }
    // Declared before the page, so the data folder is in place before the page exists and outlives
    // it.
    FlagPageHome home_;
    FlagPage page_{services_};
};

TEST(FlagPageNames, APictureIsNamedByItsLastFourCharacters) {
    struct Case {
        const char* name;
        bool picture;
    };
    // The tail may fall anywhere in the string of endings. "X.P.RL" counts because "P.RL" spans
    // the end of ".BMP" and the start of ".RLE", while "a.jp" gives "A.JP", which occurs nowhere,
    // and "BMP" is too short to have a tail.
    const Case cases[] = {{"A.bmp", true},   {"b.Jpeg", true},  {"flag.png", true}, {"c.txt", false},
                          {"X.P.RL", true},  {"mine.gif", true}, {"pic.jpg", true},  {"a.jp", false},
                          {"BMP", false},    {"note.emf", true}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(FlagPage::IsPictureName(c.name), c.picture) << c.name;
}

// The chooser's filter as caption and pattern pairs; which captions would
// show a file, matching its name as the file chooser does (case-sensitive).
std::vector<std::string> FlagFilterCaptionsShowing(const std::string& filter, const std::string& name) {
    std::vector<std::string> parts;
    // Splits at the bars. The last part has no bar after it and is added before the loop ends, so
    // even parts are captions and odd ones their patterns.
    for (std::size_t at = 0;;) {
        const std::size_t bar = filter.find('|', at);
        parts.push_back(filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    std::vector<std::string> showing;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& patterns = parts[i + 1];
        for (std::size_t at = 0; at <= patterns.size();) {
            // Without a further semicolon, find gives npos and the minimum turns it into the end
            // of the text. The last pattern is thus taken whole, and the next start lies past the
            // end, which stops the loop.
            const std::size_t semi = std::min(patterns.find(';', at), patterns.size());
            const std::string pattern = patterns.substr(at, semi - at);
            const std::string tail = pattern.substr(1);  // "*.BMP" -> ".BMP", "*" -> ""
            if (!pattern.empty() && pattern[0] == '*' && name.size() >= tail.size() &&
                name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
                showing.push_back(parts[i]);
                // A caption is reported once, even if several of its patterns fit the name.
                break;
            }
            at = semi + 1;
        }
    }
    return showing;
}

TEST(FlagPageNames, TheImportChooserShowsEachPictureInEitherCase) {
    const std::string filter = FlagPage::ImportFilter();
    ASSERT_EQ(filter.rfind("All Graphics Formats |", 0), 0u) << filter;
    struct Case {
        const char* name;
        std::vector<std::string> showing;  // in the filter's order
    };
    const std::string all = "All Graphics Formats ", files = "All Files (*.*)";
    const std::string bitmap = "Bitmap Files (*.BMP;*.RLE;*.DIB)", gif = "Graphics Interchange Format (*.GIF)",
                      jpeg = "Joint Picture Experts Group (*.JPG;*.JPEG)", meta = "Windows Metafile (*.WMF;*.EMF)",
                      png = "PNG Pictures (*.PNG)";
    // The names mix upper and lower case on purpose: a pattern list lacking one of the two forms
    // would lose a caption here. Files that are no pictures may appear only under the last filter.
    const Case cases[] = {
        {"FLAG.BMP", {all, bitmap, files}},  {"flag.rle", {all, bitmap, files}}, {"flag.dib", {all, bitmap, files}},
        {"mine.gif", {all, gif, files}},     {"photo.JPEG", {all, jpeg, files}}, {"photo.jpg", {all, jpeg, files}},
        {"note.emf", {all, meta, files}},    {"note.WMF", {all, meta, files}},   {"logo.png", {all, png, files}},
        {"readme.txt", {files}},             {"Makefile", {files}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlagFilterCaptionsShowing(filter, c.name), c.showing) << c.name << " in " << filter;
        // What the chooser's first filter shows is what the list takes.
        EXPECT_EQ(!c.showing.empty() && c.showing.front() == all, FlagPage::IsPictureName(c.name)) << c.name;
    }
}

TEST_F(FlagPageTest, TheListHoldsThePicturesOfTheFlagsFolder) {
    const fs::path flags = ToolStamp::FlagsFolder();
    FlagPageWrite(flags / "A.bmp");
    FlagPageWrite(flags / "b.Jpeg");
    FlagPageWrite(flags / "c.txt");
    // A folder with a picture's name: it passes the name test, so only the check for a regular
    // file keeps it out of the list.
    fs::create_directories(flags / "d.gif");
    page_.Reload();
    ASSERT_EQ(page_.Entries().size(), 2u);
    EXPECT_EQ(page_.Entries()[0].filename(), "A.bmp");
    EXPECT_EQ(page_.Entries()[1].filename(), "b.Jpeg");
    EXPECT_EQ(page_.Selection(), -1) << "nothing selected right after a reload";
    // Removes the folder itself, not just its files, to reach the case where the directory cannot
    // be opened.
    fs::remove_all(flags);
    page_.Reload();
    EXPECT_TRUE(page_.Entries().empty()) << "a missing folder lists nothing";
}

// A picture is copied into the flags folder under its own plain name,
// replacing one of that name; a path with folders never leads elsewhere.
TEST_F(FlagPageTest, ImportingCopiesUnderThePlainName) {
    const fs::path flags = ToolStamp::FlagsFolder();
    const fs::path outside = home_.Path() / "elsewhere";
    // The two files share a name but differ in content, so reading the text back shows which of
    // them survived.
    FlagPageWrite(outside / "logo.gif", "30 30");
    FlagPageWrite(flags / "logo.gif", "10 10");
    EXPECT_TRUE(page_.ImportPicture(outside / "logo.gif"));
    std::ifstream in(flags / "logo.gif");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "30 30") << "the older picture of that name is replaced";
    ASSERT_EQ(page_.Entries().size(), 1u);

    struct Case {
        const char* name;
        fs::path source;
        fs::path expected;  ///< empty: refused
    };
    FlagPageWrite(outside / "sub" / "deep.png");
    // "sub/.." has ".." as its last part, which names no file and is refused before anything is
    // copied. The missing file gets as far as the copy and fails there, with the same empty
    // result.
    const Case cases[] = {{"a file in a sub-folder", outside / "sub" / "deep.png", flags / "deep.png"},
                          {"a folder's path", outside / "sub" / "..", fs::path()},
                          {"a missing file", outside / "none.png", fs::path()},
                          {"an empty path", fs::path(), fs::path()}};
    for (const Case& c : cases) EXPECT_EQ(FlagPage::Import(c.source, flags), c.expected) << c.name;
}

// Deleting an entry asks first (warning, Yes and No); Yes deletes its file
// and fills the list again with nothing selected, No keeps it; an index
// that names no entry asks nothing.
TEST_F(FlagPageTest, DeletingAnEntryAsksThenRemovesItsFile) {
    const fs::path flags = ToolStamp::FlagsFolder();
    FlagPageWrite(flags / "a.png");
    FlagPageWrite(flags / "b.png");
    FlagPageWrite(flags / "c.png");
    struct Case {
        const char* name;
        int index;
        int answer;  ///< 0: no question expected
        bool deleted;
        std::vector<std::string> left;
    };
    // The cases run in order on one folder, so each starts with what the previous one left. After
    // "b.png" is deleted, index 1 names "c.png", and after that it lies past the end.
    const Case cases[] = {
        {"No keeps the file", 1, orva::platform::kIdNo, false, {"a.png", "b.png", "c.png"}},
        {"Yes deletes it", 1, orva::platform::kIdYes, true, {"a.png", "c.png"}},
        {"the last entry", 1, orva::platform::kIdYes, true, {"a.png"}},
        {"past the end: nothing asked", 1, 0, false, {"a.png"}},
        {"no entry: nothing asked", -1, 0, false, {"a.png"}},
    };
    // Click does nothing without a selected stamp, and the loop below needs it to make a
    // selection.
    Stamp(chart_, true);
    page_.Reload();
    for (const Case& c : cases) {
        orva::test::FakePrompter prompter;
        // An answer is queued only where a question is expected. The prompter is new for each
        // case, so its record of questions starts empty.
        if (c.answer != 0) prompter.Then(c.answer);
        page_.Click(0);  // an earlier selection goes with the refill
        EXPECT_EQ(page_.DeleteEntry(c.index), c.deleted) << c.name;
        const auto asked = prompter.Asked();
        ASSERT_EQ(asked.size(), c.answer != 0 ? 1u : 0u) << c.name;
        if (!asked.empty()) {
            EXPECT_EQ(asked[0].text, FlagPage::kDeleteQuestion) << c.name;
            EXPECT_EQ(asked[0].caption, L"Deleting File") << c.name;
            EXPECT_EQ(asked[0].type, orva::platform::kMbYesNo | orva::platform::kMbIconWarning) << c.name;
        }
        std::vector<std::string> listed;
        for (const fs::path& entry : page_.Entries()) listed.push_back(entry.filename().string());
        EXPECT_EQ(listed, c.left) << c.name;
        // The folder is read again, independently of the page, to show that the list and the disk
        // agree.
        std::vector<std::string> onDisk;
        for (const fs::path& file : FlagPage::PictureFiles(flags)) onDisk.push_back(file.filename().string());
        EXPECT_EQ(onDisk, c.left) << c.name;
        // Checked only after a deletion, since a refusal or a bad index leaves the entry clicked
        // above selected.
        if (c.deleted) EXPECT_EQ(page_.Selection(), -1) << c.name;
    }
    // Fixes the exact wording, spelling and line breaks included, so that an edit of the text does
    // not pass unnoticed.
    EXPECT_EQ(FlagPage::kDeleteQuestion,
              L"Warning! This will delete this flag file form the directory.\nDo you wish to continue?\n");
}

// Only a file directly inside the flags folder may be deleted: not the folder,
// a sub-folder's file, a path leading out with "..", nor a missing file; a
// link in the folder is its file (removing it leaves what it points to).
TEST_F(FlagPageTest, OnlyFilesOfTheFlagsFolderAreDeleted) {
    const fs::path flags = ToolStamp::FlagsFolder();
    const fs::path outside = home_.Path() / "outside.png";
    FlagPageWrite(flags / "in.png");
    FlagPageWrite(flags / "sub" / "deep.png");
    FlagPageWrite(outside);
    fs::create_symlink(outside, flags / "link.png");
    // A link to a folder above the flags folder. The path "up/outside.png" names an existing file,
    // and only resolving its folder part shows that it lies elsewhere.
    fs::create_directory_symlink(home_.Path(), flags / "up");
    struct Case {
        const char* name;
        fs::path file;
        bool inside;
    };
    const Case cases[] = {
        {"a file of the folder", flags / "in.png", true},
        {"written with a dot folder", flags / "." / "in.png", true},
        {"a link in the folder", flags / "link.png", true},
        {"a sub-folder's file", flags / "sub" / "deep.png", false},
        {"out through ..", flags / ".." / "outside.png", false},
        {"out through a linked folder", flags / "up" / "outside.png", false},
        {"the folder itself", flags, false},
        {"a sub-folder", flags / "sub", false},
        {"a missing file", flags / "none.png", false},
        {"an empty path", fs::path(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(FlagPage::IsFileInFolder(c.file, flags), c.inside) << c.name;

    // Deleting the link's entry removes the link, not the picture it leads to.
    page_.Reload();
    // The link's place in the list depends on the other names, so it is looked up instead of
    // assumed.
    int link = -1;
    for (std::size_t i = 0; i < page_.Entries().size(); ++i)
        if (page_.Entries()[i].filename() == "link.png") link = static_cast<int>(i);
    ASSERT_GE(link, 0);
    orva::test::FakePrompter prompter;
    prompter.Then(orva::platform::kIdYes);
    EXPECT_TRUE(page_.DeleteEntry(link));
    // Asks about the link itself. A plain exists would follow it and would also report false for a
    // link that is still there but leads nowhere.
    EXPECT_FALSE(fs::exists(fs::symlink_status(flags / "link.png")));
    EXPECT_TRUE(fs::exists(outside));

    // A file gone before the answer: nothing deleted, the list shows the folder as it is.
    page_.Reload();
    // Removed behind the page's back, so entry 0 still names it when the question is answered. The
    // link went earlier and what is left are folders, so the refilled list is empty.
    fs::remove(flags / "in.png");
    prompter.Then(orva::platform::kIdYes);
    EXPECT_FALSE(page_.DeleteEntry(0));
    EXPECT_TRUE(page_.Entries().empty());
}

TEST(FlagPageThumbnails, APictureFitsItsSquareCentred) {
    struct Case {
        const char* name;
        int width, height, side;
        orva::platform::Rect expected;
    };
    // Two cases traced: 10 by 40 gives a width of (10 * 32 + 20) / 40 = 8 and a left edge of (32 -
    // 8) / 2 = 12. For 1000 by 1 the height rounds to 0 and is raised to 1; of the 31 free rows,
    // 15 go above and 16 below, so an odd remainder falls to the bottom or right.
    const Case cases[] = {
        {"a square fills it", 24, 24, 32, {0, 0, 32, 32}},
        {"a wide picture, centred on its height", 64, 32, 32, {0, 8, 32, 24}},
        {"a tall picture, centred on its width", 10, 40, 32, {12, 0, 20, 32}},
        {"a small picture is enlarged", 4, 2, 32, {0, 8, 32, 24}},
        {"a line of pixels keeps one row", 1000, 1, 32, {0, 15, 32, 16}},
        {"odd room left and right", 30, 32, 32, {1, 0, 31, 32}},
        {"no picture", 0, 10, 32, {}},
        {"no square", 10, 10, 0, {}},
    };
    for (const Case& c : cases) {
        const orva::platform::Rect r = FlagPage::ThumbnailRect(c.width, c.height, c.side);
        // The four edges are compared as one tuple, and the message prints them all, so a failure
        // shows the whole rectangle.
        EXPECT_EQ(std::tie(r.left, r.top, r.right, r.bottom),
                  std::tie(c.expected.left, c.expected.top, c.expected.right, c.expected.bottom))
            << c.name << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST_F(FlagPageTest, AClickGivesTheStampItsPictureAndTheButtonsKeepThePath) {
    const fs::path flags = ToolStamp::FlagsFolder();
    FlagPageWrite(flags / "one.png", "40 20");
    FlagPageWrite(flags / "two.png", "20 40");
    ToolStamp* stamp = Stamp(chart_, true);
    page_.Reload();
    // Entries are sorted by name, so index 1 is "two.png".
    page_.Click(1);
    EXPECT_EQ(stamp->GetPicturePath(), flags / "two.png");
    EXPECT_TRUE(stamp->IsPictureFromFile());
    EXPECT_EQ(services_.Calls(), "hint 4096");
    // The reload drops the selection made by the click, so the index found afterwards can only
    // come from the stamp's own path.
    page_.Reload();
    page_.LoadControls();
    EXPECT_EQ(page_.Selection(), 1) << "the entry of the stamp's picture";

    // "Save As My Default" stores the selected entry's whole path; "My Defaults" brings it back.
    page_.OnSaveAsMyDefault();
    std::wstring stored;
    orva::settings::GetProgValString(orva::settings::setting::TOOL_PATH, stored);
    EXPECT_EQ(stored, orva::platform::Utf8ToWide((flags / "two.png").string()));
    // Moves the stamp to "one.png" first; otherwise the defaults would bring back a picture it
    // already had.
    page_.Click(0);
    page_.OnMyDefaults();
    EXPECT_EQ(stamp->GetPicturePath(), flags / "two.png");

    // A long path is stored whole.
    const fs::path deep = flags / std::string(150, 'x') / "long.png";
    orva::settings::SetProgValString(orva::settings::setting::TOOL_PATH, orva::platform::Utf8ToWide(deep.string()));
    std::wstring back;
    orva::settings::GetProgValString(orva::settings::setting::TOOL_PATH, back);
    EXPECT_EQ(back, orva::platform::Utf8ToWide(deep.string()));

    // "Apply To All Charts": every other stamp takes the picture and the look, not the last words.
    ToolStamp* far = Stamp(other_, false);
    // Gives the receiver values of its own in two of the fields that the copy has to leave alone,
    // so they can be told apart from the source's.
    orva::settings::ToolStyle kept = far->GetStyle();
    kept.optional[2] = 7;
    kept.finalWord = 1;
    far->SetStyle(kept);
    page_.OnApplyToAllCharts();
    EXPECT_EQ(far->GetPicturePath(), stamp->GetPicturePath());
    EXPECT_EQ(far->GetStyle().foreground, stamp->GetStyle().foreground);
    EXPECT_EQ(far->GetStyle().optional[2], 7);
    EXPECT_EQ(far->GetStyle().finalWord, 1);
}

TEST_F(FlagPageTest, WithoutAStampNothingHappens) {
    const fs::path flags = ToolStamp::FlagsFolder();
    FlagPageWrite(flags / "one.png");
    // The chart does have a stamp, but it is not selected, so the page finds no target.
    ToolStamp* unselected = Stamp(chart_, false);
    const fs::path before = unselected->GetPicturePath();
    // Fills the list so that the click names a real entry; what stops it is the absent target, not
    // a bad index.
    page_.Reload();
    page_.Click(0);
    page_.OnQvnDefaults();
    page_.OnMyDefaults();
    page_.OnApplyToAllCharts();
    EXPECT_EQ(unselected->GetPicturePath(), before);
    // Not even a redraw hint may be sent, as each action has to return before it reaches the
    // services.
    EXPECT_EQ(services_.Calls(), "");
}

}  // namespace
}  // namespace orva::prefs
