#pragma once
// The stamp: a picture (a flag by default) on the chart. A picture from a
// file is stretched between the two corners; the built-in flag is drawn at
// its natural size at the corners' top-left inside a dashed frame.
#include <filesystem>
#include <functional>

#include "tools/ToolRect.h"

namespace orva::tools {

class ToolStamp : public ToolRect {
public:
    explicit ToolStamp(ToolChart* owner = nullptr);

    /// Decodes a picture file; false when it cannot. The window layer
    /// installs it; without one, only the built-in picture shows.
    using PictureLoader = std::function<bool(const std::filesystem::path&, orva::platform::RgbaImage&)>;
    static void SetPictureLoader(PictureLoader loader);
    /// Pictures larger than this on either side are refused.
    static constexpr int kMaxPictureSide = 4096;

    /// Reads a picture file as a stamp shows it: through the installed
    /// loader, no larger than kMaxPictureSide on a side; false for a missing
    /// or unreadable file (`image` is then empty).
    static bool ReadPicture(const std::filesystem::path& path, orva::platform::RgbaImage& image);

    /// The built-in flag: 14 x 16 pixels, drawn for this program.
    static const orva::platform::RgbaImage& BuiltInPicture();
    /// The folder imported pictures live in: "Flags" in the data folder.
    static std::filesystem::path FlagsFolder();
    /// The picture file a book's "<FLAG_FILE>" names: a plain file name
    /// inside the flags folder; empty for anything else (a path, "..", a
    /// drive letter or a wildcard), which then shows the built-in picture.
    static std::filesystem::path FlagFileFromBook(const std::string& name);

    void Draw(DrawSurface& dc) override;
    void Recalc() override;
    void Serialize(ToolArchive& archive) override;
    std::string GetSetText(const std::string& text, int version) override;

    /// Loads the picture of the path, else the built-in one, and fits the
    /// default size to its proportions. False when no picture could be had.
    bool LoadPicture();
    /// The path becomes the user's picture setting, or the flags folder's
    /// default picture when that is empty; true when a path results.
    bool SetDefaultFlagFile();
    void SetPicturePath(const std::filesystem::path& path) { picturePath_ = path; }
    const std::filesystem::path& GetPicturePath() const { return picturePath_; }
    bool IsPictureFromFile() const { return pictureFromFile_; }
    const orva::platform::RgbaImage& GetPicture() const { return picture_; }

private:
    std::filesystem::path picturePath_;
    orva::platform::RgbaImage picture_;
    bool sizePending_ = false;
    bool pictureFromFile_ = false;
};

}  // namespace orva::tools
