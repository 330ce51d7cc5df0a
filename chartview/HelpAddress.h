#pragma once
// Where a help page opens. The program installs its own manual beside it
// (share/quorvane/manual, one HTML file a page); a user who has a help site
// names its base address in the settings store, and the pages then open
// there. A page is named by its path on the help site ("node/1474").
#include <filesystem>
#include <string>
#include <string_view>

namespace orva::chartview {

/// The settings store's key and value of the help site's base address.
inline constexpr const char* kHelpKey = "Software\\Velmor Software\\QVN5\\Help";
inline constexpr const char* kHelpSiteValue = "Site";
/// The path of the manual's first page.
inline constexpr const char* kManualFirstPage = "node/1457";

/// The help site's base address the user set (https), empty when none.
std::string StoredHelpSite();

/// The folder of the program's own manual: share/quorvane/manual beside
/// the folder of `executable` (empty for an empty path).
std::filesystem::path ManualFolderOf(const std::filesystem::path& executable);

/// The manual's file name of a page path: "node/1474" is "node-1474.html",
/// the first page (and an empty path) "index.html"; a path of anything but
/// letters, digits, "/", "-" and "_" is the first page.
std::string ManualFileOf(std::string_view path);

/// The address a help page opens at: on the help site when one is set,
/// else the file of the program's manual ("file://...").
std::string HelpPageAddress(std::string_view path);

}  // namespace orva::chartview
