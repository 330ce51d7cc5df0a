#pragma once
// The maintenance switches: "/clearcache" deletes the symbol database folder
// "VSIDB" of the data folder, "/clearcachesafe" moves it to the user's trash
// instead, and "/Uninstall" first removes the updater's previous executable
// and the log file. Nothing is touched unless the data folder is an absolute
// path; every path is built from folders and names, never by gluing texts.
#include <filesystem>
#include <string>

#include "app/CommandLine.h"

namespace orva::app {

/// Name of the symbol database folder inside the data folder.
inline constexpr const char* kSymbolDatabaseFolder = "VSIDB";
/// Name of the log file inside the data folder.
inline constexpr const char* kLogFileName = "error.log";
/// Suffix the updater gives the executable it replaced.
inline constexpr const char* kPreviousExecutableSuffix = ".old";

/// The folders maintenance works on.
struct MaintenanceFolders {
    std::filesystem::path dataFolder;     ///< the data folder (must be absolute)
    std::filesystem::path installFolder;  ///< the installation folder (may be empty)
    std::filesystem::path trashFolder;    ///< the trash's "files" folder ($XDG_DATA_HOME/Trash/files)
    std::string executableName;           ///< file name of the program's executable
};

/// Runs the maintenance switches of `options` and returns true when the cache
/// folder was cleared. `commandLine` is written to the log.
bool RunMaintenance(const CommandLineOptions& options, const MaintenanceFolders& folders,
                    const std::string& commandLine);

/// Deletes `folder` with its contents, or in safe mode moves it into the trash.
/// False without doing anything when `folder` is not an absolute path to a real
/// folder (a symbolic link is not followed), or when the removal failed.
bool ClearCache(const std::filesystem::path& folder, bool safe, const std::filesystem::path& trashFolder);

/// Moves `path` into the trash whose "files" folder is `trashFiles`, writing
/// the matching ".trashinfo" record so that the desktop can restore it. Both
/// must be absolute; the item keeps its name, or gets ".2", ".3", ... when the
/// trash already holds that name. False (and `error`) when it could not be moved;
/// the item then stays where it was.
bool MoveToTrash(const std::filesystem::path& path, const std::filesystem::path& trashFiles,
                 std::string* error = nullptr);

/// The ".trashinfo" text of an item moved from `original` at `deletionDate`
/// ("YYYY-MM-DDThh:mm:ss"): the path percent-encoded, separators kept.
std::string TrashInfoText(const std::filesystem::path& original, const std::string& deletionDate);

}  // namespace orva::app
