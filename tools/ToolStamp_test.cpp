/*
 * Checks how the stamp tool chooses its picture, sizes itself to it, draws it and comes back from
 * text and binary books. The shared fixture points the data folder at a temporary one, installs a
 * loader for small text files that act as pictures, and puts 40 bars behind the tool. The drawing
 * tests place a stamp and read back what a recording surface was asked to draw. A draw context has
 * to be set before any check in pixels, since it maps the chart to the screen: x = 5 + 10 * bar
 * and y = 8 * (110 - price).
 */
#include "tools/ToolStamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/RecordingSurface.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/TempDir.h"
#include "tools/ToolArchive.h"
#include "tools/ToolTesting.h"

namespace orva::tools {
namespace {

namespace fs = std::filesystem;
using platform::RecordingSurface;

/// The data folder of the test: XDG_DATA_HOME in a temporary folder.
class StampDataHome {
public:
    StampDataHome() {
        // The value is copied into old_ because setenv may invalidate the pointer that getenv
        // returned. old_ stays empty when the variable was not set at all, which differs from
        // being set to an empty text.
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", dir_.Path().c_str(), 1);
    }
    // The body runs before dir_ is destroyed, so the variable no longer names the temporary folder
    // by then. A variable that was unset at the start is unset again.
    ~StampDataHome() {
        if (old_)
            ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

private:
    orva::test::TempDir dir_;
    std::optional<std::string> old_;
};

/// A picture file: its size is written in the file, the loader reads it back.
void WriteStampPicture(const fs::path& path, int w, int h) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << w << ' ' << h;
}

bool LoadStampPicture(const fs::path& path, platform::RgbaImage& image) {
    std::ifstream in(path);
    int w = 0, h = 0;
    // Text that does not start with two numbers, or a side of zero or less, fails before the image
    // is touched.
    if (!(in >> w >> h) || w <= 0 || h <= 0) return false;
    image.width = w;
    image.height = h;
    // Four bytes a pixel; the cast makes the whole product a size_t. A 200 x 100 picture gets
    // 80000 bytes.
    image.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    return true;
}

class ToolStampTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolStamp::SetPictureLoader(&LoadStampPicture);
        chart_.bars.assign(40, test::FakeBar{50, 51, 49, 50});  // a tick of a quarter
    }
    // The loader is static and would outlast this test, so an empty one is put in its place.
    void TearDown() override { ToolStamp::SetPictureLoader({}); }
    StampDataHome home_;
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
    // The draw context holds a pointer to this value, so it must live as long as a stamp uses that
    // context.
    int origin_ = 5;
};

TEST_F(ToolStampTest, TheBuiltInFlagSetsTheProportionsOfANewStamp) {
    ToolStamp stamp(&chart_);
    EXPECT_FALSE(stamp.IsPictureFromFile());
    EXPECT_EQ(stamp.GetPicture().width, 14);
    EXPECT_EQ(stamp.GetPicture().height, 16);
    // The height stays 76 and the width follows the flag: 76 * 14 / 16 = 66.5, cut to 66.
    EXPECT_EQ(stamp.GetDefaultSize(), (platform::Size{66, 76}));
    // Placed by a click: the corners span 66 x 76 pixels; the flag at its own size, in a dashed frame.
    stamp.SetDrawContext(test::TestContext(&origin_));
    // Without snapping the click stays where it is: pixel (25, 16) is bar 2 at price 108, far from
    // the bars' own prices near 50.
    stamp.SetFlag(toolflag::kSnap, false);
    stamp.DragHandle(25, 16, 0, true);
    stamp.DragHandle(25, 16, 7, true);
    // x = 91 lies between the centres of bars 8 and 9 (85 and 95), so the anchor has to keep the
    // place within a bar as well as the bar number.
    EXPECT_EQ(stamp.ChartToScreen(stamp.GetAnchor(1)), (Point{25 + 66, 16 + 76}));
    stamp.SetSelected(false);
    RecordingSurface dc;
    stamp.Draw(dc);
    const auto images = dc.CallsOf(platform::DrawCall::Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    // The flag keeps its 14 x 16 pixels from the top-left corner: 25 + 14 = 39 and 16 + 16 = 32.
    EXPECT_EQ(images[0]->rect, (Rect{25, 16, 39, 32}));
    const auto frame = dc.CallsOf(platform::DrawCall::Kind::Polyline);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0]->pen.style, platform::kPenStyleDash);
    // The frame follows the corners and not the picture, so it reaches (91, 92).
    EXPECT_EQ(frame[0]->points.front(), (Point{91, 92}));
}

TEST_F(ToolStampTest, APictureFromAFileFitsTheDefaultSizeToItsProportions) {
    struct Case {
        const char* name;
        int w, h;
        platform::Size expected;
    };
    // A new stamp starts at 76 x 76 and loads the user's picture.
    const Case cases[] = {{"wide", 200, 100, {76, 38}}, {"tall", 100, 200, {38, 76}}};
    for (const Case& c : cases) {
        const fs::path file = ToolStamp::FlagsFolder() / "pic.png";
        // The file and the setting must both be in place before the stamp is built, because its
        // constructor loads the picture. Both cases share one path, so the second write replaces
        // the first size.
        WriteStampPicture(file, c.w, c.h);
        settings::SetProgValString(settings::setting::TOOL_PATH, file.wstring());
        ToolStamp stamp(&chart_);
        EXPECT_TRUE(stamp.IsPictureFromFile()) << c.name;
        EXPECT_EQ(stamp.GetDefaultSize(), c.expected) << c.name;
    }
    // Each load starts from what the one before left: after the flag (66 x 76) a wide picture gives 66 x 33.
    settings::SetProgValString(settings::setting::TOOL_PATH, L"");
    ToolStamp stamp(&chart_);
    ASSERT_EQ(stamp.GetDefaultSize(), (platform::Size{66, 76}));
    const fs::path wide = ToolStamp::FlagsFolder() / "wide.png";
    WriteStampPicture(wide, 200, 100);
    // This only stores the path; the picture and the default size change in LoadPicture. The width
    // of 66 is kept and the height becomes 66 * 100 / 200 = 33.
    stamp.SetPicturePath(wide);
    EXPECT_TRUE(stamp.LoadPicture());
    EXPECT_EQ(stamp.GetDefaultSize(), (platform::Size{66, 33}));
    // A file that is no picture shows nothing, and keeps the size.
    const fs::path broken = ToolStamp::FlagsFolder() / "broken.png";
    std::ofstream(broken) << "not a picture";
    stamp.SetPicturePath(broken);
    EXPECT_TRUE(stamp.LoadPicture());
    EXPECT_TRUE(stamp.IsPictureFromFile());
    EXPECT_FALSE(stamp.GetPicture().IsValid());
}

TEST_F(ToolStampTest, ABooksFlagFileIsAPlainNameInTheFlagsFolder) {
    WriteStampPicture(ToolStamp::FlagsFolder() / "mine.png", 40, 20);
    struct Case {
        const char* name;
        std::string file;
        bool fromFile;
    };
    const Case cases[] = {
        {"a picture of the flags folder", "mine.png", true},
        {"a name that is not there", "absent.png", false},
        {"out of the folder", "../../etc/passwd", false},
        {"a wildcard", "*.*", false},
        {"an absolute path", "/etc/passwd", false},
        {"a drive letter", "C:mine.png", false},
        {"a backslash path", "..\\mine.png", false},
        {"a sub-folder", "sub/mine.png", false},
    };
    ToolStamp source(&chart_);
    // The qualified call bypasses the stamp's override and gives the rectangle's text alone, to
    // which each case adds its own <FLAG_FILE> line.
    const std::string rect = source.ToolRect::GetSetText("<GET>", 22);
    for (const Case& c : cases) {
        ToolStamp stamp(&chart_);
        ASSERT_EQ(stamp.GetSetText("<FLAG_FILE>" + c.file + "</FLAG_FILE>\r\n" + rect, 22), "<SUCCESS>") << c.name;
        // A refused name is no error: the text still reads as <SUCCESS> and the stamp shows the
        // flag. Its width of 14 tells it from mine.png, which is 40 wide.
        EXPECT_EQ(stamp.IsPictureFromFile(), c.fromFile) << c.name;
        if (!c.fromFile) EXPECT_EQ(stamp.GetPicture().width, 14) << c.name << ": the built-in flag";
    }
}

TEST_F(ToolStampTest, TheTextFormKeepsTheFileNameAlone) {
    // The test writes no file here; the text form needs only the path.
    const fs::path elsewhere = fs::temp_directory_path() / "orva-stamp-elsewhere" / "flag.png";
    ToolStamp stamp(&chart_);
    stamp.SetPicturePath(elsewhere);
    const std::string written = stamp.GetSetText("<GET>", 22);
    EXPECT_TRUE(written.starts_with("<TOOL_STAMP>\r\n<FLAG_FILE>flag.png</FLAG_FILE>\r\n<TOOL_RECT>\r\n")) << written;
    ToolStamp read(&chart_);
    // GetSetText reads the inside of the wrapper, so the first line and the closing tag are cut
    // off before the text is handed to the second stamp.
    const std::size_t open = written.find("\r\n") + 2;
    ASSERT_EQ(read.GetSetText(written.substr(open, written.rfind("</TOOL_STAMP>") - open), 22), "<SUCCESS>");
    // The text holds no folder, so the name comes back under the flags folder and not under the
    // original one.
    EXPECT_EQ(read.GetPicturePath(), ToolStamp::FlagsFolder() / "flag.png");
}

TEST_F(ToolStampTest, APictureFromAFileStretchesToTheCornersAsTheyStand) {
    const fs::path file = ToolStamp::FlagsFolder() / "wide.png";
    WriteStampPicture(file, 20, 10);
    ToolStamp stamp(&chart_);
    stamp.SetPicturePath(file);
    stamp.LoadPicture();
    stamp.SetDrawContext(test::TestContext(&origin_));
    stamp.SetPoint(10, 100.0f, 50, 0, true);  // (105, 80)
    stamp.SetPoint(4, 104.0f, 50, 1, true);   // (45, 48): above and left
    stamp.SetSelected(false);
    RecordingSurface dc;
    stamp.Draw(dc);
    const auto images = dc.CallsOf(platform::DrawCall::Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    // The corners are passed on in their placing order, unsorted: left 105 is greater than right
    // 45, and top 80 greater than bottom 48.
    EXPECT_EQ(images[0]->rect, (Rect{105, 80, 45, 48}));
    EXPECT_EQ(dc.Count(platform::DrawCall::Kind::Polyline), 0) << "no frame around a picture of the user's";
}

TEST_F(ToolStampTest, TheOldestBooksGiveTheSizeInPixels) {
    // The record is built field by field, so the order and width of each Put call matter. The
    // loading archive below must be given the same version, 4.
    ToolArchive out = ToolArchive::ForStoring(4);
    out.PutInt(0);
    out.PutInt(1);
    out.PutInt(1);
    out.PutByte(1);
    out.PutInt(0x2323);
    out.PutInt(0xE16941);
    const std::vector<std::uint8_t> font(92, 0);  // the wide font record
    out.PutBytes(font);
    out.PutInt(1);
    out.PutInt(2);
    out.PutInt(2);
    out.PutInt(0);
    out.PutInt(10);      // corner 0's bar
    out.PutFloat(100);   // and price
    out.PutInt(40);      // the size
    ToolStamp stamp(&chart_);
    ToolArchive in = ToolArchive::ForLoading(out.Bytes(), 4);
    stamp.Serialize(in);
    // No bytes left over means the whole record was consumed; a field skipped by the reader would
    // show here.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(stamp.GetStyle().foreground.width.x, 2);
    stamp.SetDrawContext(test::TestContext(&origin_));  // the first paint places corner 1
    // The one stored size serves both directions: bar 10 at price 100 is pixel (105, 80), so
    // corner 1 falls on (145, 120).
    EXPECT_EQ(stamp.ChartToScreen(stamp.GetAnchor(1)), (Point{105 + 40, 80 + 40}));
}

}  // namespace
}  // namespace orva::tools
