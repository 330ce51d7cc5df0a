#pragma once

#include <string>

namespace orva::platform {

/// The environment switches a user may give the program (the README lists
/// them). The program reads no other switch of its own from the environment.
enum class UserSwitch {
    InstallFile,         ///< ORVA_INSTALL_FILE: the installation values' file
    DataServiceAddress,  ///< ORVA_DATA_SERVICE_ADDRESS: the data service for this run
    DataServiceKey,      ///< ORVA_DATA_SERVICE_KEY: the account key for this run
};

/// The variable's name, as the README gives it.
const char* UserSwitchName(UserSwitch which);

/// The switch's value; empty when it is unset.
std::string UserSwitchValue(UserSwitch which);

}  // namespace orva::platform
