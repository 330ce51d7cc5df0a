/*
 * Shows a picture in a rectangle on the chart, taken from a file or, when there is no such file,
 * from a small flag built in memory. The path comes from the user's setting or from a name in a
 * book's text, and LoadPicture turns it into the picture, the source flag and the default size, so
 * it has to run after the path changes. Draw then stretches a file's picture to the corners or
 * shows the flag at its natural size. Records of the oldest layout give a size in pixels, which
 * Recalc later converts into the second corner.
 */
#include "tools/ToolStamp.h"

#include <algorithm>
#include <system_error>

#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "settings/SettingIds.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace fs = std::filesystem;
namespace setting = orva::settings::setting;

namespace {

// One loader serves all stamps. It is created on first use, so it can be installed during start-up
// whatever the order of static objects, and it stays empty until then.
ToolStamp::PictureLoader& InstalledLoader() {
    static ToolStamp::PictureLoader loader;
    return loader;
}

orva::platform::RgbaImage MakeFlag() {
    // A pole on the left and a red banner with a white stripe, on a clear ground.
    orva::platform::RgbaImage image;
    image.width = 14;
    image.height = 16;
    // Zero bytes make each pixel transparent; put sets the fourth byte to 255 and so makes its
    // pixel opaque.
    image.pixels.assign(14 * 16 * 4, 0);
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // Rows follow each other with four bytes a pixel: x = 3, y = 1 starts at byte (14 + 3) * 4
        // = 68. There is no range check, so callers stay within 14 by 16.
        std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * 14 + x) * 4)];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = 255;
    };
    for (int y = 0; y < 16; ++y) put(1, y, 90, 90, 90), put(2, y, 120, 120, 120);
    for (int y = 1; y < 9; ++y)
        for (int x = 3; x < 13; ++x) {
            const bool stripe = y == 4 || y == 5;
            put(x, y, stripe ? 255 : 205, stripe ? 255 : 30, stripe ? 255 : 40);
        }
    return image;
}

/// The user's picture setting ("TOOL_PATH").
fs::path UserToolPath() {
    std::wstring path;
    orva::settings::GetProgValString(setting::TOOL_PATH, path);
    return fs::path(orva::platform::WideToUtf8(path));
}

// The error code form does not throw, so a path that cannot be examined counts as no file.
bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

}  // namespace

ToolStamp::ToolStamp(ToolChart* owner) : ToolRect(owner, tooltype::kStamp) {
    hasForeground_ = 1;
    hasBackground_ = 0;
    picturePath_ = UserToolPath();
    // Must be set before LoadPicture, which scales one side from the other. The built-in flag of
    // 14 by 16 turns 76 by 76 into 66 by 76.
    defaultSize_ = {76, 76};
    LoadPicture();
}

// Affects later loads; a stamp that already holds a picture keeps it until its next LoadPicture.
void ToolStamp::SetPictureLoader(PictureLoader loader) { InstalledLoader() = std::move(loader); }

const orva::platform::RgbaImage& ToolStamp::BuiltInPicture() {
    static const orva::platform::RgbaImage flag = MakeFlag();
    return flag;
}

fs::path ToolStamp::FlagsFolder() {
    const fs::path data = orva::settings::GetAppDataDir(orva::settings::kDataFolder);
    return data.empty() ? fs::path() : data / "Flags";
}

// Accepts a bare file name and gives an empty path for anything else: "flag11.wmf" is looked up in
// the folder, "a/b.wmf" is refused. Whether the file exists is not decided here; LoadPicture falls
// back to the flag when it does not.
fs::path ToolStamp::FlagFileFromBook(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return {};
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '\0') return {};
    if (name.find("..") != std::string::npos) return {};
    const fs::path folder = FlagsFolder();
    if (folder.empty()) return {};
    const fs::path joined = folder / fs::path(name);
    // The result must stay inside the folder (a link in the folder may not lead out).
    std::error_code error;
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error) return {};
    // Links are resolved even if the last part does not exist, and the parent must then be the
    // folder itself, so a subfolder is refused as well.
    const fs::path resolved = fs::weakly_canonical(joined, error);
    if (error || resolved.parent_path() != base) return {};
    // The path is returned unresolved, which keeps the name from the book for writing it out
    // again.
    return joined;
}

bool ToolStamp::ReadPicture(const fs::path& path, orva::platform::RgbaImage& image) {
    image = {};
    if (!IsRegularFile(path)) return false;
    orva::platform::RgbaImage loaded;
    // The order matters: the loader is tested before it is called, and the size is read after it
    // has filled the image. The caller's image stays empty unless all checks pass.
    const bool ok = InstalledLoader() && InstalledLoader()(path, loaded) && loaded.IsValid() &&
                    loaded.width <= kMaxPictureSide && loaded.height <= kMaxPictureSide;
    if (ok) image = std::move(loaded);
    return ok;
}

bool ToolStamp::LoadPicture() {
    if (IsRegularFile(picturePath_)) {
        // A file that cannot be read as a picture shows nothing.
        ReadPicture(picturePath_, picture_);
        // Set even if reading failed, so Draw takes the file branch and skips the invalid picture
        // instead of showing the flag.
        pictureFromFile_ = true;
    } else {
        picture_ = BuiltInPicture();
        pictureFromFile_ = false;
    }
    // A picture that failed to load may have no size; at least 1 avoids a division by zero.
    const int cx = std::max(picture_.width, 1), cy = std::max(picture_.height, 1);
    // The longer side keeps its default and the other follows the proportions: 200 by 100 turns 76
    // by 76 into 76 by 38.
    if (cx > cy)
        defaultSize_.cy = static_cast<int>(static_cast<std::int64_t>(cy) * defaultSize_.cx / cx);
    else
        defaultSize_.cx = static_cast<int>(static_cast<std::int64_t>(cx) * defaultSize_.cy / cy);
    return true;
}

// Chooses a path without loading it, so the picture changes at the next LoadPicture. The user's
// setting wins even if its file is missing.
bool ToolStamp::SetDefaultFlagFile() {
    picturePath_ = UserToolPath();
    if (picturePath_.empty()) {
        const fs::path folder = FlagsFolder();
        if (!folder.empty() && IsRegularFile(folder / "flag11.wmf")) picturePath_ = folder / "flag11.wmf";
    }
    return !picturePath_.empty();
}

void ToolStamp::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const Point a = A(), b = B();
    if (pictureFromFile_) {
        // Stretched to the corners as they stand (corners the other way round turn it over).
        if (picture_.IsValid()) dc.StretchImage(picture_, Rect{a.x, a.y, b.x, b.y});
    } else {
        const orva::platform::Size ppi = dc.PixelsPerInch();
        // The flag is meant for 96 pixels an inch: at 192 it is drawn 28 by 32, so it keeps its
        // physical size in print.
        const int w = picture_.width * std::max(ppi.cx, 1) / 96, h = picture_.height * std::max(ppi.cy, 1) / 96;
        const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        if (picture_.IsValid()) dc.StretchImage(picture_, Rect{left, top, left + w, top + h});
        ComputeHandleRects();
        orva::platform::SurfaceStateGuard frame(dc);
        dc.SelectPen(orva::platform::Pen::Cosmetic(orva::platform::kPenStyleDash, style_.foreground.color));
        dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        // The first corner is repeated at the end because a polyline does not close itself.
        const Point outline[5] = {{b.x, b.y}, {a.x, b.y}, {a.x, a.y}, {b.x, a.y}, {b.x, b.y}};
        dc.Polyline(outline);
    }
    if (IsSelected() && !dc.IsPrinting()) {
        ComputeHandleRects();
        DrawHandles(dc, 8);
    }
}

void ToolStamp::Recalc() {
    if (!sizePending_) return;
    const Point a = A();
    // After an old record this field holds a size in pixels, not a bar. With the first corner at
    // (100, 40) and a size of 76 the second becomes (176, 116). Clearing the flag stops the
    // resulting bar from being taken for a size next time.
    const std::int64_t n = points_[1].bar;
    points_[1] = ScreenToChart(ScreenCoord(static_cast<double>(a.x) + n), ScreenCoord(static_cast<double>(a.y) + n));
    sizePending_ = false;
}

void ToolStamp::Serialize(ToolArchive& archive) {
    // Storing uses the current layout whatever the version; just loading can meet the old one.
    if (archive.IsStoring() || archive.Version() >= 5) {
        ToolRect::Serialize(archive);
        if (!archive.IsStoring()) LoadPicture();
        return;
    }
    // The oldest books: the look field by field and the stamp's size in pixels.
    archive.Transfer(hasBackground_);
    archive.Transfer(hasForeground_);
    archive.Transfer(inPriceChart_);
    SetFlag(toolflag::kShowText, archive.GetByte() != 0);
    std::int32_t background = 0, foreground = 0;
    archive.Transfer(background);
    archive.Transfer(foreground);
    style_.background.color = static_cast<std::uint32_t>(background);
    style_.foreground.color = static_cast<std::uint32_t>(foreground);
    TransferFont(archive, style_.font);
    archive.Transfer(style_.background.width.x);
    archive.Transfer(style_.foreground.width.x);
    archive.Transfer(handlesPlaced_);
    // The count comes from the record, so it is limited to the points the tool has.
    handlesPlaced_ = ClampCount(handlesPlaced_, pointCount_);
    std::int32_t penStyle = 0;
    archive.Transfer(penStyle);
    style_.foreground.style = static_cast<std::uint32_t>(penStyle);
    archive.Transfer(points_[0].bar);
    archive.Transfer(points_[0].price);
    points_[0].position = 50;
    std::int32_t size = 0;
    archive.Transfer(size);
    // Converting pixels needs the chart's scale, so the size waits in the bar field until Recalc
    // runs.
    points_[1] = ChartPoint{size, points_[0].price, 50};
    sizePending_ = true;
    SetSelected(false);
}

std::string ToolStamp::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        // The file name alone: books look their pictures up in the flags folder.
        const std::string path = picturePath_.generic_string();
        // Both slashes are searched, since a backslash is not a separator on each platform and
        // would otherwise stay in the name.
        const std::size_t slash = path.find_last_of("/\\");
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        std::string inner = tooltext::Line("<FLAG_FILE>", orva::settings::EscapeText(name));
        const std::string rect = ToolRect::GetSetText(text, version);
        if (rect != kTagError) inner += rect;
        return tooltext::Wrap("<TOOL_STAMP>", inner);
    }
    int cursor = 0;
    const std::string file = ExtractTagValue(text, "<FLAG_FILE>", cursor);
    // A refused name empties the path and so leads to the built-in flag; a text without the
    // element keeps the current path.
    if (file != kTagError) picturePath_ = FlagFileFromBook(orva::settings::UnescapeText(file));
    // Runs before the rectangle is looked for, so the picture changes even when the text is then
    // refused.
    LoadPicture();
    const std::string rect = ExtractTagValue(text, "<TOOL_RECT>", cursor);
    if (rect == kTagError) return kTagError;
    return ToolRect::GetSetText(rect, version);
}

}  // namespace orva::tools
