#pragma once
// The stamp tool's settings page without its window: the picture files of the
// flags folder, the picture of the selected stamp (or the one being drawn; the
// page has no template), importing a picture into the folder, and the tab's
// four buttons as this page does them (the user's default picture is a path,
// not a style block).
#include <filesystem>
#include <string_view>
#include <vector>

namespace orva::tools {
class ToolStamp;
}

namespace orva::prefs {

class PageServices;

class FlagPage {
public:
    explicit FlagPage(PageServices& services) : services_(services) {}

    /// Whether a file name is a picture's: its last four characters, in
    /// upper case, occur in ".BMP.RLE.DIB.GIF.JPG.JPEG.WMF.EMF.PNG".
    static bool IsPictureName(std::string_view name);
    /// The picture files of a folder (no folders), in name order; none for a missing folder.
    static std::vector<std::filesystem::path> PictureFiles(const std::filesystem::path& folder);
    /// Copies a picture into the folder under its plain file name, replacing
    /// a file of that name; the path written, or empty when the source has no
    /// plain name or the copy failed.
    static std::filesystem::path Import(const std::filesystem::path& source, const std::filesystem::path& folder);

    /// The list filled again from the flags folder (each time the tab shows the page); nothing selected.
    void Reload();
    /// Selects the entry of the target stamp's picture (nothing without a target).
    void LoadControls();
    /// A click on an entry (-1: none): the target stamp shows that picture.
    void Click(int index);
    /// "Import Image...": the picture is copied into the flags folder and the list filled again.
    bool ImportPicture(const std::filesystem::path& source);

    void OnQvnDefaults();
    void OnMyDefaults();
    void OnSaveAsMyDefault();
    void OnApplyToAllCharts();

    const std::vector<std::filesystem::path>& Entries() const { return entries_; }
    int Selection() const { return selection_; }

private:
    orva::tools::ToolStamp* Target() const;

    PageServices& services_;
    std::vector<std::filesystem::path> entries_;
    int selection_ = -1;
    std::filesystem::path flagPath_;  ///< the folder after a reload, else the last picture handled
};

}  // namespace orva::prefs
