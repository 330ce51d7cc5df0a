// The SQLite-backed registry (declared in platform/Registry.h).
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"

namespace orva::platform {

namespace {

// How long a call waits on another connection's lock before SQLite gives up with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 10000;

// A prepared statement that finalizes itself, or one of the store's kept
// statements, reset for its next run when this is done with it.
class Statement {
public:
    // Prepares a statement this object owns. SQL that does not compile leaves Ok() false, which
    // callers test before binding.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // Borrows a statement owned by prepared_. The null that PreparedLocked returns on failure
    // turns into a false Ok(). The mutex must stay held for this object's whole life, since the
    // next request for the same SQL gets the same statement.
    explicit Statement(sqlite3_stmt* kept) : stmt_(kept), rc_(kept ? SQLITE_OK : SQLITE_ERROR), kept_(true) {}
    ~Statement() {
        if (!kept_) {
            sqlite3_finalize(stmt_);
        } else if (stmt_) {
            // Reset, it holds no read open between two calls.
            sqlite3_reset(stmt_);
            // A reset alone keeps the bound parameters; clearing them lets go of the copies of the
            // last path and data.
            sqlite3_clear_bindings(stmt_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc_ == SQLITE_OK && stmt_; }
    void Text(int i, std::string_view s) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's buffer need not
        // outlive this call.
        sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void Blob(int i, const void* data, std::uint32_t size) {
        // A null pointer would bind SQL NULL, which the NOT NULL data column refuses; the literal
        // gives an empty blob instead.
        sqlite3_bind_blob(stmt_, i, size ? data : "", static_cast<int>(size), SQLITE_TRANSIENT);
    }
    void Int(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
    bool kept_ = false;
};

// Reads the connection's latest error, so it has to run before the next SQLite call on db.
// WriteTransaction therefore logs a failed COMMIT ahead of its ROLLBACK.
void LogSqlite(sqlite3* db, const char* what) {
    LogLine() << "Settings store: " << what << " failed: " << (db ? sqlite3_errmsg(db) : "no database");
}

}  // namespace

// Takes ownership of db. Open builds the object before it runs the setup statements, so when one
// fails the destructor closes the connection.
SqliteRegistry::SqliteRegistry(sqlite3* db, InstallationValues machine)
    : db_(db), machine_(std::move(machine)) {}

SqliteRegistry::~SqliteRegistry() {
    // sqlite3_close refuses and leaves the connection open while statements are unfinalized, so
    // they go first.
    for (const auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

// Compiles an SQL text on first use and hands out the same statement afterwards. The caller holds
// mutex_, which guards both the map and the statements in it. Ownership stays with prepared_, so
// callers wrap the result in a Statement and do not finalize it. A failure is not stored, and the
// next call tries again.
sqlite3_stmt* SqliteRegistry::PreparedLocked(const char* sql) {
    if (const auto found = prepared_.find(sql); found != prepared_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    prepared_.emplace(sql, statement);
    return statement;
}

std::filesystem::path SqliteRegistry::UserRegistryFile() {
    auto config = XdgConfigHome();
    // The empty path means there is no place for a file; OpenUserStore then goes straight to the
    // memory registry.
    if (config.empty()) return {};
    return config / "Velmor Software" / "QVN5" / "registry.db";
}

// Sets up the folder, the file, the connection and the tables in that order, and returns null when
// one of them cannot be opened or created. Null does not tell the reason, so OpenUserStore
// examines the file itself afterwards.
std::unique_ptr<SqliteRegistry> SqliteRegistry::Open(const std::filesystem::path& file,
                                                     InstallationValues machine) {
    std::string error;
    if (!EnsurePrivateFolder(file.parent_path(), &error)) {
        LogLine() << "Settings store: " << error;
        return nullptr;
    }
    // Create the file private before SQLite sees it; its journal files take
    // the database file's mode.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so such a
    // store ends here.
    if (fd < 0) {
        LogLine() << "Settings store: cannot open " << file.string() << ": " << std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // The mode given to open counts only for a new file. An existing one with mode 0644 gives 0644
    // & 0077 = 0044, which is not zero, and is narrowed to 0600.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 0077) != 0) ::fchmod(fd, 0600);
    ::close(fd);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        LogSqlite(db, "opening the database");
        // A failed open usually still yields a handle, which carries the error message and has to
        // be closed; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::unique_ptr<SqliteRegistry> reg(new SqliteRegistry(db, std::move(machine)));
    // WAL keeps readers and one writer apart across processes; NORMAL sync in
    // WAL mode never corrupts and loses nothing when only the process dies.
    const char* setup[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        "PRAGMA foreign_keys=OFF",
        "CREATE TABLE IF NOT EXISTS reg_keys("
        " path TEXT NOT NULL COLLATE NOCASE PRIMARY KEY)",
        "CREATE TABLE IF NOT EXISTS reg_values("
        " path TEXT NOT NULL COLLATE NOCASE,"
        " name TEXT NOT NULL COLLATE NOCASE,"
        " type INTEGER NOT NULL,"
        " data BLOB NOT NULL,"
        " PRIMARY KEY(path, name))",
    };
    // IF NOT EXISTS lets the list run on every open. The NOCASE columns match keys and names
    // without regard to ASCII case, and the primary key allows one value per path and name.
    // Returning early destroys reg and with it the connection.
    for (const char* sql : setup) {
        if (reg->Exec(sql) != regerr::kSuccess) return nullptr;
    }
    return reg;
}

long SqliteRegistry::Exec(const char* sql) {
    // The journal-mode switch may meet another process's lock; retry briefly.
    for (int attempt = 0; attempt < 50; ++attempt) {
        char* message = nullptr;
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        if (rc == SQLITE_OK) return regerr::kSuccess;
        sqlite3_free(message);
        // Only a lock held elsewhere can clear by waiting; other errors end the loop at once.
        // Fifty pauses of 20 ms add about one second to whatever the busy timeout has waited.
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        ::usleep(20000);
    }
    LogSqlite(db_, sql);
    return regerr::kIoFailed;
}

// Runs body as one unit that is stored completely or not at all. The caller holds mutex_, because
// a connection has a single transaction and a second BEGIN inside it fails. IMMEDIATE takes the
// write lock up front, so a competing writer is met here, before body has done anything.
long SqliteRegistry::WriteTransaction(const std::function<long()>& body) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogSqlite(db_, "starting a write");
        return regerr::kIoFailed;
    }
    long rc = body();
    // Only kSuccess commits. Any other result is rolled back and passed on, including the
    // kNotFound of a delete that matched nothing.
    if (rc == regerr::kSuccess && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return rc;
    if (rc == regerr::kSuccess) {
        LogSqlite(db_, "committing a write");
        rc = regerr::kIoFailed;
    }
    // This also covers a failed COMMIT, which can leave the transaction open and would make the
    // next BEGIN fail.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// False has two meanings that status tells apart: kSuccess means the key is absent, kIoFailed that
// the lookup itself failed. The empty path is the root, which exists without a row. The caller
// holds mutex_.
bool SqliteRegistry::KeyExistsLocked(const std::string& path, long& status) {
    status = regerr::kSuccess;
    if (path.empty()) return true;
    Statement q(PreparedLocked("SELECT 1 FROM reg_keys WHERE path = ?1"));
    if (!q.Ok()) {
        status = regerr::kIoFailed;
        return false;
    }
    q.Text(1, path);
    int rc = q.Step();
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        LogSqlite(db_, "looking up a key");
        status = regerr::kIoFailed;
    }
    return false;
}

// Inserts the key and each of its parents, shortest first; rows already there are ignored. For
// A\B\C the search stops at 1, then 3, then finds nothing, so the parts are A, A\B and A\B\C. An
// empty path inserts nothing and succeeds. Runs inside WriteTransaction, so a failure halfway
// leaves no partial chain.
long SqliteRegistry::EnsureKeyLocked(const std::string& path) {
    Statement ins(PreparedLocked("INSERT OR IGNORE INTO reg_keys(path) VALUES (?1)"));
    if (!ins.Ok()) return regerr::kIoFailed;
    for (std::size_t end = 0; end != std::string::npos && !path.empty();) {
        end = path.find('\\', end + 1);
        std::string_view part = std::string_view(path).substr(0, end == std::string::npos ? path.size() : end);
        // A statement that has been stepped refuses new bindings until it is reset.
        sqlite3_reset(ins.get());
        ins.Text(1, part);
        if (ins.Step() != SQLITE_DONE) {
            LogSqlite(db_, "creating a key");
            return regerr::kIoFailed;
        }
    }
    return regerr::kSuccess;
}

long SqliteRegistry::OpenKey(RegRoot root, std::string_view path) {
    std::string p = NormalizeKeyPath(path);
    // The machine root is answered from machine_ alone, without the mutex or the database.
    if (root == RegRoot::LocalMachine) return machine_.HasKey(p) ? regerr::kSuccess : regerr::kNotFound;
    if (root != RegRoot::CurrentUser) return regerr::kNotFound;
    std::lock_guard lock(mutex_);
    long status;
    if (KeyExistsLocked(p, status)) return regerr::kSuccess;
    return status != regerr::kSuccess ? status : regerr::kNotFound;
}

long SqliteRegistry::CreateKey(RegRoot root, std::string_view path) {
    std::string p = NormalizeKeyPath(path);
    // Machine values cannot be changed through this class: creating a key that exists succeeds, a
    // new one is refused.
    if (root == RegRoot::LocalMachine) return machine_.HasKey(p) ? regerr::kSuccess : regerr::kAccessDenied;
    if (root != RegRoot::CurrentUser) return regerr::kAccessDenied;
    std::lock_guard lock(mutex_);
    long status;
    // An existing key returns before a transaction begins, so this path takes no write lock.
    if (KeyExistsLocked(p, status)) return regerr::kSuccess;
    if (status != regerr::kSuccess) return status;
    return WriteTransaction([&] { return EnsureKeyLocked(p); });
}

long SqliteRegistry::GetValue(RegRoot root, std::string_view path, std::string_view name,
                              RegValue& value) {
    std::string p = NormalizeKeyPath(path);
    if (root == RegRoot::LocalMachine) return machine_.Get(p, name, value);
    if (root != RegRoot::CurrentUser) return regerr::kNotFound;
    std::lock_guard lock(mutex_);
    Statement q(PreparedLocked("SELECT type, data FROM reg_values WHERE path = ?1 AND name = ?2"));
    if (!q.Ok()) return regerr::kIoFailed;
    q.Text(1, p);
    q.Text(2, name);
    int rc = q.Step();
    if (rc == SQLITE_DONE) return regerr::kNotFound;
    if (rc != SQLITE_ROW) {
        LogSqlite(db_, "reading a value");
        return regerr::kIoFailed;
    }
    // The file may hold rows this program did not write, so size and type are checked before
    // anything is copied. The type must fit 32 unsigned bits, and value stays untouched on every
    // failure here.
    const int bytes = sqlite3_column_bytes(q.get(), 1);
    const std::int64_t type = sqlite3_column_int64(q.get(), 0);
    if (bytes < 0 || static_cast<std::uint32_t>(bytes) > kMaxRegistryValueSize || type < 0 ||
        type > 0xFFFFFFFFLL) {
        LogLine() << "Settings store: value " << p << "\\" << name << " is out of bounds";
        return regerr::kIoFailed;
    }
    const void* data = sqlite3_column_blob(q.get(), 1);
    value.type = static_cast<RegType>(type);
    // The column pointer is valid only until the statement is reset, so the bytes are copied while
    // q still lives. An empty blob comes back as null, hence the literal with a length of zero.
    value.data.assign(data ? static_cast<const char*>(data) : "", static_cast<std::size_t>(bytes));
    return regerr::kSuccess;
}

long SqliteRegistry::SetValue(RegRoot root, std::string_view path, std::string_view name,
                              RegType type, const void* data, std::uint32_t size) {
    if (root != RegRoot::CurrentUser) return regerr::kAccessDenied;
    if (size > kMaxRegistryValueSize || (size && !data)) return regerr::kInvalidParameter;
    std::string p = NormalizeKeyPath(path);
    std::lock_guard lock(mutex_);
    return WriteTransaction([&] {
        // The key and its parents are made in the same transaction as the value, so no value is
        // stored without its key.
        long rc = EnsureKeyLocked(p);
        if (rc != regerr::kSuccess) return rc;
        // REPLACE overwrites the row with the same path and name. As both compare with NOCASE,
        // writing Fuzz replaces FUZZ and leaves the new spelling.
        Statement s(PreparedLocked("INSERT OR REPLACE INTO reg_values(path, name, type, data) VALUES (?1, ?2, ?3, ?4)"));
        if (!s.Ok()) return regerr::kIoFailed;
        s.Text(1, p);
        s.Text(2, name);
        s.Int(3, static_cast<std::int64_t>(type));
        s.Blob(4, data, size);
        if (s.Step() != SQLITE_DONE) {
            LogSqlite(db_, "writing a value");
            return regerr::kIoFailed;
        }
        return regerr::kSuccess;
    });
}

long SqliteRegistry::DeleteValue(RegRoot root, std::string_view path, std::string_view name) {
    if (root != RegRoot::CurrentUser) return regerr::kAccessDenied;
    std::string p = NormalizeKeyPath(path);
    std::lock_guard lock(mutex_);
    return WriteTransaction([&] {
        Statement s(PreparedLocked("DELETE FROM reg_values WHERE path = ?1 AND name = ?2"));
        if (!s.Ok()) return regerr::kIoFailed;
        s.Text(1, p);
        s.Text(2, name);
        if (s.Step() != SQLITE_DONE) return regerr::kIoFailed;
        // The count of deleted rows tells a removed value from a missing one. The key's own row
        // stays even when its last value goes.
        return sqlite3_changes(db_) > 0 ? regerr::kSuccess : regerr::kNotFound;
    });
}

long SqliteRegistry::DeleteKeyTree(RegRoot root, std::string_view path) {
    if (root != RegRoot::CurrentUser) return regerr::kAccessDenied;
    std::string p = NormalizeKeyPath(path);
    std::lock_guard lock(mutex_);
    return WriteTransaction([&] {
        // The key itself and every path below it ("key\...").
        const char* where =
            " WHERE ?1 = '' OR path = ?1 OR substr(path, 1, length(?1) + 1) = (?1 || '\\') COLLATE NOCASE";
        std::string delValues = std::string("DELETE FROM reg_values") + where;
        std::string delKeys = std::string("DELETE FROM reg_keys") + where;
        Statement v(db_, delValues.c_str());
        if (!v.Ok()) return regerr::kIoFailed;
        v.Text(1, p);
        if (v.Step() != SQLITE_DONE) return regerr::kIoFailed;
        int values = sqlite3_changes(db_);
        // Both statements are finalized when body returns, and so before WriteTransaction commits.
        Statement k(db_, delKeys.c_str());
        if (!k.Ok()) return regerr::kIoFailed;
        k.Text(1, p);
        if (k.Step() != SQLITE_DONE) return regerr::kIoFailed;
        int keys = sqlite3_changes(db_);
        return (keys > 0 || values > 0) ? regerr::kSuccess : regerr::kNotFound;
    });
}

namespace {

/// The journal files SQLite keeps beside a store.
constexpr const char* kStoreJournals[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path named = file;
    named += suffix;
    return named;
}

/// A file at `path` that is not a plain file (a link, a folder, a device).
bool NotPlainFile(const std::filesystem::path& path) {
    // lstat looks at a link itself and not at its target, so a link to a plain file counts as not
    // plain. A path that is missing or cannot be examined gives false.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

/// The store itself is not a database SQLite reads (random bytes, damage).
bool StoreUnreadable(const std::filesystem::path& file) {
    if (NotPlainFile(file)) return true;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Opening does not yet read the file's contents; the query on the schema forces SQLite to do
    // so.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Other errors, such as a lock or a missing permission, do not count as damage, so the caller
    // leaves the store in place.
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

struct SetAside {
    std::filesystem::path from;  ///< the first file moved, as it was named
    std::filesystem::path to;    ///< where it went (empty: nothing was moved)
};

/// Moves the store at `file` with its journals aside (`wholeStore`), or only
/// its journal files that are not plain files; never through a link. The
/// first of them moved and where it went, or nothing when nothing was moved.
SetAside SetStoreAside(const std::filesystem::path& file, bool wholeStore) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link is present too.
    auto present = [&ec](const std::filesystem::path& p) {
        return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
    };
    bool any = wholeStore && present(file);
    for (const char* journal : kStoreJournals) any |= NotPlainFile(WithSuffix(file, journal));
    // Nothing to move is the normal case at start-up, when the journals are plain files or absent.
    if (!any) return {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path aside = WithSuffix(file, std::string(".damaged-") + stamp);
    // A name already taken in the same second gets -2, then -3 and so on, so an earlier copy is
    // not overwritten.
    for (int n = 2; present(aside); ++n) aside = WithSuffix(file, std::string(".damaged-") + stamp + "-" + std::to_string(n));
    SetAside moved;
    if (wholeStore) {
        // The store goes first. If it cannot be moved, its journals stay beside it and the empty
        // result tells the caller not to retry.
        if (::rename(file.c_str(), aside.c_str()) != 0) return {};
        moved = {file, aside};
    }
    for (const char* journal : kStoreJournals) {
        // The suffix goes after the new name, so a moved journal still matches the moved store by
        // name.
        const std::filesystem::path from = WithSuffix(file, journal), to = WithSuffix(aside, journal);
        if (!present(from) || !(wholeStore || NotPlainFile(from))) continue;
        // Only the first move is recorded: the store itself when it went, otherwise the first odd
        // journal.
        if (::rename(from.c_str(), to.c_str()) == 0 && moved.to.empty()) moved = {from, to};
    }
    return moved;
}

}  // namespace

// Ends with a usable registry in every case: the file as it stands, a fresh file after the
// unreadable one was moved, or memory. The flags and paths in the result tell the caller which of
// these happened and what to show the user.
UserStore OpenUserStore(const std::filesystem::path& file, const InstallationValues& machine) {
    UserStore store;
    if (!file.empty()) {
        // A journal file planted as a link would be written through: it goes
        // before the store is opened. A store SQLite cannot read goes whole.
        SetAside moved = SetStoreAside(file, false);
        store.journalOnly = !moved.to.empty();
        store.registry = SqliteRegistry::Open(file, machine);
        // A store that fails to open for another reason is not moved; the program then runs from
        // memory and the file stays for the next start.
        if (!store.registry && StoreUnreadable(file)) {
            if (SetAside whole = SetStoreAside(file, true); !whole.to.empty()) {
                // The whole store's move replaces an earlier journal move in the report, so the
                // message names the store.
                moved = whole;
                store.journalOnly = false;
                store.registry = SqliteRegistry::Open(file, machine);
            }
        }
        store.setAside = moved.to;
        store.damaged = moved.from;
        if (!store.setAside.empty())
            LogLine() << "Settings store: " << store.damaged.string()
                      << (store.journalOnly ? " is not a plain file" : " could not be read")
                      << " and was set aside as " << store.setAside.string();
    }
    // Has to be taken before the fallback below, after which registry is never null.
    store.kept = store.registry != nullptr;
    if (!store.registry) {
        // The installation values stay, so the program still finds its folders.
        auto memory = std::make_unique<MemoryRegistry>();
        machine.CopyTo(*memory);
        store.registry = std::move(memory);
    }
    return store;
}

// Expects a store whose setAside is filled, which InstallUserRegistry checks first; otherwise the
// text would have empty paths.
std::wstring SetAsideText(const UserStore& store) {
    if (store.journalOnly)
        return L"The settings file's journal\n" + Utf8ToWide(store.damaged.string()) +
               L"\nis not a plain file (a link, a folder or a device), and the settings would be written through "
               L"it. It was set aside as\n" +
               Utf8ToWide(store.setAside.string()) + L"\nand your settings are kept.";
    return L"The settings file\n" + Utf8ToWide(store.damaged.string()) + L"\ncould not be read. It was set aside as\n" +
           Utf8ToWide(store.setAside.string()) + L"\nand the program starts with fresh settings.";
}

// The first call opens the store and later calls only install it again. The static store keeps
// ownership until the program ends, as SetRegistry is given a bare pointer.
bool InstallUserRegistry() {
    static UserStore store;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (!store.registry) {
        const std::filesystem::path file = SqliteRegistry::UserRegistryFile();
        if (file.empty()) Log("Settings store: no home folder for the settings file\n");
        store = OpenUserStore(file, InstallationValues::Load(InstallationValues::DefaultFile()));
        if (!store.setAside.empty()) ShowMessageBox(SetAsideText(store), L"Settings", kMbOk | kMbIconWarning);
    }
    SetRegistry(store.registry.get());
    // The memory registry is installed even so; false only reports that changes will not outlast
    // the process.
    if (!store.kept) {
        Log("Settings store: the user's settings file cannot be used; settings are kept in memory only\n");
        return false;
    }
    return true;
}

}  // namespace orva::platform
