/*
 * Gives a test a folder of its own, writes files into it and deletes the tree at the end. Process
 * id, a process-wide counter and a random number make up the folder name, so tests running in
 * parallel or in turn rarely meet the same one.
 */
#include "testsupport/TempDir.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <unistd.h>

#include "platform/Error.h"

namespace orva::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = base / ("orva-test-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        // For a folder that already exists this returns false, so the folder is not adopted (and
        // later deleted) and the next attempt takes a new name.
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    ORVA_FAIL("cannot create a temporary test folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path TempDir::Write(std::string_view name, std::string_view bytes) const {
    fs::path p = path_ / name;
    // The name may contain subfolders, such as "a/b.txt"; an ofstream does not create them itself.
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    // Cuts the string to the bytes really read, should the read end early.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace orva::test
