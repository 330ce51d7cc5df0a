/*
 * Keeps the recent-file list in the profile. Nothing is cached: adding and removing load the
 * stored list, change it and write it back, and return the result for the caller to show.
 */
#include "app/RecentFiles.h"

#include <algorithm>

#include "platform/Log.h"
#include "settings/RegistryServices.h"

namespace orva::app {

namespace {

std::string EntryName(int index) { return "File" + std::to_string(index + 1); }

void Store(const std::vector<std::filesystem::path>& files) {
    // Writes all eight entries, blanking those past the end of the list; otherwise removed files
    // would come back at the next load.
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string text = i < static_cast<int>(files.size()) ? files[static_cast<std::size_t>(i)].string() : "";
        if (!settings::WriteProfileText(kRecentFileSection, EntryName(i), text))
            platform::LogLine() << "The recent-file list could not be stored (entry " << EntryName(i) << ")";
    }
}

}  // namespace

std::vector<std::filesystem::path> LoadRecentFiles() {
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string text = settings::GetProfileText(kRecentFileSection, EntryName(i));
        // Of two equal entries the first, and so the newer, stays.
        if (!text.empty() && std::find(files.begin(), files.end(), text) == files.end()) files.emplace_back(text);
    }
    return files;
}

std::vector<std::filesystem::path> AddRecentFile(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> files = LoadRecentFiles();
    if (path.empty()) return files;
    // Resolves "." and ".." in the text without touching the disk, so /a/../b and /b become one
    // entry.
    const std::filesystem::path entry = path.lexically_normal();
    // Removed before the insert, so an old entry moves to the front.
    std::erase(files, entry);
    files.insert(files.begin(), entry);
    if (files.size() > static_cast<std::size_t>(kRecentFileCount)) files.resize(kRecentFileCount);
    Store(files);
    return files;
}

std::vector<std::filesystem::path> RemoveRecentFile(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> files = LoadRecentFiles();
    std::erase(files, path.lexically_normal());
    Store(files);
    return files;
}

// For index 0 and /R&D the label is "&1 /R&&D".
std::string RecentFileLabel(int index, const std::filesystem::path& path) {
    std::string label = "&" + std::to_string(index + 1) + " ";
    for (char c : path.string()) {
        label += c;
        if (c == '&') label += '&';
    }
    return label;
}

}  // namespace orva::app
