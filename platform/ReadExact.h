#pragma once
// Reads a fixed number of bytes of a binary file.
#include <cstddef>
#include <istream>

namespace orva::platform {

/// Reads n bytes into out; false when the stream ended or failed first.
inline bool ReadExact(std::istream& in, void* out, std::size_t n) {
    in.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n;
}

}  // namespace orva::platform
