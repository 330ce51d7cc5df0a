#pragma once
// Registry and path services: named registry values outside the numbered
// settings, the program's folders, the last folder of a file dialog, number
// formatting for display, and re-exports of the administrator check and the
// message pump. Registry failures are shown in a warning box and logged unless
// the caller asks for quiet reading.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/UiHost.h"

namespace orva::settings {

using platform::RegRoot;

/// The installation key (read only) with "AppDataDir" and "TARGETDIR".
inline constexpr const char* kInstallationKey = "Software\\Velmor Software\\Quorvane 5.0";
/// The program's per-user profile key; sections are its subkeys.
inline constexpr const char* kProfileKey = "Software\\Velmor Software\\QVN5";
/// Folder names appended to the user's base folders.
inline constexpr const char* kMakerFolder = "Velmor Software";
inline constexpr const char* kProductFolder = "Quorvane 5.0";
/// Caption of the registry warning box.
inline constexpr const wchar_t* kRegistryWarningCaption = L"Registry Services";

/// Budget of a value read as text (bytes, the terminator included for text values).
constexpr std::uint32_t kRegistryTextBudget = 2048;

/// "HKEY_CURRENT_USER" and the other root names; "HKEY_UNKNOWN" for anything else.
std::string RegistryRootName(RegRoot root);

/// Reads the default (unnamed) value of a key, at most 129 characters, into
/// `text` (empty when the value cannot be read). Returns the status of
/// opening the key (0 when it exists).
long ReadRegistryDefault(RegRoot root, std::string_view subKey, std::wstring& text);

/// A binary value byte for byte, or a text value up to its terminator (UTF-8);
/// empty when it cannot be read (missing, over 2048 bytes, another type).
std::string GetStringFromRegistry(std::string_view subKey, std::string_view valueName,
                                  RegRoot root = RegRoot::CurrentUser, bool quiet = false);

/// Reads the value's raw bytes into `buffer` (`size` bytes of room). True when
/// read; in quiet mode true in every case, and a missing value leaves the
/// buffer as it was (fill it with the default first).
bool GetStringFromRegistry(std::string_view subKey, std::string_view valueName, void* buffer,
                           std::uint32_t size, bool quiet, RegRoot root = RegRoot::CurrentUser);

/// Creates the key when needed and writes the bytes as a binary value.
bool SetValToRegistry(std::string_view subKey, std::string_view valueName, const void* data,
                      std::uint32_t size, RegRoot root = RegRoot::CurrentUser);
/// The same with the bytes of a text, without a terminating zero.
bool SetValToRegistry(std::string_view subKey, std::string_view valueName, std::string_view text,
                      RegRoot root = RegRoot::CurrentUser);

/// Deletes a value under the current user; true when the key opened and the value was deleted.
bool DeleteRegistryValue(std::string_view subKey, std::string_view valueName);

/// A text entry of a profile section (quiet: empty when absent).
std::string GetProfileText(std::string_view section, std::string_view entry);
/// Writes a text entry of a profile section; false when it could not be written.
bool WriteProfileText(std::string_view section, std::string_view entry, std::string_view text);

/// The folder to open a file dialog in: the entry of the profile section, or,
/// when it is empty and the section is "Last OpenSave", the Documents folder
/// once the main window exists (else empty).
std::filesystem::path GetLastOpenSaveFolder(std::string_view section, std::string_view entry);

/// Set at start-up by "/IGNORE_CSIDL_COMMON_APPDATA": the data folder is then
/// the installation key's "AppDataDir" value.
void SetIgnoreCommonAppData(bool ignore);
bool IgnoreCommonAppData();

/// Folder kinds of GetAppDataDir.
enum AppDataKind : int {
    kRoamingDataFolder = 0,  ///< $XDG_CONFIG_HOME/Velmor Software/Quorvane 5.0 (private, created)
    kRecycleFolder = 1,      ///< the user's trash: $XDG_DATA_HOME/Trash/files
    kDataFolder = 2,         ///< $XDG_DATA_HOME/Velmor Software/Quorvane 5.0 (private, created), or "AppDataDir"
    kLocalDataFolder = 3,    ///< $XDG_STATE_HOME/Velmor Software/Quorvane 5.0 (private, created)
    kDocumentsFolder = 4,    ///< the user's Documents folder
    kTempFolder = 5,         ///< a private per-user temporary folder (0700), with a trailing separator
    kInstallFolder = 6,      ///< the folder of the running executable, where the updater leaves the previous one
    kExecutablePath = 7,     ///< the running executable
};

/// The folder of that kind; empty when it cannot be had.
std::filesystem::path GetAppDataDir(int kind);

/// The folder of the running executable with a trailing separator; empty when unknown.
std::filesystem::path GetExeFolder();

using platform::IsUserAdmin;
using platform::PumpMessages;

/// How numbers are shown: separators, grouping and the place of the minus sign.
struct NumberFormat {
    std::wstring decimal = L".";
    std::wstring thousands = L",";
    int grouping = 3;        ///< digits per group; 0 for none
    bool leadingZero = true; ///< "0.5" rather than ".5"
    int negativeOrder = 1;   ///< 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -"
};

/// The number format of the user's locale (from the environment, whatever
/// the process locale is).
NumberFormat UserNumberFormat();

/// A calendar date in the short date form of the user's locale ("30.12.1999"
/// under a German locale), read from the environment whatever the process
/// locale is (the program keeps the "C" locale for what it stores). Empty for
/// a date the calendar does not hold.
std::wstring FormatUserDate(int year, int month, int day);

/// Formats a number text ("-1234.5") with `digits` decimals (-1: as many as
/// the text has), rounding half away from zero; a text that is not a plain
/// number is returned unchanged, an empty text gives an empty result.
std::wstring FormatNumber(std::string_view text, int digits, const NumberFormat& format);
/// FormatNumber with the user's locale. For display only: stored numbers are
/// always written in the "C" locale.
std::wstring FormatLocaleNumber(std::string_view text, int digits = -1);

/// The short display form of a volume: from 5000 up (or -5000 down) thousands
/// with one decimal and "k" ("12.3k", "12k"); otherwise the whole number in
/// the given (or the user's) format.
std::wstring FormatShortVolume(std::string_view text, const NumberFormat& format);
std::wstring FormatShortVolume(std::string_view text);

}  // namespace orva::settings
