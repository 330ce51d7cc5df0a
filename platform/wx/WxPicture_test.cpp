#include "platform/wx/WxPicture.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <fstream>

#include "testsupport/TempDir.h"

namespace orva::platform {
namespace {

TEST(WxPictureTest, ReadsASmallPngWithItsPixels) {
    const orva::test::TempDir dir;
    wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(3, 2);
    picture.SetRGB(0, 0, 200, 10, 20);
    picture.SetAlpha();
    picture.SetAlpha(0, 0, 128);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8((dir / "flag.png").string()), wxBITMAP_TYPE_PNG));
    RgbaImage image;
    ASSERT_TRUE(LoadPngPicture(dir / "flag.png", image, 4096));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.pixels[0], 200);
    EXPECT_EQ(image.pixels[1], 10);
    EXPECT_EQ(image.pixels[3], 128);
    EXPECT_FALSE(LoadPngPicture(dir / "flag.png", image, 2)) << "wider than the limit";
}

TEST(WxPictureTest, RefusesWhatIsNoSmallPng) {
    const orva::test::TempDir dir;
    // A PNG header asking for 100000 x 100000 pixels: refused before decoding.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
    huge += std::string(64, '\0');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"huge header", huge},
        {"not a PNG", std::string(100, 'x')},
        {"too short", "\x89PNG"},
        {"header only", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29)},
    };
    for (const auto& c : cases) {
        RgbaImage image;
        EXPECT_FALSE(LoadPngPicture(dir.Write(std::string(c.name) + ".png", c.bytes), image, 4096)) << c.name;
    }
    RgbaImage image;
    EXPECT_FALSE(LoadPngPicture(dir / "missing.png", image, 4096));
}

}  // namespace
}  // namespace orva::platform
