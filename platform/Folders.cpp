/*
 * Finds the user's standard folders, creates private ones and tells whether the user has
 * administrator rights. Folder lookups try an environment variable first, then fall back to paths
 * under the home folder, which itself falls back to the password database. An empty path means
 * that nothing was found, so callers test for it before appending to the result.
 */
#include "platform/Folders.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace orva::platform {

namespace fs = std::filesystem;

namespace {

// A relative value counts as unset, so a result never depends on the working directory.
fs::path AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (v && v[0] == '/') return fs::path(v);
    return {};
}

fs::path XdgFolder(const char* variable, const char* fallbackUnderHome) {
    fs::path p = AbsoluteEnv(variable);
    if (!p.empty()) return p;
    fs::path home = HomeFolder();
    if (home.empty()) return {};
    return home / fallbackUnderHome;
}

// Reads XDG_DOCUMENTS_DIR="$HOME/Documents" from user-dirs.dirs.
fs::path DocumentsFromUserDirs(const fs::path& home) {
    fs::path file = XdgConfigHome() / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    int lines = 0;
    // Reads at most 999 lines, which bounds the work on an oversized file.
    while (in && std::getline(in, line) && ++lines < 1000) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.size() > 4096 || line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The quotes must be gone by now for the prefix to match. Strings are joined because the
        // rest starts with a slash, and the path operator / would drop the home folder:
        // "$HOME/Docs" with home /home/u gives /home/u/Docs.
        if (value.compare(0, 5, "$HOME") == 0) {
            if (home.empty()) return {};
            return fs::path(home.string() + value.substr(5));
        }
        if (!value.empty() && value[0] == '/') return fs::path(value);
    }
    return {};
}

}  // namespace

fs::path HomeFolder() {
    fs::path p = AbsoluteEnv("HOME");
    if (!p.empty()) return p;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    // A user without an entry gives return value 0 but a null result, so both are tested. pw_dir
    // points into buf and is copied into the path before buf is freed.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && pw.pw_dir &&
        pw.pw_dir[0] == '/')
        return fs::path(pw.pw_dir);
    return {};
}

fs::path XdgDataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
fs::path XdgConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
fs::path XdgStateHome() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }
fs::path XdgCacheHome() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

fs::path DocumentsFolder() {
    fs::path p = AbsoluteEnv("XDG_DOCUMENTS_DIR");
    if (!p.empty()) return p;
    fs::path home = HomeFolder();
    p = DocumentsFromUserDirs(home);
    if (!p.empty()) return p;
    if (home.empty()) return {};
    std::error_code ec;
    // With the error code argument a failed lookup yields false instead of throwing, and the home
    // folder is returned.
    if (fs::is_directory(home / "Documents", ec)) return home / "Documents";
    return home;
}

fs::path ExecutablePath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return p;
}

bool EnsurePrivateFolder(const fs::path& folder, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + folder.string();
        return false;
    };
    if (folder.empty() || !folder.is_absolute()) return fail("not an absolute folder");
    // Create the missing parts one by one, each new one private.
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (part == "/") continue;
        // For /a/b this makes /a, then /a/b. A part that already exists is accepted and keeps its
        // mode; only the last one is examined below.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return fail(std::string("cannot create folder (") + std::strerror(errno) + ")");
    }
    struct stat st {};
    // EEXIST says only that the name is taken, not by what. stat would follow a link, and the link
    // test below could then never match.
    if (::lstat(folder.c_str(), &st) != 0) return fail("cannot examine folder");
    if (S_ISLNK(st.st_mode)) return fail("folder is a symbolic link");
    if (!S_ISDIR(st.st_mode)) return fail("not a folder");
    if (st.st_uid != ::geteuid()) return fail("folder belongs to another user");
    // Mode 0755 leaves 0055 under the mask and is changed to 0700; a mode without group or other
    // bits stays as it is.
    if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return fail("cannot make folder private");
    return true;
}

bool IsAdminAccount(unsigned effectiveUserId, const std::vector<std::string>& groupNames) {
    if (effectiveUserId == 0) return true;
    for (const std::string& name : groupNames)
        if (name == "sudo" || name == "wheel" || name == "admin") return true;
    return false;
}

bool IsUserAdmin() {
    const uid_t euid = ::geteuid();
    if (euid == 0) return true;
    // A size of 0 only asks for the number of groups.
    int count = ::getgroups(0, nullptr);
    if (count < 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count) + 1);
    count = ::getgroups(count, groups.data());
    if (count < 0) return false;
    groups.resize(static_cast<std::size_t>(count));
    // The list from getgroups may lack the effective group, so it is added; a duplicate does no
    // harm to a search by name.
    groups.push_back(::getegid());
    std::vector<std::string> names;
    std::vector<char> buf(16384);
    for (gid_t g : groups) {
        group gr{};
        group* result = nullptr;
        // A group without an entry is skipped. The name is copied, so buf can be reused for the
        // next group.
        if (getgrgid_r(g, &gr, buf.data(), buf.size(), &result) == 0 && result && gr.gr_name)
            names.emplace_back(gr.gr_name);
    }
    return IsAdminAccount(euid, names);
}

}  // namespace orva::platform
