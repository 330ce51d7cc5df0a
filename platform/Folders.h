#pragma once
// The user's folders (XDG base directories), the running executable, private
// per-user folders and the administrator check.
#include <filesystem>
#include <string>
#include <vector>

namespace orva::platform {

/// The user's home folder ($HOME, else the password database); empty if unknown.
std::filesystem::path HomeFolder();

/// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::filesystem::path XdgDataHome();
/// $XDG_CONFIG_HOME when absolute, else ~/.config.
std::filesystem::path XdgConfigHome();
/// $XDG_STATE_HOME when absolute, else ~/.local/state.
std::filesystem::path XdgStateHome();
/// $XDG_CACHE_HOME when absolute, else ~/.cache.
std::filesystem::path XdgCacheHome();

/// The user's documents folder: XDG_DOCUMENTS_DIR (environment, then
/// user-dirs.dirs in the config folder), else ~/Documents when it exists, else home.
std::filesystem::path DocumentsFolder();

/// Full path of the running executable (/proc/self/exe); empty when unknown.
std::filesystem::path ExecutablePath();

/// Makes `folder` a private folder of the user: creates it (and missing
/// parents, the new ones with mode 0700), refuses a symbolic link or a folder
/// of another owner, and narrows a wider mode to 0700. On failure returns false
/// and sets `error` when given.
bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string* error = nullptr);

/// True when the process runs as root or the user belongs to the "sudo",
/// "wheel" or "admin" group; false when the check itself fails.
bool IsUserAdmin();

/// The rule behind IsUserAdmin: user id 0, or one of the groups named "sudo",
/// "wheel" or "admin".
bool IsAdminAccount(unsigned effectiveUserId, const std::vector<std::string>& groupNames);

}  // namespace orva::platform
