/*
 * Keeps a registry of keys and values in memory and fills its machine-wide part from a text file
 * of installation values. Paths are normalised and, like names, folded to lower case before a
 * lookup, so different spellings reach the same entry. Parsed values are copied into a
 * MemoryRegistry, whose LocalMachine root is then made read-only. MemoryRegistry does its work
 * under one mutex and reports results as regerr codes. GetRegistry hands out the registry set by
 * SetRegistry, or a process-wide one in memory when none is set.
 */
#include "platform/Registry.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/UserSwitch.h"

namespace orva::platform {

namespace {

// Folds the letters A to Z only; other bytes, including those of UTF-8 characters, stay as they
// are and must match exactly.
std::string Fold(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Both paths must be normalised and folded already. The separator after the parent is required so
// that "software\app" covers "software\app\x" but not "software\apple". An empty parent covers
// every path.
bool IsPrefixKey(const std::string& foldedPath, const std::string& foldedParent) {
    if (foldedParent.empty()) return true;
    return foldedPath == foldedParent ||
           (foldedPath.size() > foldedParent.size() &&
            foldedPath.compare(0, foldedParent.size(), foldedParent) == 0 &&
            foldedPath[foldedParent.size()] == '\\');
}

}  // namespace

std::string RegistryErrorText(long code) {
    switch (code) {
        case regerr::kSuccess: return "The operation completed successfully.";
        case regerr::kNotFound: return "The registry key or value was not found.";
        case regerr::kAccessDenied: return "Access to the registry key was denied.";
        case regerr::kNotSupported: return "The value's type is not supported by this request.";
        case regerr::kInvalidParameter: return "A parameter of the registry request is not valid.";
        case regerr::kMoreData: return "The value is larger than the room given for it.";
        case regerr::kIoFailed: return "The settings store could not be read or written.";
        default: return "Registry error " + std::to_string(code) + ".";
    }
}

// Drops leading, trailing and repeated separators and keeps the case: "\Software\\App\" becomes
// "Software\App". A path of separators alone becomes empty, which means the root itself.
std::string NormalizeKeyPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '\\') ++i;
        std::size_t j = i;
        while (j < path.size() && path[j] != '\\') ++j;
        if (j > i) {
            if (!out.empty()) out += '\\';
            out.append(path.substr(i, j - i));
        }
        i = j;
    }
    return out;
}

// Supports asking for the size first: with a null buffer only the length is returned. If the
// buffer is too small, it stays untouched and the needed length is reported; a value of 6 bytes
// with room for 4 gives kMoreData and a size of 6.
long Registry::QueryValue(RegRoot root, std::string_view path, std::string_view name,
                          RegType* type, void* buffer, std::uint32_t* size) {
    RegValue value;
    long rc = GetValue(root, path, name, value);
    if (rc != regerr::kSuccess) return rc;
    // The type is set before the size checks, so the caller has it even when the answer is
    // kMoreData.
    if (type) *type = value.type;
    const auto length = static_cast<std::uint32_t>(value.data.size());
    // Without a size the room in a buffer is unknown, so that is refused. With neither, the call
    // only tells whether the value exists.
    if (!size) return buffer ? regerr::kInvalidParameter : regerr::kSuccess;
    if (!buffer) {
        *size = length;
        return regerr::kSuccess;
    }
    if (length > *size) {
        *size = length;
        return regerr::kMoreData;
    }
    if (length) std::memcpy(buffer, value.data.data(), length);
    *size = length;
    return regerr::kSuccess;
}

// ---------------------------------------------------------------- memory

long MemoryRegistry::CreateKeyLocked(RegRoot root, const std::string& path) {
    // A failure set for key creation comes first, so it also hits keys that already exist.
    if (failKeyCreation_) return failKeyCreation_;
    // In a read-only root an existing key still counts as created; only a new one is denied.
    if (readOnly_[root]) return keys_.count({root, Fold(path)}) ? regerr::kSuccess
                                                                : regerr::kAccessDenied;
    // Create every ancestor too, as the real store does.
    std::string partial;
    std::size_t start = 0;
    // The lookup alone creates the entry for the root. An empty path ends here, since the loop
    // below does not run for it.
    keys_[{root, ""}];
    // For "A\B\C" this adds "a", "a\b" and "a\b\c". After the last part the start lies one past
    // the length, which ends the loop.
    while (start <= path.size() && !path.empty()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        partial = path.substr(0, end);
        keys_[{root, Fold(partial)}];
        start = end + 1;
    }
    return regerr::kSuccess;
}

long MemoryRegistry::OpenKey(RegRoot root, std::string_view path) {
    std::lock_guard lock(mutex_);
    std::string p = NormalizeKeyPath(path);
    // The root can be opened even before anything has been stored under it.
    if (p.empty()) return regerr::kSuccess;
    return keys_.count({root, Fold(p)}) ? regerr::kSuccess : regerr::kNotFound;
}

// The work is done in CreateKeyLocked, which expects the mutex to be held, so that SetValue can
// create the key and store the value under a single lock.
long MemoryRegistry::CreateKey(RegRoot root, std::string_view path) {
    std::lock_guard lock(mutex_);
    return CreateKeyLocked(root, NormalizeKeyPath(path));
}

long MemoryRegistry::GetValue(RegRoot root, std::string_view path, std::string_view name,
                              RegValue& value) {
    std::lock_guard lock(mutex_);
    auto key = keys_.find({root, Fold(NormalizeKeyPath(path))});
    if (key == keys_.end()) return regerr::kNotFound;
    auto v = key->second.values.find(Fold(name));
    if (v == key->second.values.end()) return regerr::kNotFound;
    // The caller's value is assigned only once key and name are both found; on failure it keeps
    // its content.
    value = v->second;
    return regerr::kSuccess;
}

long MemoryRegistry::SetValue(RegRoot root, std::string_view path, std::string_view name,
                              RegType type, const void* data, std::uint32_t size) {
    std::lock_guard lock(mutex_);
    if (readOnly_[root]) return regerr::kAccessDenied;
    if (size > kMaxRegistryValueSize || (size && !data)) return regerr::kInvalidParameter;
    if (failValueWrites_) return failValueWrites_;
    std::string p = NormalizeKeyPath(path);
    // A key that cannot be created ends the call before any value is touched. Otherwise missing
    // ancestors are created along with it.
    long rc = CreateKeyLocked(root, p);
    if (rc != regerr::kSuccess) return rc;
    RegValue& v = keys_[{root, Fold(p)}].values[Fold(name)];
    v.type = type;
    v.data.assign(static_cast<const char*>(data), size);
    return regerr::kSuccess;
}

// Removes the value only; its key stays even when no values are left in it.
long MemoryRegistry::DeleteValue(RegRoot root, std::string_view path, std::string_view name) {
    std::lock_guard lock(mutex_);
    if (readOnly_[root]) return regerr::kAccessDenied;
    if (failValueWrites_) return failValueWrites_;
    auto key = keys_.find({root, Fold(NormalizeKeyPath(path))});
    if (key == keys_.end()) return regerr::kNotFound;
    return key->second.values.erase(Fold(name)) ? regerr::kSuccess : regerr::kNotFound;
}

// Removes the key and all keys below it. An empty path matches every key of this root; other roots
// are not touched.
long MemoryRegistry::DeleteKeyTree(RegRoot root, std::string_view path) {
    std::lock_guard lock(mutex_);
    if (readOnly_[root]) return regerr::kAccessDenied;
    std::string folded = Fold(NormalizeKeyPath(path));
    bool found = false;
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (it->first.root == root && IsPrefixKey(it->first.folded, folded)) {
            found = true;
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = keys_.erase(it);
        } else {
            ++it;
        }
    }
    return found ? regerr::kSuccess : regerr::kNotFound;
}

void MemoryRegistry::SetReadOnly(RegRoot root, bool readOnly) {
    std::lock_guard lock(mutex_);
    readOnly_[root] = readOnly;
}

// The code stays in force for later SetValue and DeleteValue calls until 0 is set.
void MemoryRegistry::FailValueWritesWith(long code) {
    std::lock_guard lock(mutex_);
    failValueWrites_ = code;
}

// This also makes SetValue fail, because it creates its key first.
void MemoryRegistry::FailKeyCreationWith(long code) {
    std::lock_guard lock(mutex_);
    failKeyCreation_ = code;
}

std::size_t MemoryRegistry::ValueCount() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [id, key] : keys_) n += key.values.size();
    return n;
}

// ---------------------------------------------------------------- installation values

std::optional<InstallationValues> InstallationValues::Parse(std::string_view text) {
    InstallationValues result;
    std::string section;
    bool haveSection = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Lines may end in a carriage return and line feed; the carriage return must not become
        // part of a value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        if (line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // The last bracket closes the section, so a name may itself contain one; what follows
            // it is ignored.
            std::size_t close = line.rfind(']');
            if (close == std::string_view::npos) return std::nullopt;
            section = NormalizeKeyPath(line.substr(1, close - 1));
            haveSection = true;
            // A section without values still has to exist as a key.
            result.keys_[Fold(section)];
            continue;
        }
        std::size_t eq = line.find('=');
        // A line without an equals sign, or a value before the first section, rejects the whole
        // text instead of being skipped.
        if (eq == std::string_view::npos || !haveSection) return std::nullopt;
        std::string_view name = line.substr(0, eq);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
        // The text after the equals sign is kept exactly, blanks included: "Dir = x" stores " x"
        // under "dir". A repeated name replaces the earlier text.
        result.Set(section, name, line.substr(eq + 1));
    }
    return result;
}

InstallationValues InstallationValues::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // A file that does not exist is no error and is not logged; it just gives no values.
    if (!std::filesystem::exists(file, ec)) return {};
    const auto size = std::filesystem::file_size(file, ec);
    constexpr std::uintmax_t kMaxFile = 64 * 1024;
    // A file of exactly 65536 bytes is still accepted.
    if (ec || size > kMaxFile) {
        LogLine() << "Installation file too large or unreadable: " << file.string();
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = Parse(ss.str());
    if (!parsed) {
        LogLine() << "Installation file is malformed: " << file.string();
        return {};
    }
    return *parsed;
}

// A file named by the user switch wins. Otherwise it is install.ini beside the running program,
// found through the Linux link to the executable; if that cannot be read, the path is empty.
std::filesystem::path InstallationValues::DefaultFile() {
    if (std::string file = UserSwitchValue(UserSwitch::InstallFile); !file.empty()) return file;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path() / "install.ini";
}

void InstallationValues::Set(std::string_view path, std::string_view name, std::string_view text) {
    std::string folded = Fold(NormalizeKeyPath(path));
    // Every ancestor exists as a key too.
    for (std::size_t p = folded.find('\\'); p != std::string::npos; p = folded.find('\\', p + 1))
        keys_[folded.substr(0, p)];
    keys_[folded][Fold(name)] = std::string(text);
}

long InstallationValues::Get(std::string_view path, std::string_view name, RegValue& value) const {
    auto key = keys_.find(Fold(NormalizeKeyPath(path)));
    if (key == keys_.end()) return regerr::kNotFound;
    auto v = key->second.find(Fold(name));
    if (v == key->second.end()) return regerr::kNotFound;
    value.type = RegType::Text;
    value.data = v->second;
    // The terminating null counts as part of the data, so "abc" is returned as 4 bytes, the same
    // as CopyTo stores it.
    value.data.push_back('\0');
    return regerr::kSuccess;
}

void InstallationValues::CopyTo(MemoryRegistry& registry) const {
    for (const auto& [path, values] : keys_) {
        registry.CreateKey(RegRoot::LocalMachine, path);
        for (const auto& [name, text] : values) {
            const std::string data = text + '\0';
            registry.SetValue(RegRoot::LocalMachine, path, name, RegType::Text, data.data(),
                              static_cast<std::uint32_t>(data.size()));
        }
    }
    // This has to come last: once the root is read-only, creating keys and setting values there is
    // denied.
    registry.SetReadOnly(RegRoot::LocalMachine, true);
}

bool InstallationValues::HasKey(std::string_view path) const {
    std::string p = NormalizeKeyPath(path);
    return p.empty() || keys_.count(Fold(p)) != 0;
}

// ---------------------------------------------------------------- process registry

namespace {
MemoryRegistry& ProcessMemoryRegistry() {
    // Created on first use, which C++ makes thread-safe for a local static.
    static MemoryRegistry registry;
    return registry;
}
std::atomic<Registry*> g_registry{nullptr};
}  // namespace

// The registry is returned by reference, so one passed to SetRegistry must outlive every use of
// it.
Registry& GetRegistry() {
    Registry* r = g_registry.load();
    return r ? *r : ProcessMemoryRegistry();
}

// Returns the registry set before, or null if the process-wide one was in use; passing that result
// back restores the earlier state. Ownership stays with the caller.
Registry* SetRegistry(Registry* registry) { return g_registry.exchange(registry); }

}  // namespace orva::platform
