/*
 * Finds the version section of a 64-bit little-endian ELF file and turns its text lines into
 * version strings. ReadVersionBlock goes from the file header to the section table, loads the
 * section names and looks for the matching section. GetModuleVersion picks the entries out of that
 * text, and CollectFileVersions repeats this for a list of files. A file that cannot be opened,
 * has another format or lacks the section gives an empty block.
 */
#include "app/ModuleVersion.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace orva::app {

namespace {

// 64-bit little-endian ELF: the header's section table fields and a section
// header's name, offset and size.
constexpr std::size_t kVersionElfHeaderSize = 64;
constexpr std::size_t kVersionSectionHeaderSize = 64;
constexpr std::uint64_t kVersionMostSectionBytes = 1u << 20;  // a version block is small; anything larger is not one

template <class T>
T VersionLittle(const unsigned char* p) {
    T v = 0;
    // The first byte is the lowest: 34 12 gives 0x1234, whatever the byte order of the machine.
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(p[i]) << (8 * i);
    return v;
}

bool VersionReadAt(std::ifstream& in, std::uint64_t offset, void* buffer, std::size_t size) {
    // An earlier read past the end leaves the stream in a failed state, in which the seek would
    // not work.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

bool VersionReadSection(std::ifstream& in, std::uint64_t offset, std::uint64_t size, std::string& out) {
    // The size comes from the file, so it is checked before memory is set aside for it.
    if (size > kVersionMostSectionBytes) return false;
    out.assign(static_cast<std::size_t>(size), '\0');
    return VersionReadAt(in, offset, out.data(), out.size());
}

/// "a.b.c.d" into its four 16-bit parts, formatted again as "%u.%u.%u.%u";
/// empty when the text is not four such numbers.
std::string VersionText(const std::string& text) {
    std::array<unsigned, 4> parts{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::size_t used = 0;
        unsigned long v = 0;
        const std::string rest = text.substr(at);
        // stoul would also take leading blanks or a sign, so the first character must be a digit.
        if (rest.empty() || rest[0] < '0' || rest[0] > '9') return {};
        v = std::stoul(rest, &used);
        if (v > 0xFFFF) return {};
        parts[i] = static_cast<unsigned>(v);
        at += used;
        // A dot must follow each of the first three parts: "1.2.3" ends after the third and gives
        // an empty text.
        if (i < 3) {
            if (at >= text.size() || text[at] != '.') return {};
            ++at;
        }
    }
    if (at != text.size()) return {};
    char out[32];
    std::snprintf(out, sizeof out, "%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
    return out;
}

/// The value of a line "<key>=<value>" of the block; empty when there is none.
std::string VersionEntry(const std::string& block, const std::string& key) {
    std::istringstream lines(block);
    std::string line;
    // The character after the key must be the equals sign, so that a longer key with the same
    // start does not match. The first matching line wins.
    while (std::getline(lines, line))
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=')
            return line.substr(key.size() + 1);
    return {};
}

}  // namespace

std::string ReadVersionBlock(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    unsigned char header[kVersionElfHeaderSize];
    if (!VersionReadAt(in, 0, header, sizeof header)) return {};
    // The literal is split because E would otherwise be read as a further digit of the hex escape.
    if (std::memcmp(header, "\x7F" "ELF", 4) != 0 || header[4] != 2 || header[5] != 1) return {};
    const auto sectionTable = VersionLittle<std::uint64_t>(header + 0x28);
    const auto entrySize = VersionLittle<std::uint16_t>(header + 0x3A);
    const auto count = VersionLittle<std::uint16_t>(header + 0x3C);
    const auto namesIndex = VersionLittle<std::uint16_t>(header + 0x3E);
    // Entries may be longer than 64 bytes: the table is stepped by entrySize while only the first
    // 64 bytes of each are read. The index check also rejects a count of zero.
    if (entrySize < kVersionSectionHeaderSize || namesIndex >= count) return {};
    auto sectionHeader = [&](std::uint16_t index, unsigned char* out) {
        return VersionReadAt(in, sectionTable + std::uint64_t{index} * entrySize, out, kVersionSectionHeaderSize);
    };
    unsigned char names[kVersionSectionHeaderSize];
    if (!sectionHeader(namesIndex, names)) return {};
    std::string nameTable;
    if (!VersionReadSection(in, VersionLittle<std::uint64_t>(names + 24), VersionLittle<std::uint64_t>(names + 32), nameTable)) return {};
    for (std::uint16_t i = 0; i < count; ++i) {
        unsigned char section[kVersionSectionHeaderSize];
        if (!sectionHeader(i, section)) return {};
        const auto nameAt = VersionLittle<std::uint32_t>(section);
        // strcmp needs a start inside the table; the string's own terminator then stops it even
        // when the last name has none.
        if (nameAt >= nameTable.size()) continue;
        if (std::strcmp(nameTable.c_str() + nameAt, kVersionSection) != 0) continue;
        std::string block;
        if (!VersionReadSection(in, VersionLittle<std::uint64_t>(section + 24), VersionLittle<std::uint64_t>(section + 32), block))
            return {};
        // The text ends at its first zero byte, which the macro's string literal brings along;
        // without one, find returns npos and the whole section is kept.
        return block.substr(0, block.find('\0'));
    }
    return {};
}

void GetModuleVersion(VersionInfoStrings& record, const std::filesystem::path& file, const char* languageCodePage,
                      const char* valueName) {
    platform::Log("GetVersionInfo " + file.string() + "\n");
    const std::string block = ReadVersionBlock(file);
    if (block.empty()) {
        record.fileVersion.clear();
        record.productVersion.clear();
        platform::Log("dwVerInfoSize zero\n");
        return;
    }
    record.productVersion = VersionText(VersionEntry(block, "ProductVersion"));
    platform::Log("\tfixed product version: " + record.productVersion + "\n");
    record.fileVersion = VersionText(VersionEntry(block, "FileVersion"));
    if (languageCodePage != nullptr && valueName != nullptr) {
        platform::Log(std::string("\tAttempting to get version info with language id : ") + languageCodePage +
                      " and info type: " + valueName + "\n");
        const std::string value =
            VersionEntry(block, std::string("\\StringFileInfo\\") + languageCodePage + "\\" + valueName);
        // A missing or empty entry leaves the caller's value in place, and the line below then
        // logs that older value.
        if (!value.empty()) record.value = value;
        platform::Log("\tversion info: " + record.value + "\n");
    }
}

std::vector<FileVersion> CollectFileVersions(const std::vector<std::filesystem::path>& files) {
    std::vector<FileVersion> out;
    for (const std::filesystem::path& file : files) {
        VersionInfoStrings record;
        GetModuleVersion(record, file);
        // A block whose file version is not four valid numbers is left out too.
        if (!record.fileVersion.empty()) out.push_back({file.filename().string(), record.fileVersion});
    }
    return out;
}

}  // namespace orva::app
