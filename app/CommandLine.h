#pragma once
// The program's command line: the maintenance switches, the data-folder
// switch, the splash switch and the book to open. A switch is a whole
// argument, written with "/", "-" or "--" before its name ("/clearcache",
// "--clearcache"); names are case-sensitive. Any other argument beginning with
// "/" is a path, so a book stored under a folder named like a switch opens
// that book. Arguments after "--" are always paths.
#include <string>
#include <string_view>
#include <vector>

namespace orva::app {

/// What the command line asks for.
struct CommandLineOptions {
    bool ignoreCommonAppData = false;  ///< "IGNORE_CSIDL_COMMON_APPDATA": data folder from the installation values
    bool clearCache = false;           ///< "clearcache" or "clearcachesafe": clear the symbol database folder
    bool clearCacheSafe = false;       ///< "clearcachesafe": move it to the trash instead of deleting it
    bool uninstall = false;            ///< "Uninstall": remove the previous executable and the log, then clear
    bool noLogo = false;               ///< "nologo": no splash window
    std::string bookPath;              ///< the first path argument; empty when none
    std::vector<std::string> ignored;  ///< unknown switches and further paths (logged by the caller)

    /// True when a maintenance switch ends the program after its work.
    bool IsMaintenance() const { return clearCache || uninstall; }
};

/// One entry of the switch table.
struct CommandLineSwitch {
    std::string_view name;  ///< without its "/", "-" or "--"
    bool CommandLineOptions::*flag;
    bool CommandLineOptions::*alsoFlag;  ///< a second flag the switch sets, or nullptr
};

/// Every switch the program knows.
const std::vector<CommandLineSwitch>& CommandLineSwitches();

/// The switch named by a whole argument ("/nologo", "-nologo", "--nologo"),
/// or nullptr when the argument is not a known switch.
const CommandLineSwitch* FindCommandLineSwitch(std::string_view argument);

/// Reads the arguments after the program name.
CommandLineOptions ParseCommandLine(const std::vector<std::string>& arguments);

/// The arguments (program name included when given) as one line for the log.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

}  // namespace orva::app
