/*
 * Moves the settings of a text tool into plain fields and back, and turns what the user types or
 * picks into values for those fields. Of fills the fields, the Choose and Toggle methods and
 * CheckWidth change them one at a time, and ApplyTo writes them to the tool; until then the tool
 * is untouched. Typed sizes and widths go through one shared integer parser.
 */
#include "tools/TextOptions.h"

#include <cstdlib>
#include <cwctype>

#include "platform/Utf8.h"
#include "tools/ToolText.h"

namespace orva::tools {

namespace {

constexpr std::wstring_view kTextOptionSizes[] = {L"8",  L"9",  L"10", L"11", L"12", L"14", L"16", L"18", L"20",
                                                  L"24", L"26", L"28", L"30", L"36", L"48", L"72", L"96"};
constexpr std::wstring_view kTextOptionJustify[] = {L"Left", L"Center", L"Right"};

/// The decimal integer at the start of a text after blanks: whether there is
/// one, and its value (saturated far beyond any font size).
bool TextOptionsLeadingInteger(std::wstring_view text, long long& value) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    const std::size_t digits = i;
    long long v = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        // Once v has nine digits, further digits are consumed but no longer added, so v stays at
        // or below 999999999 and cannot overflow.
        if (v < 100000000) v = v * 10 + (text[i] - L'0');
        ++i;
    }
    value = negative ? -v : v;
    // A lone sign or an empty text has no digits: the result is false and the value 0.
    return i > digits;
}

}  // namespace

TextOptions::TextOptions() {
    logFont.SetFaceName(L"Arial");
    logFont.height = 120;
    logFont.weight = 400;
    logFont.charSet = 1;
    logFont.quality = 2;
}

TextOptions TextOptions::Of(const ToolText& tool, std::uint32_t chartBackColor) {
    TextOptions o;
    const orva::settings::ToolStyle& s = tool.GetStyle();
    o.text = orva::platform::Utf8ToWide(tool.GetContents());
    o.textColor = s.fontColor;
    o.fillColor = s.background.color;
    o.borderColor = s.foreground.color;
    o.borderWidth = s.foreground.width.x;
    o.showBorder = (s.flags & ToolText::kShowBorder) != 0 ? 1 : 0;
    o.fillBackground = (s.flags & toolflag::kFill) != 0 ? 1 : 0;
    o.logFont = s.font;
    o.justify = s.optional[0];
    o.chartBackColor = chartBackColor;
    return o;
}

bool TextOptions::ApplyTo(ToolText& tool) const {
    const orva::settings::ToolStyle before = tool.GetStyle();
    const std::string contentsBefore = tool.GetHeldContents();
    // Starting from the tool's current style keeps the parts the dialog has no field for, such as
    // the other flag bits.
    orva::settings::ToolStyle s = before;
    s.fontColor = textColor;
    s.background.color = fillColor;
    s.foreground.color = borderColor;
    s.foreground.width.x = borderWidth;
    s.flags = showBorder != 0 ? (s.flags | ToolText::kShowBorder) : (s.flags & ~ToolText::kShowBorder);
    s.flags = fillBackground != 0 ? (s.flags | toolflag::kFill) : (s.flags & ~toolflag::kFill);
    s.font = logFont;
    s.optional[0] = justify;
    tool.SetStyle(s);
    tool.SetContents(orva::platform::WideToUtf8(text));
    // Compares what the tool holds after the setters ran, not the fields, so applying unchanged
    // settings reports no change.
    return !(tool.GetStyle() == before) || tool.GetHeldContents() != contentsBefore;
}

void TextOptions::ChooseFace(std::wstring_view face) {
    if (!face.empty()) logFont.SetFaceName(face);
}

void TextOptions::ChooseSize(std::wstring_view sizeText) {
    long long v = 0;
    // The result can be ignored because the value is 0 without digits. "12.5" reads as 12 and
    // gives a height of 120.
    TextOptionsLeadingInteger(sizeText, v);
    logFont.height = static_cast<std::int32_t>(v * 10);
}

void TextOptions::ToggleBold() { logFont.weight = logFont.weight == 700 ? 400 : 700; }
void TextOptions::ToggleItalic() { logFont.italic = logFont.italic != 0 ? 0 : 1; }
void TextOptions::ToggleUnderline() { logFont.underline = logFont.underline != 0 ? 0 : 1; }

void TextOptions::ChooseJustify(int index) { justify = index >= 0 && index <= 2 ? index : 0; }

// The division drops tenths and the sign goes afterwards: 125 shows as 12, and -120 also as 12.
std::wstring TextOptions::SizeText() const { return std::to_wstring(std::abs(logFont.height / 10)); }

std::span<const std::wstring_view> TextOptions::SizeItems() { return kTextOptionSizes; }
std::span<const std::wstring_view> TextOptions::JustifyItems() { return kTextOptionJustify; }

std::wstring TextOptions::CheckWidth(std::wstring_view typed) {
    long long v = 0;
    std::size_t end = 0;
    while (end < typed.size() && std::iswspace(static_cast<wint_t>(typed[end]))) ++end;
    const bool number = TextOptionsLeadingInteger(typed, v);
    // The whole field must be the integer (blanks around it allowed).
    std::size_t i = typed.size();
    while (i > 0 && std::iswspace(static_cast<wint_t>(typed[i - 1]))) --i;
    // Walks over the sign and digits from the first non-blank and must arrive at i, the end of the
    // last non-blank. For " 7 " both are 2, so 7 passes; for "7a" the walk stops at 1 while i is
    // 2, and the text is refused.
    std::size_t digitsEnd = end;
    if (digitsEnd < i && (typed[digitsEnd] == L'-' || typed[digitsEnd] == L'+')) ++digitsEnd;
    while (digitsEnd < i && typed[digitsEnd] >= L'0' && typed[digitsEnd] <= L'9') ++digitsEnd;
    // The number test is needed too: for a lone "-" the walk does reach i, though there is no
    // digit.
    if (!number || digitsEnd != i) return L"Enter an integer.";
    if (v < 1 || v > 9) return L"Enter an integer between 1 and 9.";
    borderWidth = static_cast<int>(v);
    return {};
}

}  // namespace orva::tools
