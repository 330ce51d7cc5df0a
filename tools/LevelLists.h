#pragma once
// The level lists some tools keep in the program settings (one text per list,
// such as "0.382,0.5,0.618"): read from the factory defaults or the user's
// values, and written back as the user's values.
#include <cstddef>
#include <string>

#include "settings/ProgSettings.h"

namespace orva::tools {

template <std::size_t N>
void LoadLevelLists(const int (&settingIds)[N], std::wstring (&lists)[N], bool factory) {
    for (std::size_t i = 0; i < N; ++i) {
        if (factory)
            orva::settings::GetProgDefaultString(settingIds[i], lists[i]);
        else
            orva::settings::GetProgValString(settingIds[i], lists[i]);
    }
}

template <std::size_t N>
void SaveLevelLists(const int (&settingIds)[N], const std::wstring (&lists)[N]) {
    for (std::size_t i = 0; i < N; ++i) orva::settings::SetProgValString(settingIds[i], lists[i]);
}

}  // namespace orva::tools
