#pragma once
// Value conversions of chart block elements: each form written as the block
// holds it ("C" locale, no fixed-size buffers) and read back with the block's
// rules (malformed numbers give 0, colours that do not convert keep their
// value, numbers that do not fit are treated as malformed). Free text is
// escaped ("&", "<", ">") so that no note or marker text can end or forge an
// element.
#include <string>
#include <string_view>

#include "document/ChartBlockTable.h"
#include "settings/TaggedText.h"

namespace orva::document {

/// Appends the decimal digits of a whole number.
void AppendInt(std::string& out, long long value);

/// "<TAG>" and "</TAG>".
std::string OpenTag(std::string_view tag);
std::string CloseTag(std::string_view tag);

/// Appends "<TAG>value</TAG>\r\n" for the member of the form.
void AppendElement(std::string& out, std::string_view tag, BlockForm form, const void* member);
/// Converts a found value into the member of the form; `exact1` is the
/// AUTOSCALE rule (true only for exactly 1).
void ConvertValue(const std::string& value, BlockForm form, void* member, bool exact1 = false);

// The number forms and the free-text escaping are the tagged-text helpers
// that every block shares (orders and hedge records use the same ones).
using orva::settings::EscapeText;
using orva::settings::FormatReal;
using orva::settings::ReadInt;
using orva::settings::ReadReal;
using orva::settings::UnescapeText;

}  // namespace orva::document
