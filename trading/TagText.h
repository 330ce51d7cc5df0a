#pragma once
// The small pieces every order and hedge block shares: the "<GET>",
// "<SUCCESS>" and "<ERROR>" answers, a reader that takes elements in their
// written order from one running position, and the value forms of the
// blocks (six-decimal reals, upper-case hexadecimal colours, free text as
// escaped UTF-8).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "marketdata/VDate.h"
#include "trading/Money.h"

namespace orva::trading {

inline constexpr const char* kGet = "<GET>";
inline constexpr const char* kSuccess = "<SUCCESS>";

/// The text without blanks, tabs and line breaks at either end.
std::string Trim(std::string_view text);

/// The value of the element `tag` found from `cursor`, which then moves past
/// its closing tag; false (cursor kept) when the element or its closing tag
/// is missing.
bool FindElement(const std::string& text, const std::string& tag, int& cursor, std::string& value);

/// How a walk over a list's elements ended.
struct ListWalk {
    /// False when a wanted element without its closing tag ended it early.
    bool whole = true;
    /// Wanted elements that lost their closing tag before another wanted
    /// element began: each was left out, the walk went on with the next.
    int unended = 0;
};

/// Walks the elements of a list's content in their written order: an element
/// whose tag `wanted` takes is handed to `visit` with its value, and one of
/// them without its closing tag ends the walk; any other element is stepped
/// over whole when it is closed, else over its tag alone.
/// A wanted element whose value holds the opening tag of another wanted one
/// (one that `holds` does not let it hold) has lost its own closing tag, so
/// that two elements ran together: it is left out, counted, and the walk
/// goes on from the element inside it.
ListWalk ForEachListElement(
    const std::string& content, const std::function<bool(const std::string& tag)>& wanted,
    const std::function<void(const std::string& tag, std::string value)>& visit,
    const std::function<bool(const std::string& outer, const std::string& inner)>& holds = {});

/// Reads the elements of one block in their written order: each is searched
/// from the position after the last one found; a missing one leaves the
/// position where it was.
class TagReader {
public:
    explicit TagReader(const std::string& text) : text_(text) {}
    bool Find(const std::string& tag, std::string& value) { return FindElement(text_, tag, cursor_, value); }
    int Cursor() const { return cursor_; }

private:
    const std::string& text_;
    int cursor_ = 0;
};

/// A double as single precision; 0 for a value beyond its range.
float NarrowToFloat(double value);
/// "%f" then narrowed to single precision and widened again.
double ReadSingle(std::string_view value);
float ReadFloat(std::string_view value);
/// "%X": true and the number when the value holds one.
bool ReadHex(std::string_view value, std::uint32_t& out);
/// Upper-case hexadecimal without leading zeros ("%X").
std::string FormatHex(std::uint32_t value);

/// A money or price value of a block. A value that holds no number reads as
/// 0, as ReadReal reads it; one that holds a number read as not finite, out
/// of range or beyond kMaxMoneyAmount in size is refused: false, `out` kept.
bool ReadBookAmount(std::string_view value, double& out);
/// A quantity of a block: false (`out` kept) for one below `least` or beyond
/// the largest order, or a number too long for any integer; else as ReadInt.
/// An order's quantity is at least 1, as every dialog that enters one asks.
bool ReadBookQuantity(std::string_view value, std::int32_t& out, std::int32_t least = 0);
/// A date of a block as ParseTagDate reads it; false (`out` kept) for a
/// value that holds no date (the unset date reads only from its own text) or
/// a date outside the program's calendar (kFirstBookDate to kLastBookDate).
bool ReadBookDate(std::string_view value, orva::marketdata::VDate& out);
/// The first and last day a date of the book can be: the program's calendar
/// starts on 1 January 1901, and no market data or order reaches past 2099.
orva::marketdata::VDate FirstBookDate();
orva::marketdata::VDate LastBookDate();
/// A commission of a block: false (`out` kept) for one below 0, beyond
/// kMaxCommission, or not a number; an empty value reads as 0.
bool ReadBookCommission(std::string_view value, double& out);

/// Free text of a block: UTF-8 with "&", "<", ">" escaped, and back.
std::string TextValue(const std::wstring& text);
std::wstring ReadTextValue(const std::string& value);

/// "<TAG>value</TAG>\r\n" for a tag given with its brackets ("<GTC>").
std::string Line(std::string_view tag, std::string_view value);

}  // namespace orva::trading
