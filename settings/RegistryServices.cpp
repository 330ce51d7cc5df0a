/*
 * Wraps the platform registry, the per-user base folders and the C library's locale data behind
 * free functions. Registry reads open the key before they ask for the value, and a failure the
 * caller wants to hear about goes through a Report helper that logs first and then shows a box.
 * Folder lookups answer with an empty path on failure, so callers must test for that. Number
 * formatting rounds on the decimal digits themselves, while the short volume form parses a double
 * first and hands the smaller values to the digit formatter. The one piece of shared state is the
 * switch that sends the data folder to the registry.
 */
#include "settings/RegistryServices.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <vector>

#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"

namespace orva::settings {

namespace fs = std::filesystem;
namespace regerr = platform::regerr;

namespace {

// Atomic, so that setting it on one thread while another asks for the data folder is no data race.
std::atomic<bool> g_ignoreCommonAppData{false};

std::string Str(std::string_view s) { return std::string(s); }

// The box text and the warning box of a failed registry call.
std::string ReportBox(std::string_view subKey, std::string_view valueName, long code) {
    std::string box = Str(subKey) + "\\" + Str(valueName) + "\n" + platform::RegistryErrorText(code);
    platform::ShowMessageBox(platform::Utf8ToWide(box), kRegistryWarningCaption, platform::kMbOk | platform::kMbIconWarning);
    return box;
}

// `step` names the registry call that failed: a missing key and a missing value can give the same
// code, so the code alone would not tell them apart.
void ReportRead(std::string_view subKey, std::string_view valueName, RegRoot root, bool quiet,
                const char* step, long code) {
    // The line is written before the box so that it is kept even if the box never returns.
    std::string box = Str(subKey) + "\\" + Str(valueName) + "\n" + platform::RegistryErrorText(code);
    platform::Log("GetStringFromRegistry(" + Str(subKey) + ", " + Str(valueName) + ", " + RegistryRootName(root) +
                  ", " + (quiet ? "true" : "false") + ") " + step + " " + std::to_string(code) + ":\r\n" + box +
                  "\r\n");
    ReportBox(subKey, valueName, code);
}

// Values written through the text form may hold private data: the log names
// only their length.
std::string TextForLog(const std::string_view* text) {
    return text ? "<" + std::to_string(text->size()) + " bytes>" : std::string();
}

// `text` is null for the raw byte form, and the log line then has no length part. The code stands
// on the line after the step name here, whereas ReportSet puts it on the same line.
void ReportCreate(std::string_view subKey, std::string_view valueName, const std::string_view* text, RegRoot root,
                  long code) {
    std::string box = Str(subKey) + "\\" + Str(valueName) + "\n" + platform::RegistryErrorText(code);
    platform::Log("SetValToRegistry(" + Str(subKey) + ", " + Str(valueName) + ", " +
                  (text ? TextForLog(text) + "," : std::string()) + RegistryRootName(root) + ") RegCreateKeyEx:\r\n" +
                  std::to_string(code) + ":" + box + "\r\n");
    ReportBox(subKey, valueName, code);
}

void ReportSet(std::string_view subKey, std::string_view valueName, const std::string_view* text, RegRoot root,
               long code) {
    std::string box = Str(subKey) + "\\" + Str(valueName) + "\n" + platform::RegistryErrorText(code);
    platform::Log("SetValToRegistry(" + Str(subKey) + ", " + Str(valueName) +
                  (text ? ", " + TextForLog(text) + "," : std::string(",")) + RegistryRootName(root) +
                  ") RegSetValueEx " + std::to_string(code) + ":\r\n" + box + "\r\n");
    ReportBox(subKey, valueName, code);
}

// Shared by both SetValToRegistry forms. `text` serves the log line only; what is stored comes
// from `data` and `size`.
bool SetValue(std::string_view subKey, std::string_view valueName, const void* data, std::uint32_t size,
              const std::string_view* text, RegRoot root) {
    platform::Registry& reg = platform::GetRegistry();
    // The key comes first because a value needs a key to live in. If the write below then fails,
    // the key is not removed again.
    long rc = reg.CreateKey(root, subKey);
    if (rc != regerr::kSuccess) {
        ReportCreate(subKey, valueName, text, root, rc);
        return false;
    }
    // Stored as binary even when the bytes are text, so GetStringFromRegistry later returns them
    // whole, embedded zeros included.
    rc = reg.SetValue(root, subKey, valueName, platform::RegType::Binary, data, size);
    if (rc != regerr::kSuccess) {
        ReportSet(subKey, valueName, text, root, rc);
        return false;
    }
    return true;
}

// The text of a text value: up to its terminator, bounded by its stored length.
std::string TextUpToZero(const std::string& data) { return data.substr(0, strnlen(data.data(), data.size())); }

fs::path PrivateProductFolder(const fs::path& base) {
    // Without this test an empty base would give a relative path, and the product folder would be
    // created under the current directory.
    if (base.empty()) return {};
    fs::path folder = base / kMakerFolder / kProductFolder;
    std::string error;
    // A folder that cannot be made private is logged and given up, without a box; the caller sees
    // only the empty path.
    if (!platform::EnsurePrivateFolder(folder, &error)) {
        platform::LogLine() << "GetAppDataDir: " << error;
        return {};
    }
    return folder;
}

// Reads loudly, so a missing installation value brings up the warning box as well as giving an
// empty path.
fs::path InstallationPath(const char* key, const char* value) {
    std::string text = GetStringFromRegistry(key, value, RegRoot::LocalMachine, false);
    return text.empty() ? fs::path() : fs::path(text);
}

// A separator from the locale database, as wide text.
std::wstring LocaleText(const char* bytes) { return bytes ? platform::Utf8ToWide(bytes) : std::wstring(); }

// Accepts an optional minus, digits and at most one point, with a digit on at least one side: "5."
// and ".5" pass, while "-", ".", "+5" and "1e5" do not. FormatNumber relies on this when it cuts
// the text at the point.
bool IsPlainNumber(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    return i == t.size() && digits > 0;
}

std::wstring Widen(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

// With no default label, a compiler that checks enum switches can point out an enumerator without
// a case; values outside the enum fall through to the last line.
std::string RegistryRootName(RegRoot root) {
    switch (root) {
        case RegRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
        case RegRoot::CurrentUser: return "HKEY_CURRENT_USER";
        case RegRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
        case RegRoot::Users: return "HKEY_USERS";
        case RegRoot::PerformanceData: return "HKEY_PERFORMANCE_DATA";
    }
    return "HKEY_UNKNOWN";
}

long ReadRegistryDefault(RegRoot root, std::string_view subKey, std::wstring& text) {
    constexpr std::size_t kBudget = 260;
    constexpr std::size_t kMaxCharacters = 129;
    // Cleared before anything can fail, so no earlier content of the caller's string survives an
    // error.
    text.clear();
    platform::Registry& reg = platform::GetRegistry();
    long rc = reg.OpenKey(root, subKey);
    if (rc != regerr::kSuccess) return rc;
    platform::RegValue value;
    // A missing or oversized value still ends in success with empty text, because the status
    // speaks for the key alone. The value's type is not looked at.
    if (reg.GetValue(root, subKey, "", value) == regerr::kSuccess && value.data.size() <= kBudget) {
        text = platform::Utf8ToWide(TextUpToZero(value.data));
        if (text.size() > kMaxCharacters) text.resize(kMaxCharacters);
    }
    return regerr::kSuccess;
}

std::string GetStringFromRegistry(std::string_view subKey, std::string_view valueName, RegRoot root, bool quiet) {
    platform::Registry& reg = platform::GetRegistry();
    long rc = reg.OpenKey(root, subKey);
    if (rc != regerr::kSuccess) {
        if (!quiet) ReportRead(subKey, valueName, root, quiet, "RegOpenKeyEx", rc);
        return {};
    }
    platform::RegValue value;
    rc = reg.GetValue(root, subKey, valueName, value);
    std::string result;
    if (rc == regerr::kSuccess) {
        // The value was read, but failures found here are put into `rc` too, so they share the
        // report and the empty result below. The budget counts stored bytes: a text value of 2047
        // bytes and its terminator just fits.
        if (value.data.size() > kRegistryTextBudget)
            rc = regerr::kMoreData;
        else if (value.type == platform::RegType::Binary)
            result = value.data;
        else if (value.type == platform::RegType::Text)
            result = TextUpToZero(value.data);
        else
            rc = regerr::kNotSupported;
    }
    if (rc != regerr::kSuccess && !quiet) ReportRead(subKey, valueName, root, quiet, "RegQueryValueEx", rc);
    return rc == regerr::kSuccess ? result : std::string();
}

// The caller learns neither the value's type nor how many bytes arrived, so a shorter value cannot
// be told from a full one.
bool GetStringFromRegistry(std::string_view subKey, std::string_view valueName, void* buffer, std::uint32_t size,
                           bool quiet, RegRoot root) {
    platform::Registry& reg = platform::GetRegistry();
    long rc = reg.OpenKey(root, subKey);
    if (rc != regerr::kSuccess) {
        if (quiet) return true;
        ReportRead(subKey, valueName, root, quiet, "RegOpenKeyEx", rc);
        return false;
    }
    // QueryValue takes the room through a pointer, so it gets a copy.
    std::uint32_t room = size;
    rc = reg.QueryValue(root, subKey, valueName, nullptr, buffer, &room);
    if (rc == regerr::kSuccess || quiet) return true;
    ReportRead(subKey, valueName, root, quiet, "RegQueryValueEx", rc);
    return false;
}

bool SetValToRegistry(std::string_view subKey, std::string_view valueName, const void* data, std::uint32_t size,
                      RegRoot root) {
    return SetValue(subKey, valueName, data, size, nullptr, root);
}

// The address of `text` is used only during this call, for the length shown in a failure's log
// line.
bool SetValToRegistry(std::string_view subKey, std::string_view valueName, std::string_view text, RegRoot root) {
    return SetValue(subKey, valueName, text.data(), static_cast<std::uint32_t>(text.size()), &text, root);
}

// Failures are neither logged nor shown, and a missing key gives the same false as a missing
// value.
bool DeleteRegistryValue(std::string_view subKey, std::string_view valueName) {
    platform::Registry& reg = platform::GetRegistry();
    if (reg.OpenKey(RegRoot::CurrentUser, subKey) != regerr::kSuccess) return false;
    return reg.DeleteValue(RegRoot::CurrentUser, subKey, valueName) == regerr::kSuccess;
}

std::string GetProfileText(std::string_view section, std::string_view entry) {
    return GetStringFromRegistry(std::string(kProfileKey) + "\\" + Str(section), entry, RegRoot::CurrentUser, true);
}

bool WriteProfileText(std::string_view section, std::string_view entry, std::string_view text) {
    std::string data(text);
    // The terminator is part of the stored size: "/home/me/reports" has 16 characters and is
    // written as 17 bytes. GetProfileText drops it again on reading.
    data.push_back('\0');
    return platform::GetRegistry().SetValue(RegRoot::CurrentUser, std::string(kProfileKey) + "\\" + Str(section),
                                            entry, platform::RegType::Text, data.data(),
                                            static_cast<std::uint32_t>(data.size())) == regerr::kSuccess;
}

fs::path GetLastOpenSaveFolder(std::string_view section, std::string_view entry) {
    std::string folder = GetProfileText(section, entry);
    if (!folder.empty()) return fs::path(folder);
    if (section == "Last OpenSave" && platform::HasMainWindow()) return platform::DocumentsFolder();
    return {};
}

void SetIgnoreCommonAppData(bool ignore) { g_ignoreCommonAppData = ignore; }
bool IgnoreCommonAppData() { return g_ignoreCommonAppData; }

// `kind` is a plain int, so numbers outside AppDataKind can arrive; they end in the default case
// with an empty path.
fs::path GetAppDataDir(int kind) {
    switch (kind) {
        case kRoamingDataFolder: return PrivateProductFolder(platform::XdgConfigHome());
        case kRecycleFolder: {
            fs::path data = platform::XdgDataHome();
            // Only the path is put together here; unlike the product folders, the trash is not
            // created.
            return data.empty() ? fs::path() : data / "Trash" / "files";
        }
        case kDataFolder:
            // The registry path is returned as it stands, without being created or given the
            // product subfolders.
            if (IgnoreCommonAppData()) return InstallationPath(kInstallationKey, "AppDataDir");
            return PrivateProductFolder(platform::XdgDataHome());
        case kLocalDataFolder: return PrivateProductFolder(platform::XdgStateHome());
        case kDocumentsFolder: return platform::DocumentsFolder();
        case kTempFolder: {
            // Made private in two steps, the product folder first and then "Temp" inside it; a
            // failure of either gives an empty path.
            fs::path product = PrivateProductFolder(platform::XdgCacheHome());
            if (product.empty()) return {};
            fs::path temp = product / "Temp";
            std::string error;
            if (!platform::EnsurePrivateFolder(temp, &error)) {
                platform::LogLine() << "GetAppDataDir: " << error;
                return {};
            }
            // Joining an empty component adds the trailing separator, so callers can append a file
            // name directly.
            return temp / "";
        }
        case kInstallFolder:
            return GetExeFolder();
        case kExecutablePath: return platform::ExecutablePath();
        default: return {};
    }
}

fs::path GetExeFolder() {
    fs::path exe = platform::ExecutablePath();
    if (exe.empty() || !exe.has_parent_path()) return {};
    return exe.parent_path() / "";
}

NumberFormat UserNumberFormat() {
    NumberFormat format;
    // A locale object of its own leaves the process locale alone. An environment naming an unknown
    // locale falls back to "C", and if that fails too, the struct's defaults are returned.
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (!loc) loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    if (!loc) return format;
    format.decimal = LocaleText(nl_langinfo_l(RADIXCHAR, loc));
    if (format.decimal.empty()) format.decimal = L".";
    format.thousands = LocaleText(nl_langinfo_l(THOUSEP, loc));
    const char* grouping = nl_langinfo_l(GROUPING, loc);
    // Only the first group size is read, so it is used for all groups, even in a locale whose
    // sizes vary.
    const int first = grouping ? static_cast<unsigned char>(grouping[0]) : 0;
    // Zero and CHAR_MAX both mean no grouping, and without a separator there is nothing to put
    // between groups. The "C" locale ends up here with 0.
    format.grouping = (first == 0 || first == CHAR_MAX || format.thousands.empty()) ? 0 : first;
    // Freed only now, because the langinfo pointers belong to the locale; the separators have been
    // copied into `format` by this point.
    freelocale(loc);
    return format;
}

std::wstring FormatUserDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999) return {};
    // The user's time and character conventions, whatever the process locale.
    locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (!loc) loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    if (!loc) return {};
    std::tm t{};
    // tm counts years from 1900 and months from zero: 30 December 1999 becomes 99, 11, 30.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    wchar_t buffer[64];
    // Returns 0 when the text does not fit the buffer, which turns into an empty result.
    const std::size_t n = wcsftime_l(buffer, 64, L"%x", &t, loc);
    freelocale(loc);
    return std::wstring(buffer, n);
}

// Joins whole and fraction into one digit string, rounds and pads that, then splits it again by
// counting `digits` from the right. "999.995" with 2 digits becomes "999995", is cut to "99999",
// carries to "100000" and splits into "1000" and "00", shown as "1,000.00".
std::wstring FormatNumber(std::string_view text, int digits, const NumberFormat& format) {
    if (text.empty()) return {};
    if (!IsPlainNumber(text)) return Widen(text);
    const bool negative = text[0] == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t dot = text.find('.');
    std::string whole(text.substr(0, dot));
    std::string fraction = dot == std::string_view::npos ? std::string() : std::string(text.substr(dot + 1));
    if (digits < 0) digits = static_cast<int>(fraction.size());
    // The cap also holds for -1, so a text with 60 decimals is rounded to 50.
    digits = std::min(digits, 50);

    // Round half away from zero on the digits themselves.
    std::string all = whole + fraction;
    const std::size_t keep = whole.size() + static_cast<std::size_t>(digits);
    // The size test must come first: it guarantees that `all[keep]` exists.
    bool roundUp = fraction.size() > static_cast<std::size_t>(digits) && all[keep] >= '5';
    all.resize(std::min(all.size(), keep));
    // Pads missing decimals: "1.5" with 3 digits goes from "15" to "1500". After the resize the
    // size is at most `keep`, so the subtraction cannot wrap.
    all.append(keep - all.size(), '0');
    if (roundUp) {
        // Carries leftwards through the nines. If every digit was a nine, a new leading 1 makes
        // the string one longer, which is why the whole part's length is worked out afterwards.
        std::size_t i = all.size();
        while (i > 0 && all[i - 1] == '9') all[--i] = '0';
        if (i == 0)
            all.insert(all.begin(), '1');
        else
            ++all[i - 1];
    }
    const std::size_t wholeLength = all.size() - static_cast<std::size_t>(digits);
    whole = all.substr(0, wholeLength);
    fraction = all.substr(wholeLength);
    // Drops leading zeros. For a whole part of zeros alone the search gives npos, and the min
    // turns that into erasing everything.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    // Tested after rounding, so "-0.004" with 2 digits shows as "0.00" without a minus.
    const bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;

    std::wstring body;
    if (whole.empty()) {
        if (format.leadingZero || digits == 0) body = L"0";
    } else {
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // Counts the digits still to come: in "1234567" separators go in before the 2 (6 left)
            // and the 5 (3 left).
            if (i > 0 && format.grouping > 0 && (whole.size() - i) % static_cast<std::size_t>(format.grouping) == 0)
                body += format.thousands;
            body += static_cast<wchar_t>(whole[i]);
        }
    }
    if (digits > 0) body += format.decimal + Widen(fraction);
    if (!negative || zero) return body;
    switch (format.negativeOrder) {
        case 0: return L"(" + body + L")";
        case 2: return L"- " + body;
        case 3: return body + L"-";
        case 4: return body + L" -";
        default: return L"-" + body;
    }
}

std::wstring FormatLocaleNumber(std::string_view text, int digits) {
    return FormatNumber(text, digits, UserNumberFormat());
}

std::wstring FormatShortVolume(std::string_view text, const NumberFormat& format) {
    // Read like a C-locale number: leading blanks, an optional '+', then what parses.
    std::size_t start = text.find_first_not_of(" \t\r\n");
    std::string_view t = start == std::string_view::npos ? std::string_view() : text.substr(start);
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed before the
    // call.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // Text that does not parse, a number out of range, "inf" and "nan" all count as 0. Characters
    // after a valid number are ignored.
    if (r.ec != std::errc() || !std::isfinite(v)) v = 0;
    // The limit is tested before rounding, so 4999.6 stays in the long form and shows as "5,000"
    // in the default format.
    if (v >= 5000 || v <= -5000) {
        std::string k = platform::FixedText(v / 1000, 1);
        // Decided on the rounded text, not the value: 11960 gives "12.0" first and is then shown
        // as "12k".
        if (k.size() >= 2 && k.compare(k.size() - 2, 2, ".0") == 0) k = platform::FixedText(v / 1000, 0);
        return Widen(k + "k");
    }
    return FormatNumber(platform::FixedText(v, 0), 0, format);
}

std::wstring FormatShortVolume(std::string_view text) { return FormatShortVolume(text, UserNumberFormat()); }

}  // namespace orva::settings
