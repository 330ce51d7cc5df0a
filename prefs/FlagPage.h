#pragma once
// The stamp tool's settings page without its window: the picture files of the
// flags folder, the picture of the selected stamp (or the one being drawn; the
// page has no template), importing a picture into the folder, and the tab's
// four buttons as this page does them (the user's default picture is a path,
// not a style block), the thumbnails' places and deleting an entry's file.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DrawSurface.h"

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
    /// The file chooser's filter of "Import Image...": all picture formats,
    /// then each family, then all files. Every pattern is given in upper and
    /// lower case, since file names are matched case-sensitively here.
    static std::string ImportFilter();
    /// The picture files of a folder (no folders), in name order; none for a missing folder.
    static std::vector<std::filesystem::path> PictureFiles(const std::filesystem::path& folder);
    /// Copies a picture into the folder under its plain file name, replacing
    /// a file of that name; the path written, or empty when the source has no
    /// plain name or the copy failed.
    static std::filesystem::path Import(const std::filesystem::path& source, const std::filesystem::path& folder);

    /// The question asked before an entry's file is deleted, its caption, and
    /// the item of an entry's menu that asks it.
    static constexpr std::wstring_view kDeleteQuestion =
        L"Warning! This will delete this flag file form the directory.\nDo you wish to continue?\n";
    static constexpr std::wstring_view kDeleteCaption = L"Deleting File";
    static constexpr std::wstring_view kDeleteMenuText = L"Delete";
    /// Whether a path names an existing file (or link) directly inside the
    /// folder: its folder part, with ".." and links resolved, is the folder.
    static bool IsFileInFolder(const std::filesystem::path& file, const std::filesystem::path& folder);
    /// Where a picture of that size sits in a square thumbnail of `side`
    /// pixels: as large as fits with its proportions, centred; empty for no picture.
    static orva::platform::Rect ThumbnailRect(int width, int height, int side);

    /// The list filled again from the flags folder (each time the tab shows the page); nothing selected.
    void Reload();
    /// Selects the entry of the target stamp's picture (nothing without a target).
    void LoadControls();
    /// A click on an entry (-1: none): the target stamp shows that picture.
    void Click(int index);
    /// "Import Image...": the picture is copied into the flags folder and the list filled again.
    bool ImportPicture(const std::filesystem::path& source);

    /// Deletes an entry's file once the user answers Yes to the question,
    /// then fills the list again from the entry's folder (nothing selected).
    /// Only a file inside the flags folder is deleted; nothing is asked for an
    /// index that names no entry. True when the file was deleted.
    bool DeleteEntry(int index);

    void OnQvnDefaults();
    void OnMyDefaults();
    void OnSaveAsMyDefault();
    void OnApplyToAllCharts();

    const std::vector<std::filesystem::path>& Entries() const { return entries_; }
    int Selection() const { return selection_; }

private:
    orva::tools::ToolStamp* Target() const;
    /// The list from a folder; an entry is selected only when its path is `flagPath_`.
    void Fill(const std::filesystem::path& folder);

    PageServices& services_;
    std::vector<std::filesystem::path> entries_;
    int selection_ = -1;
    std::filesystem::path flagPath_;  ///< the folder after a reload, else the last picture handled
};

}  // namespace orva::prefs
