#pragma once
// The version information of the program's executables: each carries a
// version block in a section of its own (ORVA_VERSION_BLOCK), with its file
// version, its product version and named text values by language and code
// page. The About box, the update check and the problem report read it from
// the files themselves. Every reading writes its steps to the program's log.
#include <filesystem>
#include <string>
#include <vector>

#include "app/StartupDialogs.h"

namespace orva::app {

/// The name of the section that holds an executable's version block.
inline constexpr const char* kVersionSection = ".qvn_version";

/// Puts a version block into the executable being built. The block is text:
/// "FileVersion=a.b.c.d", "ProductVersion=a.b.c.d" and
/// "\StringFileInfo\<language and code page>\<name>=<value>" lines, each
/// ended by a line break. One block per executable.
#define ORVA_VERSION_BLOCK(name, text) \
    [[gnu::used, gnu::section(".qvn_version")]] extern const char name[] = text

/// The three texts a reading gives, in this order.
struct VersionInfoStrings {
    std::string value;           ///< the named text value asked for (empty when none was asked or found)
    std::string fileVersion;     ///< "%u.%u.%u.%u", most significant part first
    std::string productVersion;  ///< the same form
};

/// Reads the version block of the executable at `file` into `record`. Without
/// a block (or a readable file) both versions are emptied and the value is
/// left as it was. The named value is looked up only when both
/// `languageCodePage` and `valueName` are given.
void GetModuleVersion(VersionInfoStrings& record, const std::filesystem::path& file,
                      const char* languageCodePage = nullptr, const char* valueName = nullptr);

/// The raw version block of an executable (empty when it has none).
std::string ReadVersionBlock(const std::filesystem::path& file);

/// The program's files and their versions, for the About box: each file
/// that has a version block.
std::vector<FileVersion> CollectFileVersions(const std::vector<std::filesystem::path>& files);

}  // namespace orva::app
