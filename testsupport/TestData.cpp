/*
 * Finds files of the source tree, from the environment variable first, then the compiled-in
 * default, then the current folder, and switches the process to a comma-decimal locale by trying
 * several names until one is installed.
 */
#include "testsupport/TestData.h"

#include <clocale>
#include <cstdlib>
#include <locale>

namespace orva::test {

std::filesystem::path SourcePath(const std::string& relative) {
    const char* root = std::getenv("ORVA_SOURCE_DIR");
#ifdef ORVA_SOURCE_DIR_DEFAULT
    if (!root) root = ORVA_SOURCE_DIR_DEFAULT;
#endif
    return std::filesystem::path(root ? root : ".") / relative;
}

CommaLocaleGuard::CommaLocaleGuard() {
    const char* cur = std::setlocale(LC_ALL, nullptr);
    previous_ = cur ? cur : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name)) {
            try {
                // std::locale throws for a name it does not support; the C locale set above then
                // stays in force and still counts as available.
                std::locale::global(std::locale(name));
            } catch (...) {
            }
            available_ = true;
            return;
        }
    }
}

CommaLocaleGuard::~CommaLocaleGuard() {
    std::setlocale(LC_ALL, previous_.c_str());
    std::locale::global(std::locale::classic());
}

}  // namespace orva::test
