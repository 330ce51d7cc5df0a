// Reading an executable's version block: this test program's own, blocks
// written into small executables of the test's making, files without one.
#include "app/ModuleVersion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/Log.h"
#include "testsupport/TempDir.h"

// This block ends up in the test program's own file, where tests read it back through
// kModuleVersionSelf. The two versions differ so that a mix-up of the entries would show.
ORVA_VERSION_BLOCK(kModuleVersionTestBlock,
                   "FileVersion=7.6.5.4\n"
                   "ProductVersion=7.6.0.0\n"
                   "\\StringFileInfo\\040904b0\\CompanyName=Velmor Software\n"
                   "\\StringFileInfo\\040904b0\\ProductName=Version block test\n");

namespace orva::app {
namespace {

// On Linux this link leads to the running executable, so the tests need not know where it was
// built.
const std::filesystem::path kModuleVersionSelf = "/proc/self/exe";

// Writes the lowest byte first, the order VersionLittle reads: 0x1234 in two bytes becomes 34 12.
// Bytes are overwritten in place, so out must already reach at + bytes.
void ModuleVersionPut(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

/// A 64-bit little-endian ELF file with the section-name table and, when
/// `block` is given, a version section holding it.
std::string ModuleVersionElf(const std::string* block) {
    // The explicit length 11 keeps the zero bytes of the literal. The name .shstrtab then starts
    // at offset 1 and the version section's name at offset 11, the numbers handed to section
    // below.
    const std::string names = std::string("\0.shstrtab\0", 11) + kVersionSection + '\0';
    std::string file(64, '\0');
    file.replace(0, 4, "\x7F" "ELF");
    file[4] = 2;  // 64-bit
    file[5] = 1;  // little-endian
    file[6] = 1;
    const std::size_t namesAt = file.size();
    file += names;
    // The 64 header bytes and 24 bytes of names put the block at offset 88. For the 47 characters
    // of the block "good" further down and its closing zero, the section table then starts at 136.
    const std::size_t blockAt = file.size();
    if (block) file += *block + '\0';
    const std::size_t tableAt = file.size();
    const int count = block ? 3 : 2;
    // Entry 0 stays all zero, as ELF reserves it; its name offset 0 leads to the empty name, which
    // matches nothing.
    file += std::string(64 * count, '\0');
    // Fills only the fields the reader looks at: name offset, file offset and size.
    auto section = [&](int index, std::uint32_t nameAt, std::size_t offset, std::size_t size) {
        const std::size_t h = tableAt + 64 * index;
        ModuleVersionPut(file, h, nameAt, 4);
        ModuleVersionPut(file, h + 24, offset, 8);
        ModuleVersionPut(file, h + 32, size, 8);
    };
    section(1, 1, namesAt, names.size());
    if (block) section(2, 11, blockAt, block->size() + 1);
    ModuleVersionPut(file, 0x28, tableAt, 8);
    ModuleVersionPut(file, 0x3A, 64, 2);
    ModuleVersionPut(file, 0x3C, count, 2);
    ModuleVersionPut(file, 0x3E, 1, 2);
    return file;
}

TEST(ModuleVersion, ReadsTheVersionBlockOfARunningProgram) {
    platform::ScopedLogCapture log;
    VersionInfoStrings record;
    GetModuleVersion(record, kModuleVersionSelf, "040904b0", "CompanyName");
    EXPECT_EQ(record.fileVersion, "7.6.5.4");
    EXPECT_EQ(record.productVersion, "7.6.0.0");
    EXPECT_EQ(record.value, "Velmor Software");
    // The whole log is compared, so a changed step or order fails here. Of the two versions, only
    // the product version is logged.
    EXPECT_EQ(log.Text(), "GetVersionInfo /proc/self/exe\n"
                          "\tfixed product version: 7.6.0.0\n"
                          "\tAttempting to get version info with language id : 040904b0 and info type: "
                          "CompanyName\n"
                          "\tversion info: Velmor Software\n");
}

TEST(ModuleVersion, TheNamedValueIsLookedUpOnlyWithBothItsParts) {
    struct Case {
        const char* name;
        const char* language;
        const char* valueName;
        std::string value;  ///< the record's value afterwards (it starts as "before")
        bool asked;         ///< the log tells of the lookup
    };
    const Case cases[] = {
        {"product name", "040904b0", "ProductName", "Version block test", true},
        {"a name the block lacks", "040904b0", "LegalCopyright", "before", true},
        {"another language", "040704b0", "CompanyName", "before", true},
        {"no name", "040904b0", nullptr, "before", false},
        {"no language", nullptr, "CompanyName", "before", false},
    };
    for (const Case& c : cases) {
        platform::ScopedLogCapture log;
        // Starting from "before" tells a value that was left alone from one that was emptied.
        VersionInfoStrings record{"before", "", ""};
        GetModuleVersion(record, kModuleVersionSelf, c.language, c.valueName);
        EXPECT_EQ(record.value, c.value) << c.name;
        EXPECT_EQ(record.fileVersion, "7.6.5.4") << c.name;
        EXPECT_EQ(log.Contains("Attempting to get version info"), c.asked) << c.name;
    }
}

TEST(ModuleVersion, FilesWithoutAReadableBlockHaveNoVersion) {
    orva::test::TempDir dir;
    const std::string good = "FileVersion=1.2.3.4\nProductVersion=65535.0.0.9\n";
    // 65536 is one past the largest 16-bit part, and "1.2.3" lacks the fourth. The block itself is
    // found, so the log does not report a missing one.
    const std::string wide = "FileVersion=1.2.3.65536\nProductVersion=1.2.3\n";
    const std::string words = "FileVersion=one.two\n";
    auto write = [&dir](const char* name, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    };
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string fileVersion, productVersion;
        bool noBlock;  ///< the log says the file has no version information
    };
    const Case cases[] = {
        {"a block", write("good", ModuleVersionElf(&good)), "1.2.3.4", "65535.0.0.9", false},
        {"parts past 16 bits, three parts", write("wide", ModuleVersionElf(&wide)), "", "", false},
        {"words for numbers", write("words", ModuleVersionElf(&words)), "", "", false},
        {"no version section", write("bare", ModuleVersionElf(nullptr)), "", "", true},
        {"a text file", write("text", "FileVersion=1.2.3.4\n"), "", "", true},
        {"an empty file", write("empty", ""), "", "", true},
        {"no file", dir / "missing", "", "", true},
    };
    for (const Case& c : cases) {
        platform::ScopedLogCapture log;
        // The filled versions show that a failed reading wipes old ones. None of the files has the
        // entry asked for, so "kept" must remain.
        VersionInfoStrings record{"kept", "9.9.9.9", "9.9.9.9"};
        GetModuleVersion(record, c.file, "040904b0", "CompanyName");
        EXPECT_EQ(record.fileVersion, c.fileVersion) << c.name;
        EXPECT_EQ(record.productVersion, c.productVersion) << c.name;
        EXPECT_EQ(record.value, "kept") << c.name;
        EXPECT_EQ(log.Contains("dwVerInfoSize zero\n"), c.noBlock) << c.name;
    }
}

TEST(ModuleVersion, TheFileListNamesEachFileWithABlock) {
    orva::test::TempDir dir;
    std::ofstream(dir / "notes.txt") << "no version here";
    platform::ScopedLogCapture log;
    const std::vector<FileVersion> files = CollectFileVersions({kModuleVersionSelf, dir / "notes.txt"});
    ASSERT_EQ(files.size(), 1u);
    // The name is the last part of the path as given, here the link's and not that of the program
    // it leads to.
    EXPECT_EQ(files[0].name, "exe");
    EXPECT_EQ(files[0].version, "7.6.5.4");
    EXPECT_EQ(AboutVersionText(files), "\r\nVersion: exe v7.6.5.4\r\n");
}

}  // namespace
}  // namespace orva::app
