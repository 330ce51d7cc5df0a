/*
 * Fills an order look from numbered settings, writes it back and compares it with another. One
 * table row ties a look, a setting and a field together; LoadFactory, Load and Save walk the table
 * and take the rows whose look equals `type`. Both loads go through Apply and differ only in the
 * two readers they hand it. SetType and Reset load the factory values before the stored ones, so
 * the stored ones win.
 */
#include "trading/OrderEntryDefaults.h"

#include <array>
#include <cstring>
#include <span>

#include "settings/ProgSettings.h"

namespace orva::trading {
namespace {

namespace id = settings::setting;

/// The field of the look that one program value feeds.
enum class Field { ShowText, Font, OutlinePen, FillColor, ShortPen, ShortPenColor, ShortFillColor, FontColor,
                   NonFillColor, Transparent };

// One table row: for `look`, setting `id` feeds `field`. A field without a row for a look is
// neither loaded nor saved for it.
struct LookValue {
    std::int32_t look;
    int id;
    Field field;
};

// Per look in the order the values are applied: where a pen and a colour
// feed one pen, the colour comes after the pen and overrides its colour. The
// option looks share their outline values and keep no short fill or
// non-fill colour of their own.
constexpr LookValue kLookValues[] = {
    {kLookFutures, id::ORDER_SHOW_TEXT, Field::ShowText},
    {kLookFutures, id::ORDER_OUTLINE, Field::OutlinePen},
    {kLookFutures, id::ORDER_LINE_SHORT_STYLEWIDTH, Field::ShortPen},
    {kLookFutures, id::ORDER_FILL_COLOR, Field::FillColor},
    {kLookFutures, id::ORDER_LINE_SHORT_COLOR, Field::ShortPenColor},
    {kLookFutures, id::ORDER_FILL_SHORT_COLOR, Field::ShortFillColor},
    {kLookFutures, id::ORDER_FONT, Field::Font},
    {kLookFutures, id::ORDER_FONT_COLOR, Field::FontColor},
    {kLookFutures, id::ORDER_NONFILL_COLOR, Field::NonFillColor},
    {kLookFutures, id::ORDER_TRANSPARENT_BG, Field::Transparent},
    {kLookOptionCall, id::OPTION_CALL_SHOW_TEXT, Field::ShowText},
    {kLookOptionCall, id::OPTION_BUY_OUTLINE, Field::OutlinePen},
    {kLookOptionCall, id::OPTION_SELL_OUTLINE, Field::ShortPenColor},
    {kLookOptionCall, id::OPTION_CALL_FONT, Field::Font},
    {kLookOptionCall, id::OPTION_CALL_FONT_COLOR, Field::FontColor},
    {kLookOptionCall, id::OPTION_CALL_FILL_COLOR, Field::FillColor},
    {kLookOptionCall, id::OPTION_CALL_TRANSPARENT_BG, Field::Transparent},
    {kLookOptionPut, id::OPTION_PUT_SHOW_TEXT, Field::ShowText},
    {kLookOptionPut, id::OPTION_BUY_OUTLINE, Field::OutlinePen},
    {kLookOptionPut, id::OPTION_SELL_OUTLINE, Field::ShortPenColor},
    {kLookOptionPut, id::OPTION_PUT_FONT, Field::Font},
    {kLookOptionPut, id::OPTION_PUT_FONT_COLOR, Field::FontColor},
    {kLookOptionPut, id::OPTION_PUT_FILL_COLOR, Field::FillColor},
    {kLookOptionPut, id::OPTION_PUT_TRANSPARENT_BG, Field::Transparent},
    {kLookPhysical, id::PHYSICAL_ORDER_SHOW_TEXT, Field::ShowText},
    {kLookPhysical, id::PHYSICAL_ORDER_OUTLINE, Field::OutlinePen},
    {kLookPhysical, id::PHYSICAL_ORDER_LINE_SHORT_STYLEWIDTH, Field::ShortPen},
    {kLookPhysical, id::PHYSICAL_ORDER_FILL_COLOR, Field::FillColor},
    {kLookPhysical, id::PHYSICAL_ORDER_LINE_SHORT_COLOR, Field::ShortPenColor},
    {kLookPhysical, id::PHYSICAL_ORDER_FILL_SHORT_COLOR, Field::ShortFillColor},
    {kLookPhysical, id::PHYSICAL_ORDER_FONT, Field::Font},
    {kLookPhysical, id::PHYSICAL_ORDER_FONT_COLOR, Field::FontColor},
    {kLookPhysical, id::PHYSICAL_ORDER_NONFILL_COLOR, Field::NonFillColor},
    {kLookPhysical, id::PHYSICAL_ORDER_TRANSPARENT_BG, Field::Transparent},
};

// Relies on the looks being numbered without gaps from kLookFutures to kLookPhysical, 0 to 3. A
// look added after kLookPhysical would be refused here, and so neither loaded nor saved, until
// this range covers it.
bool KnownLook(std::int32_t type) { return type >= kLookFutures && type <= kLookPhysical; }

// Takes the low byte first, whatever the machine's own byte order: 3F 92 00 00 gives 0x923F. The
// casts come before the shifts because a plain `b[3] << 24` would work on a signed int.
std::uint32_t Word(const std::array<std::uint8_t, 16>& b) {
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// The inverse of Word: 0x123456 becomes 56 34 12 00, and the other twelve bytes stay zero.
std::array<std::uint8_t, 16> Bytes(std::uint32_t v) {
    std::array<std::uint8_t, 16> b{};
    for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
}

/// Stored width of a field's value.
int Width(Field f) {
    // The result is the byte count handed to the settings calls, which work on a 16-byte buffer,
    // so no width may exceed 16. Font would fall under the default, but Apply and Save deal with
    // fonts before they ask for a width.
    switch (f) {
        case Field::OutlinePen:
        case Field::ShortPen: return platform::kStoredPenSize;
        case Field::Transparent: return 1;
        default: return 4;
    }
}

/// Reads one value (stored or factory) into the look.
template <typename ReadBytes, typename ReadFont>
void Apply(OrderEntryDefaults& look, const LookValue& v, ReadBytes readBytes, ReadFont readFont) {
    if (v.field == Field::Font) {
        // The reader gets a copy of the current font, so whatever it does not set stays as it was.
        platform::LogFont font = look.font;
        readFont(v.id, font);
        look.font = font;
        return;
    }
    std::array<std::uint8_t, 16> b{};
    // Start from the field's current bytes so that a short stored value keeps the rest.
    switch (v.field) {
        case Field::OutlinePen: b = platform::StorePen(look.outlinePen); break;
        case Field::ShortPen: b = platform::StorePen(look.shortOutlinePen); break;
        case Field::ShowText: b = Bytes(static_cast<std::uint32_t>(look.showText)); break;
        case Field::FillColor: b = Bytes(look.fillColor); break;
        case Field::ShortPenColor: b = Bytes(look.shortOutlinePen.color); break;
        case Field::ShortFillColor: b = Bytes(look.shortFillColor); break;
        case Field::FontColor: b = Bytes(look.fontColor); break;
        case Field::NonFillColor: b = Bytes(look.nonFillColor); break;
        case Field::Transparent: b[0] = look.transparentBackground ? 1 : 0; break;
        case Field::Font: break;
    }
    readBytes(v.id, b.data(), Width(v.field));
    // Decodes with the counterpart of the encoding above. A new field needs a case in both
    // switches and in Save, and a width of its own if it does not take 4 bytes.
    switch (v.field) {
        case Field::OutlinePen: look.outlinePen = platform::LoadPen(b.data()); break;
        case Field::ShortPen: look.shortOutlinePen = platform::LoadPen(b.data()); break;
        case Field::ShowText: look.showText = static_cast<std::int32_t>(Word(b)); break;
        case Field::FillColor: look.fillColor = Word(b); break;
        case Field::ShortPenColor: look.shortOutlinePen.color = Word(b); break;
        case Field::ShortFillColor: look.shortFillColor = Word(b); break;
        case Field::FontColor: look.fontColor = Word(b); break;
        case Field::NonFillColor: look.nonFillColor = Word(b); break;
        case Field::Transparent: look.transparentBackground = b[0] != 0; break;
        case Field::Font: break;
    }
}

}  // namespace

// The member initialisers have run by now. For the option looks they are the sole source of the
// short pen's style and width, since those looks have no ShortPen row.
OrderEntryDefaults::OrderEntryDefaults(std::int32_t lookType) { SetType(lookType); }

// The initialiser list takes over the type, because the assignment that copies the rest leaves the
// target's type alone.
OrderEntryDefaults::OrderEntryDefaults(const OrderEntryDefaults& other) : type(other.type) { *this = other; }

// Keeping the type means that a later Load or Save still uses the target's own settings: a call
// look assigned from a physical one saves under the option settings. A new field has to be copied
// here and compared in SameLook.
OrderEntryDefaults& OrderEntryDefaults::operator=(const OrderEntryDefaults& other) {
    if (this == &other) return *this;
    const std::int32_t keep = type;
    showText = other.showText;
    font = other.font;
    outlinePen = other.outlinePen;
    fillColor = other.fillColor;
    shortOutlinePen = other.shortOutlinePen;
    shortFillColor = other.shortFillColor;
    fontColor = other.fontColor;
    nonFillColor = other.nonFillColor;
    transparentBackground = other.transparentBackground;
    type = keep;
    return *this;
}

void OrderEntryDefaults::SetType(std::int32_t lookType) {
    // Must be set first, as both loads pick their rows by it.
    type = lookType;
    LoadFactory();
    Load();
}

void OrderEntryDefaults::Reset(bool alsoStored) {
    LoadFactory();
    if (alsoStored) Load();
}

// Overwrites just the fields that have a row for `type`; the others, and all fields under an
// unknown type, keep their values.
void OrderEntryDefaults::LoadFactory() {
    if (!KnownLook(type)) return;
    for (const LookValue& v : kLookValues)
        if (v.look == type)
            Apply(*this, v, [](int i, void* b, int n) { settings::GetProgDefault(i, b, n); },
                  [](int i, platform::LogFont& f) { settings::GetProgDefaultLogFont(i, f); });
}

void OrderEntryDefaults::Load() {
    if (!KnownLook(type)) return;
    for (const LookValue& v : kLookValues)
        if (v.look == type)
            Apply(*this, v, [](int i, void* b, int n) { settings::GetProgVal(i, b, n); },
                  [](int i, platform::LogFont& f) { settings::GetProgValLogFont(i, f); });
}

// Because the option looks share the outline settings, saving a call look also changes the
// outlines a put look loads next, and the other way round.
void OrderEntryDefaults::Save() const {
    if (!KnownLook(type)) return;
    for (const LookValue& v : kLookValues) {
        if (v.look != type) continue;
        std::array<std::uint8_t, 16> b{};
        switch (v.field) {
            // Here `continue` moves on to the next table row, so a font does not reach the
            // SetProgVal below.
            case Field::Font: settings::SetProgValLogFont(v.id, font); continue;
            case Field::OutlinePen: b = platform::StorePen(outlinePen); break;
            case Field::ShortPen: b = platform::StorePen(shortOutlinePen); break;
            case Field::ShowText: b = Bytes(static_cast<std::uint32_t>(showText)); break;
            case Field::FillColor: b = Bytes(fillColor); break;
            case Field::ShortPenColor: b = Bytes(shortOutlinePen.color); break;
            case Field::ShortFillColor: b = Bytes(shortFillColor); break;
            case Field::FontColor: b = Bytes(fontColor); break;
            case Field::NonFillColor: b = Bytes(nonFillColor); break;
            case Field::Transparent: b[0] = transparentBackground ? 1 : 0; break;
        }
        settings::SetProgVal(v.id, b.data(), Width(v.field));
    }
}

bool OrderEntryDefaults::SameLook(const OrderEntryDefaults& o) const {
    return showText == o.showText && font == o.font && outlinePen == o.outlinePen && fillColor == o.fillColor &&
           shortOutlinePen == o.shortOutlinePen && shortFillColor == o.shortFillColor && fontColor == o.fontColor &&
           nonFillColor == o.nonFillColor && transparentBackground == o.transparentBackground;
}

}  // namespace orva::trading
