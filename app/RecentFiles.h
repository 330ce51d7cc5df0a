#pragma once
// The File menu's list of recently opened and saved books: the newest first,
// each book once, at most eight, kept in the profile's "Recent File List"
// section as the entries "File1" to "File8".
#include <filesystem>
#include <string>
#include <vector>

namespace orva::app {

inline constexpr int kRecentFileCount = 8;
inline constexpr const char* kRecentFileSection = "Recent File List";

/// The stored list, newest first; empty entries are left out.
std::vector<std::filesystem::path> LoadRecentFiles();
/// Puts `path` first (once) and stores the list; returns it.
std::vector<std::filesystem::path> AddRecentFile(const std::filesystem::path& path);
/// Takes `path` out of the list and stores it; returns it.
std::vector<std::filesystem::path> RemoveRecentFile(const std::filesystem::path& path);
/// The menu item's text of the entry at `index` (0 the newest): "&1 " and the
/// path, its "&" doubled so that it shows as written.
std::string RecentFileLabel(int index, const std::filesystem::path& path);

}  // namespace orva::app
