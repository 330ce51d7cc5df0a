/*
 * Turns the argument list into one options record through a static table whose entries pair a
 * switch name with pointers to the bool members it sets. The parser asks the lookup about each
 * argument first and treats it as a path or an unknown switch only when the lookup finds nothing.
 * The joiner works on the raw arguments and shares nothing with the parser.
 */
#include "app/CommandLine.h"

namespace orva::app {

const std::vector<CommandLineSwitch>& CommandLineSwitches() {
    using O = CommandLineOptions;
    static const std::vector<CommandLineSwitch> table = {
        {"IGNORE_CSIDL_COMMON_APPDATA", &O::ignoreCommonAppData, nullptr},
        {"clearcache", &O::clearCache, nullptr},
        {"clearcachesafe", &O::clearCache, &O::clearCacheSafe},
        {"Uninstall", &O::uninstall, nullptr},
        {"nologo", &O::noLogo, nullptr},
    };
    return table;
}

namespace {

// The name after a switch prefix, or an empty view when the argument has none.
std::string_view SwitchName(std::string_view argument) {
    // The longer prefix is tested first: with "-" first, "--nologo" would give "-nologo", which
    // matches no entry.
    if (argument.starts_with("--")) return argument.substr(2);
    if (argument.starts_with('/') || argument.starts_with('-')) return argument.substr(1);
    return {};
}

}  // namespace

const CommandLineSwitch* FindCommandLineSwitch(std::string_view argument) {
    const std::string_view name = SwitchName(argument);
    // A lone "/" or "-" ends here too; the parser then takes "/" as a path and "-" as ignored.
    if (name.empty()) return nullptr;
    for (const CommandLineSwitch& s : CommandLineSwitches())
        if (s.name == name) return &s;
    return nullptr;
}

CommandLineOptions ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineOptions options;
    bool pathsOnly = false;
    for (const std::string& argument : arguments) {
        if (!pathsOnly) {
            // Only the first "--" is swallowed; a second one is itself taken as a path.
            if (argument == "--") {
                pathsOnly = true;
                continue;
            }
            if (const CommandLineSwitch* s = FindCommandLineSwitch(argument)) {
                options.*(s->flag) = true;
                if (s->alsoFlag) options.*(s->alsoFlag) = true;
                continue;
            }
            // "-x" and "--x" are switches we do not know; "/x" is an absolute path.
            if (argument.starts_with('-')) {
                options.ignored.push_back(argument);
                continue;
            }
        }
        // An empty bookPath means no book yet, so an empty argument must not count as one.
        if (argument.empty()) continue;
        if (options.bookPath.empty())
            options.bookPath = argument;
        else
            options.ignored.push_back(argument);
    }
    return options;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& a : arguments) {
        if (!line.empty()) line += ' ';
        if (a.empty() || a.find_first_of(" \t\"") != std::string::npos) {
            line += '"';
            line += a;
            line += '"';
        } else {
            line += a;
        }
    }
    return line;
}

}  // namespace orva::app
