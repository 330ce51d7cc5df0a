/*
 * Maps each switch to its environment variable and reads that variable afresh on every call, so
 * later changes show; unset and empty look the same to callers.
 */
#include "platform/UserSwitch.h"

#include <cstdlib>

namespace orva::platform {

const char* UserSwitchName(UserSwitch which) {
    switch (which) {
    case UserSwitch::InstallFile: return "ORVA_INSTALL_FILE";
    case UserSwitch::DataServiceAddress: return "ORVA_DATA_SERVICE_ADDRESS";
    case UserSwitch::DataServiceKey: return "ORVA_DATA_SERVICE_KEY";
    }
    return "";
}

std::string UserSwitchValue(UserSwitch which) {
    const char* value = std::getenv(UserSwitchName(which));
    return value != nullptr ? value : "";
}

}  // namespace orva::platform
