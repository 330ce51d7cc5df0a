#pragma once
// The program settings store: every numbered setting is one binary value in
// the user profile key of the registry, named by the id's value name; a value
// that was never saved reads as the factory default. The store keeps nothing
// between calls: each call reads or writes the registry once.
#include <cstdint>
#include <string>

#include "settings/SettingDefaults.h"
#include "settings/SettingIds.h"
#include "settings/SettingNames.h"
#include "settings/SettingTypes.h"

namespace orva::settings {

/// The registry key (under the current user) that holds the numbered settings.
inline constexpr const char* kUserProfileKey = "Software\\Velmor Software\\QVN5\\User Profile";

/// Reads the setting into `buffer` (`size` bytes of room). Returns the number
/// of bytes read; when fewer than `size`, one zero byte follows them and the
/// rest of the buffer keeps what it held. When the key or value is missing or
/// the value is longer than `size`, the factory default fills the buffer and
/// 0 is returned.
int GetProgVal(int id, void* buffer, int size);

/// A 32-bit whole-number setting read with GetProgVal (0 when nothing is stored
/// and the factory default has none).
std::int32_t GetProgInt(int id);

/// Writes `size` bytes as the setting's value. 1 on success; -1 when the key
/// cannot be created (silently) or the value cannot be written (logged, and a
/// box captioned "SetProgVal() Error" is shown).
int SetProgVal(int id, const void* data, int size);

/// Deletes the profile key with its subkeys ("Revert to Factory Settings"):
/// every setting reads as its factory default afterwards. True when the key is
/// gone (also when it was not there).
bool DeleteProgSettings();

/// A text setting (UTF-8 in the store, at most 8192 bytes) as wide text;
/// returns what GetProgVal returned.
int GetProgValString(int id, std::wstring& text);
/// The factory default of a text setting (at most 259 bytes); returns 0.
int GetProgDefaultString(int id, std::wstring& text);
/// Writes the text as UTF-8 without a terminating zero; returns SetProgVal's result.
int SetProgValString(int id, const std::wstring& text);

/// A font setting (60-byte stored record); results as GetProgVal / SetProgVal.
int GetProgValLogFont(int id, LogFont& font);
int GetProgDefaultLogFont(int id, LogFont& font);
int SetProgValLogFont(int id, const LogFont& font);

/// A drawing-tool settings block (124 bytes stored); results as above.
int GetProgValToolStyle(int id, ToolStyle& block);
int GetProgDefaultToolStyle(int id, ToolStyle& block);
int SetProgValToolStyle(int id, const ToolStyle& block);

}  // namespace orva::settings
