#pragma once
// Reads numbers out of tagged-text values the way the C format readers do
// ("%d", "%X", "%f" and literal characters), but always in the "C" locale,
// without undefined behaviour on overflow, and never past the text's end. A
// field that cannot be read stops the scan; the fields read before it stand.
#include <cstdint>
#include <string_view>

namespace orva::settings {

/// The blanks the C format readers skip (what isspace accepts in the "C" locale).
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

class TagScanner {
public:
    explicit TagScanner(std::string_view text) : text_(text) {}

    /// "%d": blanks, an optional sign and decimal digits that fit 32 bits.
    bool Int(std::int32_t& out);
    /// "%X": blanks, an optional sign, an optional "0x", hexadecimal digits that fit 32 bits.
    bool Hex(std::uint32_t& out);
    /// "%f": blanks and a finite real number.
    bool Real(double& out);
    bool Real(float& out);
    /// A literal character, which must come next (no blanks skipped).
    bool Literal(char c);

    /// False once a field failed.
    bool Ok() const { return ok_; }
    std::size_t Position() const { return pos_; }

private:
    void SkipBlanks();
    bool Fail() { return ok_ = false; }
    std::string_view text_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace orva::settings
