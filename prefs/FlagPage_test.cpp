#include "prefs/FlagPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "chart/OrvaChart.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "prefs/PageTesting.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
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
    FlagPageHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", dir_.Path().c_str(), 1);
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

void FlagPageWrite(const fs::path& path, const std::string& text = "20 10") {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class FlagPageTest : public ::testing::Test {
protected:
    void SetUp() override { services_.charts = {&chart_, &other_}; }
    ToolStamp* Stamp(orva::chart::OrvaChart& chart, bool selected) {
        auto* stamp = static_cast<ToolStamp*>(chart.AddTool(orva::tools::MakeTool(&chart, 20)));
        stamp->SetSelected(selected);
        return stamp;
    }
    FlagPageHome home_;
    orva::platform::ScopedMemoryRegistry registry_;
    orva::chart::OrvaChart chart_;
    orva::chart::OrvaChart other_;
    test::RecordingPageServices services_;
    FlagPage page_{services_};
};

TEST(FlagPageNames, APictureIsNamedByItsLastFourCharacters) {
    struct Case {
        const char* name;
        bool picture;
    };
    const Case cases[] = {{"A.bmp", true},   {"b.Jpeg", true},  {"flag.png", true}, {"c.txt", false},
                          {"X.P.RL", true},  {"mine.gif", true}, {"pic.jpg", true},  {"a.jp", false},
                          {"BMP", false},    {"note.emf", true}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(FlagPage::IsPictureName(c.name), c.picture) << c.name;
}

TEST_F(FlagPageTest, TheListHoldsThePicturesOfTheFlagsFolder) {
    const fs::path flags = ToolStamp::FlagsFolder();
    FlagPageWrite(flags / "A.bmp");
    FlagPageWrite(flags / "b.Jpeg");
    FlagPageWrite(flags / "c.txt");
    fs::create_directories(flags / "d.gif");
    page_.Reload();
    ASSERT_EQ(page_.Entries().size(), 2u);
    EXPECT_EQ(page_.Entries()[0].filename(), "A.bmp");
    EXPECT_EQ(page_.Entries()[1].filename(), "b.Jpeg");
    EXPECT_EQ(page_.Selection(), -1) << "nothing selected right after a reload";
    fs::remove_all(flags);
    page_.Reload();
    EXPECT_TRUE(page_.Entries().empty()) << "a missing folder lists nothing";
}

// A picture is copied into the flags folder under its own plain name,
// replacing one of that name; a path with folders never leads elsewhere.
TEST_F(FlagPageTest, ImportingCopiesUnderThePlainName) {
    const fs::path flags = ToolStamp::FlagsFolder();
    const fs::path outside = home_.Path() / "elsewhere";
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
    const Case cases[] = {{"a file in a sub-folder", outside / "sub" / "deep.png", flags / "deep.png"},
                          {"a folder's path", outside / "sub" / "..", fs::path()},
                          {"a missing file", outside / "none.png", fs::path()},
                          {"an empty path", fs::path(), fs::path()}};
    for (const Case& c : cases) EXPECT_EQ(FlagPage::Import(c.source, flags), c.expected) << c.name;
}

TEST_F(FlagPageTest, AClickGivesTheStampItsPictureAndTheButtonsKeepThePath) {
    const fs::path flags = ToolStamp::FlagsFolder();
    FlagPageWrite(flags / "one.png", "40 20");
    FlagPageWrite(flags / "two.png", "20 40");
    ToolStamp* stamp = Stamp(chart_, true);
    page_.Reload();
    page_.Click(1);
    EXPECT_EQ(stamp->GetPicturePath(), flags / "two.png");
    EXPECT_TRUE(stamp->IsPictureFromFile());
    EXPECT_EQ(services_.Calls(), "hint 4096");
    page_.Reload();
    page_.LoadControls();
    EXPECT_EQ(page_.Selection(), 1) << "the entry of the stamp's picture";

    // "Save As My Default" stores the selected entry's whole path; "My Defaults" brings it back.
    page_.OnSaveAsMyDefault();
    std::wstring stored;
    orva::settings::GetProgValString(orva::settings::setting::TOOL_PATH, stored);
    EXPECT_EQ(stored, orva::platform::Utf8ToWide((flags / "two.png").string()));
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
    ToolStamp* unselected = Stamp(chart_, false);
    const fs::path before = unselected->GetPicturePath();
    page_.Reload();
    page_.Click(0);
    page_.OnQvnDefaults();
    page_.OnMyDefaults();
    page_.OnApplyToAllCharts();
    EXPECT_EQ(unselected->GetPicturePath(), before);
    EXPECT_EQ(services_.Calls(), "");
}

}  // namespace
}  // namespace orva::prefs
