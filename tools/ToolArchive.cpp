/*
 * Appends the fields of a tool record to a byte buffer, or takes them out again from a read
 * position that only moves forward. No field names, types or lengths are stored, so the reader
 * must ask for the same fields in the same order as the writer.
 */
#include "tools/ToolArchive.h"

#include <bit>
#include <utility>

#include "platform/DrawRecords.h"
#include "platform/Error.h"

namespace orva::tools {

ToolArchive ToolArchive::ForStoring(int version) { return ToolArchive(true, version, {}); }

ToolArchive ToolArchive::ForLoading(std::vector<std::uint8_t> bytes, int version) {
    return ToolArchive(false, version, std::move(bytes));
}

void ToolArchive::PutInt(std::int32_t v) {
    std::uint8_t b[4];
    platform::Put32(b, static_cast<std::uint32_t>(v));
    bytes_.insert(bytes_.end(), b, b + 4);
}

// Stores the float's bit pattern rather than its value, so that it comes back bit for bit.
void ToolArchive::PutFloat(float v) { PutInt(std::bit_cast<std::int32_t>(v)); }

void ToolArchive::PutByte(std::uint8_t v) { bytes_.push_back(v); }

void ToolArchive::PutBytes(std::span<const std::uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

std::int32_t ToolArchive::GetInt() {
    // Checked before the position moves, so it never passes the end and Remaining() cannot wrap
    // around.
    ORVA_REQUIRE(Remaining() >= 4, "the tool record ends before a 4-byte field");
    const std::int32_t v = platform::GetS32(bytes_.data() + readAt_);
    readAt_ += 4;
    return v;
}

float ToolArchive::GetFloat() { return std::bit_cast<float>(GetInt()); }

std::uint8_t ToolArchive::GetByte() {
    ORVA_REQUIRE(Remaining() >= 1, "the tool record ends before a 1-byte field");
    return bytes_[readAt_++];
}

// The caller's span sets the length, which must equal that of the block written.
void ToolArchive::GetBytes(std::span<std::uint8_t> out) {
    ORVA_REQUIRE(Remaining() >= out.size(), "the tool record ends before a block");
    for (std::uint8_t& b : out) b = bytes_[readAt_++];
}

}  // namespace orva::tools
