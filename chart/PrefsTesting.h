#pragma once
// Test helpers for the settings records: raw access to the in-memory profile.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "settings/ProgSettings.h"

namespace orva::chart::test {

/// The names of the opening tags of chart text, in order.
inline std::vector<std::string> TagNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t p = text.find('<'); p != std::string::npos; p = text.find('<', p + 1)) {
        if (p + 1 < text.size() && text[p + 1] == '/') continue;
        const std::size_t end = text.find('>', p);
        if (end == std::string::npos) break;
        names.push_back(text.substr(p + 1, end - p - 1));
    }
    return names;
}

/// Tag names of a threshold set in written order ("DMI" gives DMI_DISP_THRESH_0 ...).
inline std::vector<std::string> ThresholdTagNames(const std::string& stem, bool withUnits) {
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        names.push_back(stem + "_DISP_THRESH_" + n);
        names.push_back(stem + "_PEN_THRESH_" + n);
        names.push_back(stem + "_THRESH_" + n);
        if (withUnits) names.push_back(stem + "_PV_THRESH_" + n);
    }
    return names;
}

/// The visibility block as the profile holds it (93 bytes), read raw.
inline constexpr int kShowBlockSize = 93;

/// An in-memory user profile for the duration of a test.
class PrefsStoreTest : public ::testing::Test {
protected:
    /// The stored bytes of a value name, or "<missing>".
    std::string Stored(const std::string& name) {
        orva::platform::RegValue v;
        if (registry_.Get().GetValue(orva::platform::RegRoot::CurrentUser, orva::settings::kUserProfileKey, name,
                                     v) != orva::platform::regerr::kSuccess)
            return "<missing>";
        return v.data;
    }
    void StoreRaw(const std::string& name, const std::string& bytes) {
        ASSERT_EQ(registry_->SetValue(orva::platform::RegRoot::CurrentUser, orva::settings::kUserProfileKey, name,
                                      orva::platform::RegType::Binary, bytes.data(),
                                      static_cast<std::uint32_t>(bytes.size())),
                  orva::platform::regerr::kSuccess);
    }
    std::size_t StoredCount() { return registry_->ValueCount(); }
    /// Stores a visibility block whose byte i is (i % 7) + 2, so that any byte
    /// a save rewrites shows.
    std::string StorePatternedShowBlock() {
        std::string block(kShowBlockSize, '\0');
        for (int i = 0; i < kShowBlockSize; ++i) block[static_cast<std::size_t>(i)] = static_cast<char>(i % 7 + 2);
        StoreRaw("SHOW_INDICATORS", block);
        return block;
    }

    orva::platform::ScopedMemoryRegistry registry_;
};

}  // namespace orva::chart::test
