// Saving the Autopilot results picture: each format the program writes is
// read back with the same size (and, where the format keeps every pixel, the
// same pixels); PSD and unknown extensions are refused with their reasons and
// write nothing; a file that cannot be written says so.
#include "panel/wx/ResultsImageFile.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"

namespace orva::panel {
namespace {

// Red rises to 39 * 6 = 234 and green to 23 * 10 = 230, so neither overflows a byte. Blue flips
// between 0 and 255 at each step, so shifted or swapped pixels would show.
wxImage ResultsImageTestPicture() {
    wxImage image(40, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 6), static_cast<unsigned char>(y * 10),
                         static_cast<unsigned char>((x + y) % 2 ? 255 : 0));
    return image;
}

TEST(ResultsImageFile, EachFormatIsWrittenAndReadBack) {
    orva::test::TempDir dir;
    const wxImage picture = ResultsImageTestPicture();
    struct Case {
        const char* name;
        bool lossless;
    };
    // "b.JPG" and "f.TIFF" also check that the case of the extension does not matter.
    const std::vector<Case> cases{{"a.png", true}, {"b.JPG", false}, {"c.jpeg", false},
                                  {"d.bmp", true}, {"e.tif", true},  {"f.TIFF", true}, {"g.tga", true}};
    for (const Case& c : cases) {
        const std::filesystem::path file = dir.Path() / c.name;
        std::wstring error;
        // The wide text is narrowed character by character, which is enough for a failure message.
        ASSERT_TRUE(SaveResultsImage(picture, file, &error)) << c.name << ": " << std::string(error.begin(), error.end());
        wxImage back;
        // LoadFile recognises the format by content among the registered handlers, and the save
        // just before has seen to the one needed here.
        ASSERT_TRUE(back.LoadFile(wxString(file.wstring()))) << c.name;
        EXPECT_EQ(back.GetWidth(), 40) << c.name;
        EXPECT_EQ(back.GetHeight(), 24) << c.name;
        // JPEG changes pixel values, so for it only the size is compared.
        if (!c.lossless) continue;
        // Counting gives one result for each file instead of up to 960 separate failures.
        int differing = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x)
                differing += back.GetRed(x, y) != picture.GetRed(x, y) || back.GetGreen(x, y) != picture.GetGreen(x, y) ||
                             back.GetBlue(x, y) != picture.GetBlue(x, y);
        EXPECT_EQ(differing, 0) << c.name;
    }
}

TEST(ResultsImageFile, RefusedNamesWriteNothing) {
    orva::test::TempDir dir;
    struct Case {
        const char* name;
        const wchar_t* start;
    };
    // For PSD only the beginning of the message is listed, as the rest suggests other formats.
    const std::vector<Case> cases{{"a.psd", L"Photoshop documents (PSD) cannot be written"},
                                  {"b.gif", L"Unknown file type. Could not write file."},
                                  {"noextension", L"Unknown file type. Could not write file."}};
    for (const Case& c : cases) {
        std::wstring error;
        EXPECT_FALSE(SaveResultsImage(ResultsImageTestPicture(), dir.Path() / c.name, &error)) << c.name;
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / c.name)) << c.name;
    }
    std::wstring error;
    // The name and picture are fine here, so the failure comes from the write itself: the folder
    // "missing" does not exist.
    EXPECT_FALSE(SaveResultsImage(ResultsImageTestPicture(), dir.Path() / "missing" / "x.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace orva::panel
