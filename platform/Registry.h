#pragma once
// The program's registry: a store of keys named by backslash paths under a few
// roots, each key holding typed values (binary, text, 32-bit number) and a
// default (unnamed) value. The user's hive (CurrentUser) is kept in SQLite in
// the user's config folder; the installation values (LocalMachine) are read
// only and come from a small file beside the program. Tests install a
// MemoryRegistry.
//
// Every call is self-contained (no handles) and returns a status code with the
// same numbers as the system error codes the callers log (0 success, 2 not
// found, 5 access denied, 50 not supported, 234 buffer too small).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orva::platform {

/// The roots of the registry; the numbers are our own.
enum class RegRoot : int {
    ClassesRoot = 0,
    CurrentUser = 1,
    LocalMachine = 2,
    Users = 3,
    PerformanceData = 4,
};

/// Value types, with the numbers of the stored format.
enum class RegType : std::uint32_t {
    None = 0,
    Text = 1,    ///< UTF-8 text followed by a zero byte
    Binary = 3,  ///< bytes as given
    Number = 4,  ///< 32-bit little-endian number
};

/// Status codes of registry calls.
namespace regerr {
constexpr long kSuccess = 0;
constexpr long kNotFound = 2;
constexpr long kAccessDenied = 5;
constexpr long kNotSupported = 50;
constexpr long kInvalidParameter = 87;
constexpr long kMoreData = 234;
constexpr long kIoFailed = 1016;  ///< the store itself failed (disk, database)
}  // namespace regerr

/// The text shown and logged for a status code.
std::string RegistryErrorText(long code);

/// Largest value the store accepts or hands out; larger rows are refused.
constexpr std::uint32_t kMaxRegistryValueSize = 1u << 20;

/// Turns "\\Software\\\\A\\" into "Software\\A": no empty parts, no leading or
/// trailing separators. The empty path is the root itself.
std::string NormalizeKeyPath(std::string_view path);

/// A stored value.
struct RegValue {
    RegType type = RegType::Binary;
    std::string data;  ///< the value's bytes
};

/// The registry interface. Paths and value names are UTF-8, compared without
/// regard to ASCII letter case; the empty value name is the key's default value.
class Registry {
public:
    virtual ~Registry() = default;

    /// 0 when the key exists, kNotFound otherwise.
    virtual long OpenKey(RegRoot root, std::string_view path) = 0;
    /// Creates the key and its missing parents; 0 when it exists afterwards.
    virtual long CreateKey(RegRoot root, std::string_view path) = 0;
    /// Reads a value. `size` holds the room of `buffer` on entry and the value's
    /// size on return. A null buffer asks for type and size only; a value larger
    /// than the room gives kMoreData and leaves the buffer alone.
    long QueryValue(RegRoot root, std::string_view path, std::string_view name, RegType* type,
                    void* buffer, std::uint32_t* size);
    /// Reads a whole value; kNotFound when the key or value is missing.
    virtual long GetValue(RegRoot root, std::string_view path, std::string_view name,
                          RegValue& value) = 0;
    /// Sets a value, creating the key and its parents when missing, in one step.
    virtual long SetValue(RegRoot root, std::string_view path, std::string_view name, RegType type,
                          const void* data, std::uint32_t size) = 0;
    /// Deletes one value; kNotFound when it is not there.
    virtual long DeleteValue(RegRoot root, std::string_view path, std::string_view name) = 0;
    /// Deletes the key with every subkey and value; kNotFound when it is not there.
    virtual long DeleteKeyTree(RegRoot root, std::string_view path) = 0;
};

/// Keeps everything in memory. Every root is writable unless made read-only;
/// writes can be made to fail with a chosen code (tests).
class MemoryRegistry : public Registry {
public:
    long OpenKey(RegRoot root, std::string_view path) override;
    long CreateKey(RegRoot root, std::string_view path) override;
    long GetValue(RegRoot root, std::string_view path, std::string_view name,
                  RegValue& value) override;
    long SetValue(RegRoot root, std::string_view path, std::string_view name, RegType type,
                  const void* data, std::uint32_t size) override;
    long DeleteValue(RegRoot root, std::string_view path, std::string_view name) override;
    long DeleteKeyTree(RegRoot root, std::string_view path) override;

    /// Writes (set, delete) to `root` fail with kAccessDenied.
    void SetReadOnly(RegRoot root, bool readOnly);
    /// Value writes fail with `code` (0 turns failing off); key creation still works.
    void FailValueWritesWith(long code);
    /// Key creation fails with `code` (0 turns failing off).
    void FailKeyCreationWith(long code);
    /// Number of values stored under all roots (tests).
    std::size_t ValueCount() const;

private:
    struct KeyId {
        RegRoot root;
        std::string folded;  ///< case-folded normalised path
        bool operator<(const KeyId& o) const {
            return root != o.root ? root < o.root : folded < o.folded;
        }
    };
    struct Key {
        std::map<std::string, RegValue> values;  ///< by case-folded name
    };
    long CreateKeyLocked(RegRoot root, const std::string& path);
    mutable std::mutex mutex_;
    std::map<KeyId, Key> keys_;
    std::map<RegRoot, bool> readOnly_;
    long failValueWrites_ = 0;
    long failKeyCreation_ = 0;
};

/// The installation values (the LocalMachine root): read-only text values from
/// a file of sections and entries:
///
///     [Software\Velmor Software\Quorvane 5.0]
///     AppDataDir=/home/me/Quorvane data
///
/// Lines starting with '#' or ';' are comments. Values are text; blanks around
/// the '=' are kept as written after the first '='.
class InstallationValues {
public:
    /// Reads the file; a missing file gives no values. A malformed or oversized
    /// file gives no values and a log line.
    static InstallationValues Load(const std::filesystem::path& file);
    /// The file named by ORVA_INSTALL_FILE, else "install.ini" beside the program.
    static std::filesystem::path DefaultFile();
    /// Parses the text of such a file; nullopt when it is malformed.
    static std::optional<InstallationValues> Parse(std::string_view text);

    void Set(std::string_view path, std::string_view name, std::string_view text);
    /// 0 and the value, or kNotFound.
    long Get(std::string_view path, std::string_view name, RegValue& value) const;
    bool HasKey(std::string_view path) const;
    /// Writes every value, as Get gives it, to the LocalMachine root of
    /// `registry` and makes that root read-only.
    void CopyTo(MemoryRegistry& registry) const;

private:
    std::map<std::string, std::map<std::string, std::string>> keys_;  ///< folded path -> folded name -> text
};

/// The program's registry on disk: the CurrentUser root in an SQLite database
/// (file mode 0600 in a 0700 folder, write-ahead log, one transaction per write,
/// safe with several processes writing at once), LocalMachine from the
/// installation values (read only), every other root empty and read only.
class SqliteRegistry : public Registry {
public:
    /// Opens or creates the database file; nullptr (and a log line) on failure.
    static std::unique_ptr<SqliteRegistry> Open(const std::filesystem::path& file,
                                                InstallationValues machine = {});
    /// The user's store: "registry.db" in the private folder
    /// $XDG_CONFIG_HOME/Velmor Software/QVN5.
    static std::filesystem::path UserRegistryFile();
    ~SqliteRegistry() override;

    long OpenKey(RegRoot root, std::string_view path) override;
    long CreateKey(RegRoot root, std::string_view path) override;
    long GetValue(RegRoot root, std::string_view path, std::string_view name,
                  RegValue& value) override;
    long SetValue(RegRoot root, std::string_view path, std::string_view name, RegType type,
                  const void* data, std::uint32_t size) override;
    long DeleteValue(RegRoot root, std::string_view path, std::string_view name) override;
    long DeleteKeyTree(RegRoot root, std::string_view path) override;

private:
    explicit SqliteRegistry(sqlite3* db, InstallationValues machine);
    long Exec(const char* sql);
    long WriteTransaction(const std::function<long()>& body);
    long EnsureKeyLocked(const std::string& path);
    bool KeyExistsLocked(const std::string& path, long& status);
    /// The statement of a fixed text, prepared the first time it runs and kept
    /// (a start reads some hundreds of values; preparing each read again cost
    /// more than the read); null when it cannot be prepared.
    sqlite3_stmt* PreparedLocked(const char* sql);
    std::mutex mutex_;
    sqlite3* db_;
    std::map<const char*, sqlite3_stmt*> prepared_;
    InstallationValues machine_;
};

/// The registry in use: the one installed last, or, before any is installed, an
/// empty MemoryRegistry of the process (so nothing touches the user's files
/// until the program installs its store at start-up).
Registry& GetRegistry();
/// Installs a registry and returns the previous one (nullptr restores the
/// process's memory registry). The caller keeps it alive while installed.
Registry* SetRegistry(Registry* registry);

/// The user's settings store as the start-up opens it.
struct UserStore {
    std::unique_ptr<Registry> registry;
    /// The settings are kept on disk (else in memory for this session only).
    bool kept = false;
    /// Where a damaged store was set aside (empty: nothing was).
    std::filesystem::path setAside;
    /// The file that could not be used, as it was named before it was set
    /// aside: the store itself, or a journal file of it that is not a plain file.
    std::filesystem::path damaged;
    /// Only journal files were set aside: the store and its settings are kept.
    bool journalOnly = false;
};
/// What the user is told of a store set aside: the file that could not be
/// used, why, where it went, and whether the settings are kept.
std::wstring SetAsideText(const UserStore& store);
/// Opens the store at `file` with the installation values. A store SQLite
/// cannot read (not a database, damaged) is set aside with its journal files
/// as "<file>.damaged-<time>", and a journal file that is not a plain file (a
/// planted link) alone, before a fresh store is opened. When no store can be
/// opened the settings are kept in memory, still with the installation values.
UserStore OpenUserStore(const std::filesystem::path& file, const InstallationValues& machine);

/// Opens the user's store (OpenUserStore on SqliteRegistry::UserRegistryFile
/// and the default installation file), keeps it for the life of the process
/// and installs it; a store set aside is told to the user. False (and a log
/// line) when the settings are kept in memory only. Called once at start-up.
bool InstallUserRegistry();

/// Installs a fresh MemoryRegistry for its lifetime (tests).
class ScopedMemoryRegistry {
public:
    ScopedMemoryRegistry() : previous_(SetRegistry(&registry_)) {}
    ~ScopedMemoryRegistry() { SetRegistry(previous_); }
    ScopedMemoryRegistry(const ScopedMemoryRegistry&) = delete;
    ScopedMemoryRegistry& operator=(const ScopedMemoryRegistry&) = delete;
    MemoryRegistry& Get() { return registry_; }
    MemoryRegistry* operator->() { return &registry_; }

private:
    MemoryRegistry registry_;
    Registry* previous_;
};

}  // namespace orva::platform
