#pragma once
// The binary record of a drawing tool: little-endian 32-bit integers and
// floats, single bytes and fixed blocks, written in order when storing and
// read back in the same order when loading. The version is the book
// archive's format version (points are 8 bytes before version 16).
#include <cstdint>
#include <span>
#include <vector>

namespace orva::tools {

class ToolArchive {
public:
    /// An empty archive that tools write into.
    static ToolArchive ForStoring(int version);
    /// An archive that reads `bytes` as written by a book of `version`.
    static ToolArchive ForLoading(std::vector<std::uint8_t> bytes, int version);

    bool IsStoring() const { return storing_; }
    int Version() const { return version_; }

    void PutInt(std::int32_t v);
    void PutFloat(float v);
    void PutByte(std::uint8_t v);
    void PutBytes(std::span<const std::uint8_t> bytes);

    /// Readers fail (orva::platform::Error) when the record ends early.
    std::int32_t GetInt();
    float GetFloat();
    std::uint8_t GetByte();
    void GetBytes(std::span<std::uint8_t> out);

    /// Stores or loads a value in the archive's direction.
    void Transfer(std::int32_t& v) { storing_ ? PutInt(v) : void(v = GetInt()); }
    void Transfer(float& v) { storing_ ? PutFloat(v) : void(v = GetFloat()); }

    /// A chart point: bar, price and position (12 bytes); records before
    /// version 16 hold no position, which then reads as the bar centre.
    template <class Point>
    void TransferPoint(Point& p) {
        Transfer(p.bar);
        Transfer(p.price);
        if (storing_ || version_ >= 16)
            Transfer(p.position);
        else
            p.position = 50;
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    /// Bytes not yet read.
    std::size_t Remaining() const { return bytes_.size() - readAt_; }

private:
    ToolArchive(bool storing, int version, std::vector<std::uint8_t> bytes)
        : storing_(storing), version_(version), bytes_(std::move(bytes)) {}
    bool storing_;
    int version_;
    std::vector<std::uint8_t> bytes_;
    std::size_t readAt_ = 0;
};

}  // namespace orva::tools
