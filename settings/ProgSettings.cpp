/*
 * Moves numbered settings between callers and the registry as raw bytes, with a factory default
 * taking the place of a read that fails. The text, font and tool-style functions only convert:
 * they turn their type into stored bytes or back and leave the registry work to GetProgVal and
 * SetProgVal. A getter that falls back therefore decodes the default bytes just as it would decode
 * stored ones.
 */
#include "settings/ProgSettings.h"

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <vector>

#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"

namespace orva::settings {

namespace {

using platform::RegRoot;
namespace regerr = platform::regerr;

constexpr int kTextRoom = 8192;
constexpr int kDefaultTextRoom = 260;

}  // namespace

int GetProgVal(int id, void* buffer, int size) {
    platform::Registry& reg = platform::GetRegistry();
    // A negative size has to be caught here, before the cast to unsigned below turns it into a
    // huge room.
    if (size < 0 || !buffer || reg.OpenKey(RegRoot::CurrentUser, kUserProfileKey) != regerr::kSuccess) {
        GetProgDefault(id, buffer, size);
        return 0;
    }
    // Goes into the query as the room available and comes back as the length of the stored value.
    auto room = static_cast<std::uint32_t>(size);
    platform::RegType type{};
    if (reg.QueryValue(RegRoot::CurrentUser, kUserProfileKey, GetProgValNameUtf8(id), &type, buffer, &room) !=
        regerr::kSuccess) {
        GetProgDefault(id, buffer, size);
        return 0;
    }
    // Guarded because a value that fills the buffer has no byte left for the zero. One byte read
    // into room for 4 puts the zero at index 1.
    if (room < static_cast<std::uint32_t>(size)) static_cast<char*>(buffer)[room] = '\0';
    // An empty stored value also returns 0, so 0 alone does not mean the default was used.
    return static_cast<int>(room);
}

std::int32_t GetProgInt(int id) {
    // Starts at zero so that a shorter stored value has zeros in the bytes the read leaves alone.
    std::int32_t value = 0;
    GetProgVal(id, &value, sizeof value);
    return value;
}

int SetProgVal(int id, const void* data, int size) {
    platform::Registry& reg = platform::GetRegistry();
    if (reg.CreateKey(RegRoot::CurrentUser, kUserProfileKey) != regerr::kSuccess) return -1;
    const std::string name = GetProgValNameUtf8(id);
    // A negative size becomes an error code, so it is logged and shown like a failed write.
    long rc = size < 0 ? regerr::kInvalidParameter
                       : reg.SetValue(RegRoot::CurrentUser, kUserProfileKey, name, platform::RegType::Binary,
                                      data, static_cast<std::uint32_t>(size));
    if (rc == regerr::kSuccess) return 1;
    const std::string message = platform::RegistryErrorText(rc);
    platform::Log("SetProgVal(" + std::to_string(id) + ", " + platform::LogAddress(data) + ", " + std::to_string(size) +
                  ") valueName " + name + "; ErrVal " + std::to_string(rc) + ": " + message + "\r\n");
    platform::ShowMessageBox(platform::Utf8ToWide(message), L"SetProgVal() Error", platform::kMbOk);
    return -1;
}

bool DeleteProgSettings() {
    long rc = platform::GetRegistry().DeleteKeyTree(RegRoot::CurrentUser, kUserProfileKey);
    // A missing key counts as success, so a repeated call also returns true.
    return rc == regerr::kSuccess || rc == regerr::kNotFound;
}

int GetProgValString(int id, std::wstring& text) {
    // One byte more than the room, so that a value filling the room stays terminated.
    std::vector<char> buffer(kTextRoom + 1, '\0');
    int rc = GetProgVal(id, buffer.data(), kTextRoom);
    // The text ends at the first zero byte, so it can be shorter than the returned byte count.
    text = platform::Utf8ToWide(std::string(buffer.data(), strnlen(buffer.data(), kTextRoom)));
    return rc;
}

int GetProgDefaultString(int id, std::wstring& text) {
    std::vector<char> buffer(kDefaultTextRoom + 1, '\0');
    int rc = GetProgDefault(id, buffer.data(), kDefaultTextRoom);
    text = platform::Utf8ToWide(std::string(buffer.data(), strnlen(buffer.data(), kDefaultTextRoom)));
    return rc;
}

int SetProgValString(int id, const std::wstring& text) {
    const std::string utf8 = platform::WideToUtf8(text);
    return SetProgVal(id, utf8.data(), static_cast<int>(utf8.size()));
}

int GetProgValLogFont(int id, LogFont& font) {
    StoredFont stored{};
    int rc = GetProgVal(id, stored.data(), kStoredFontSize);
    LogFontAToW(stored, font);
    return rc;
}

int GetProgDefaultLogFont(int id, LogFont& font) {
    StoredFont stored{};
    int rc = GetProgDefault(id, stored.data(), kStoredFontSize);
    LogFontAToW(stored, font);
    return rc;
}

int SetProgValLogFont(int id, const LogFont& font) {
    // Zeroed first, so bytes the conversion does not set are stored as zeros.
    StoredFont stored{};
    LogFontWToA(font, stored);
    return SetProgVal(id, stored.data(), kStoredFontSize);
}

int GetProgValToolStyle(int id, ToolStyle& block) {
    StoredToolStyle stored{};
    int rc = GetProgVal(id, stored.data(), kStoredToolStyleSize);
    ToolStyleFromStored(block, stored);
    return rc;
}

int GetProgDefaultToolStyle(int id, ToolStyle& block) {
    StoredToolStyle stored{};
    int rc = GetProgDefault(id, stored.data(), kStoredToolStyleSize);
    ToolStyleFromStored(block, stored);
    return rc;
}

int SetProgValToolStyle(int id, const ToolStyle& block) {
    StoredToolStyle stored{};
    ToolStyleToStored(stored, block);
    return SetProgVal(id, stored.data(), kStoredToolStyleSize);
}

}  // namespace orva::settings
