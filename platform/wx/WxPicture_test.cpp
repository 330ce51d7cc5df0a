#include "platform/wx/WxPicture.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/palette.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"

namespace orva::platform {
namespace {

struct WxPictureColour {
    unsigned char r, g, b;
};
// The four 16 x 16 quarters of the test picture, left to right, top to bottom:
// a decoder that flips rows or columns, or mixes channels, shows another colour.
constexpr WxPictureColour kWxPictureQuarters[4] = {{200, 30, 40}, {20, 180, 60}, {30, 50, 210}, {230, 220, 20}};
constexpr int kWxPictureSide = 32;

wxImage WxPictureQuarters() {
    wxImage picture(kWxPictureSide, kWxPictureSide);
    for (int q = 0; q < 4; ++q) {
        const WxPictureColour& c = kWxPictureQuarters[q];
        picture.SetRGB(wxRect(q % 2 * 16, q / 2 * 16, 16, 16), c.r, c.g, c.b);
    }
    return picture;
}

/// Each format read, written by wx under its short name.
constexpr struct {
    const char* name;
    wxBitmapType type;
} kWxPictureFormats[] = {{"png", wxBITMAP_TYPE_PNG}, {"bmp", wxBITMAP_TYPE_BMP}, {"gif", wxBITMAP_TYPE_GIF},
                         {"jpeg", wxBITMAP_TYPE_JPEG}};

void WxPictureHandlers() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
}

/// The picture written in a format under a name of the test's choosing.
std::filesystem::path WxPictureWrite(const orva::test::TempDir& dir, const std::string& name, wxImage picture,
                                     wxBitmapType type) {
    WxPictureHandlers();
    if (type == wxBITMAP_TYPE_JPEG) picture.SetOption(wxIMAGE_OPTION_QUALITY, 100);
    if (type == wxBITMAP_TYPE_GIF) {  // a GIF is written with the palette of its colours
        unsigned char r[4], g[4], b[4];
        for (int q = 0; q < 4; ++q) {
            r[q] = kWxPictureQuarters[q].r;
            g[q] = kWxPictureQuarters[q].g;
            b[q] = kWxPictureQuarters[q].b;
        }
        picture.SetPalette(wxPalette(4, r, g, b));
    }
    const std::filesystem::path file = dir / name;
    EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(file.string()), type)) << name;
    return file;
}

/// Keeps every message wx logs while it lives.
class WxPictureLogRecorder : public wxLog {
public:
    WxPictureLogRecorder() : previous_(wxLog::SetActiveTarget(this)) {}
    ~WxPictureLogRecorder() override { wxLog::SetActiveTarget(previous_); }
    WxPictureLogRecorder(const WxPictureLogRecorder&) = delete;
    WxPictureLogRecorder& operator=(const WxPictureLogRecorder&) = delete;
    std::vector<std::string> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& text, const wxLogRecordInfo&) override {
        messages.push_back(text.utf8_string());
    }

private:
    wxLog* previous_;
};

TEST(WxPictureTest, EachFormatDecodesToItsPixelsWhateverItsName) {
    const orva::test::TempDir dir;
    wxImage seeThrough = WxPictureQuarters();
    seeThrough.SetMaskColour(30, 50, 210);  // the bottom-left quarter
    const struct {
        const char* name;
        wxImage picture;
        wxBitmapType type;
        int tolerance;       // JPEG is lossy
        int bottomLeftAlpha;
    } cases[] = {
        {"flag.png", WxPictureQuarters(), wxBITMAP_TYPE_PNG, 0, 255},
        {"flag.bmp", WxPictureQuarters(), wxBITMAP_TYPE_BMP, 0, 255},
        {"flag.dib", WxPictureQuarters(), wxBITMAP_TYPE_BMP, 0, 255},
        {"flag.gif", WxPictureQuarters(), wxBITMAP_TYPE_GIF, 0, 255},
        {"flag.jpg", WxPictureQuarters(), wxBITMAP_TYPE_JPEG, 6, 255},
        {"a gif's see-through colour.gif", seeThrough, wxBITMAP_TYPE_GIF, 0, 0},
        {"a png named.gif", WxPictureQuarters(), wxBITMAP_TYPE_PNG, 0, 255},
        {"a bmp named.jpg", WxPictureQuarters(), wxBITMAP_TYPE_BMP, 0, 255},
        {"a jpeg named.bmp", WxPictureQuarters(), wxBITMAP_TYPE_JPEG, 6, 255},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = WxPictureWrite(dir, c.name, c.picture, c.type);
        RgbaImage image;
        ASSERT_TRUE(LoadPictureFile(file, image, 4096)) << c.name;
        ASSERT_TRUE(image.IsValid()) << c.name;
        EXPECT_EQ(image.width, kWxPictureSide) << c.name;
        EXPECT_EQ(image.height, kWxPictureSide) << c.name;
        // Each quarter's corners and centre (a JPEG decoder smooths colour
        // across the quarters' edges, so its corners are taken 3 pixels in).
        const int in = c.tolerance > 0 ? 3 : 0;
        for (int q = 0; q < 4; ++q) {
            for (const auto& [dx, dy] : {std::pair{in, in}, {15 - in, in}, {in, 15 - in}, {15 - in, 15 - in}, {8, 8}}) {
                const int x = q % 2 * 16 + dx, y = q / 2 * 16 + dy;
                const std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
                const WxPictureColour& want = kWxPictureQuarters[q];
                const int alpha = q == 2 ? c.bottomLeftAlpha : 255;
                EXPECT_EQ(px[3], alpha) << c.name << " alpha at " << x << "," << y;
                if (alpha == 0) continue;  // a see-through pixel's colour is the decoder's choice
                EXPECT_LE(std::abs(px[0] - want.r), c.tolerance) << c.name << " red at " << x << "," << y;
                EXPECT_LE(std::abs(px[1] - want.g), c.tolerance) << c.name << " green at " << x << "," << y;
                EXPECT_LE(std::abs(px[2] - want.b), c.tolerance) << c.name << " blue at " << x << "," << y;
            }
        }
    }
}

TEST(WxPictureTest, ARunLengthCodedBmpDecodesToItsPixels) {
    // 4 x 2 pixels, 8-bit run-length coded, two palette colours (stored blue,
    // green, red, 0). The bottom row comes first: a run of 4 reds; then the top
    // row as 4 pixels stored as they are: blue, red, blue, red.
    const std::string palette("\x28\x1e\xc8\0\xd2\x32\x1e\0", 8);
    const std::string runs("\x04\0\0\0\0\x04\x01\0\x01\0\0\x01", 12);
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff),
                           static_cast<char>(v >> 16 & 0xff), static_cast<char>(v >> 24)};
    };
    const std::uint32_t pixelsAt = 14 + 40 + 8;
    const std::string file = "BM" + le32(pixelsAt + 12) + le32(0) + le32(pixelsAt) + le32(40) + le32(4) + le32(2) +
                             std::string("\x01\0\x08\0", 4) + le32(1) + le32(12) + le32(0) + le32(0) + le32(2) +
                             le32(0) + palette + runs;
    const orva::test::TempDir dir;
    RgbaImage image;
    ASSERT_TRUE(LoadPictureFile(dir.Write("flag.rle", file), image, 4096));
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 2);
    const WxPictureColour red = kWxPictureQuarters[0], blue = kWxPictureQuarters[2];
    const WxPictureColour want[2][4] = {{blue, red, blue, red}, {red, red, red, red}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * 4 + x) * 4];
            EXPECT_EQ(px[0], want[y][x].r) << "red at " << x << "," << y;
            EXPECT_EQ(px[1], want[y][x].g) << "green at " << x << "," << y;
            EXPECT_EQ(px[2], want[y][x].b) << "blue at " << x << "," << y;
            EXPECT_EQ(px[3], 255) << "alpha at " << x << "," << y;
        }
    }
}

TEST(WxPictureTest, ASideBeyondTheLimitInTheHeaderIsRefused) {
    const orva::test::TempDir dir;
    for (const auto& f : kWxPictureFormats) {
        const std::filesystem::path file = WxPictureWrite(dir, f.name, WxPictureQuarters(), f.type);
        RgbaImage image;
        EXPECT_TRUE(LoadPictureFile(file, image, kWxPictureSide)) << f.name << " at the limit";
        EXPECT_FALSE(LoadPictureFile(file, image, kWxPictureSide - 1)) << f.name << " one pixel over the limit";
    }

    // Small files whose headers ask for huge pictures: decoded, each would take
    // hundreds of megabytes (or decode to grey from too little data).
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
    png += std::string(4, '\0') + std::string("\0\0\0\0IEND", 8) + std::string(4, '\0');
    // An 8-bit run-length coded BMP of 20000 x 20000 pixels holding only its end.
    std::string bmp = std::string("BM") + std::string(8, '\0') + std::string("\x36\x04\0\0\x28\0\0\0", 8) +
                      std::string("\x20\x4e\0\0\x20\x4e\0\0\x01\0\x08\0\x01\0\0\0", 16) + std::string(20, '\0') +
                      std::string(1024, '\0') + std::string("\0\x01", 2);
    // A GIF screen of 5000 x 5000 around a 1 x 1 frame.
    const std::string gif = std::string("GIF89a\x88\x13\x88\x13\x80\0\0", 13) + std::string("\0\0\0\xff\xff\xff", 6) +
                            std::string("\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 17);
    // A whole JPEG whose frame header is made to say 5000 x 5000.
    std::string jpeg = orva::test::ReadFileBytes(dir / "jpeg");
    const std::size_t frame = jpeg.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    jpeg.replace(frame + 5, 4, "\x13\x88\x13\x88");
    const struct {
        const char* name;
        std::string bytes;
    } huge[] = {{"png of 100000 x 100000", png},
                {"bmp of 20000 x 20000", bmp},
                {"gif screen of 5000 x 5000", gif},
                {"jpeg of 5000 x 5000", jpeg}};
    for (const auto& c : huge) {
        RgbaImage image;
        EXPECT_FALSE(LoadPictureFile(dir.Write(c.name, c.bytes), image, 4096)) << c.name;
    }
}

TEST(WxPictureTest, FilesCutShortOrDamagedAreRefusedWithoutAWord) {
    const orva::test::TempDir dir;
    struct Damaged {
        std::string name;
        std::string bytes;
    };
    std::vector<Damaged> cases;
    for (const auto& f : kWxPictureFormats) {
        const std::string whole = orva::test::ReadFileBytes(WxPictureWrite(dir, f.name, WxPictureQuarters(), f.type));
        ASSERT_GT(whole.size(), 40u) << f.name;
        cases.push_back({std::string(f.name) + " cut in half", whole.substr(0, whole.size() / 2)});
        cases.push_back({std::string(f.name) + " without its last two bytes", whole.substr(0, whole.size() - 2)});
    }
    // A PNG whose pixel data no longer matches its checksum.
    std::string png = orva::test::ReadFileBytes(dir / "png");
    const std::size_t data = png.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    png[data + 6] = static_cast<char>(png[data + 6] ^ 0x5a);
    cases.push_back({"png with a changed byte in its pixel data", png});
    // A JPEG whose frame header says 0 bits a sample.
    std::string jpeg = orva::test::ReadFileBytes(dir / "jpeg");
    const std::size_t frame = jpeg.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    jpeg[frame + 4] = '\0';
    cases.push_back({"jpeg of 0 bits a sample", jpeg});
    // A BMP of 24 bits a pixel said to be run-length coded.
    std::string bmp = orva::test::ReadFileBytes(dir / "bmp");
    bmp[30] = '\x01';
    cases.push_back({"bmp with a coding its pixels lack", bmp});
    // A GIF whose LZW code size says 136 bits: wx's GIF decoder reads past
    // its code tables on it (a crash, not a refusal).
    std::string gif = orva::test::ReadFileBytes(dir / "gif");
    const std::size_t gifImage = gif.find('\x2c', 13 + 3 * 4);  // after the screen and its 4 colours
    ASSERT_NE(gifImage, std::string::npos);
    ASSERT_EQ(gif[gifImage + 10], '\x08');
    gif[gifImage + 10] = '\x88';
    cases.push_back({"gif of code size 136", gif});
    cases.push_back({"text", "not a picture at all"});
    // A run-length coded BMP of 4 x 2 pixels moved 4 rows down, then written
    // to: wx's BMP decoder writes those pixels past its image.
    const std::string moved = "BM" + std::string("\x4a\0\0\0\0\0\0\0\x3e\0\0\0\x28\0\0\0\x04\0\0\0\x02\0\0\0", 24) +
                              std::string("\x01\0\x08\0\x01\0\0\0\x0c\0\0\0", 12) + std::string(8, '\0') +
                              std::string("\x02\0\0\0\0\0\0\0", 8) + std::string("\x28\x1e\xc8\0\xd2\x32\x1e\0", 8) +
                              std::string("\x04\0\0\x02\0\x04\x04\x01\0\0\0\x01", 12);
    cases.push_back({"bmp run-length coded, moved below its last row", moved});
    cases.push_back({"empty", ""});

    // Neither a log window nor a decoder's complaint on the terminal.
    WxPictureLogRecorder log;
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        RgbaImage image;
        EXPECT_FALSE(LoadPictureFile(dir.Write(c.name, c.bytes), image, 4096)) << c.name;
    }
    RgbaImage image;
    EXPECT_FALSE(LoadPictureFile(dir / "missing.png", image, 4096));
    EXPECT_FALSE(LoadPictureFile(dir.Path(), image, 4096)) << "a folder";
    wxLog::FlushActive();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    EXPECT_EQ(printed, "");
}

}  // namespace
}  // namespace orva::platform
