/*
 * Turns an order's marker look into tagged lines and back, and writes the contract lines of an
 * order block. Two tables pair each tag with a look field, and one writer and one reader template
 * walk whichever table they are given, so the written order is the table's order. The public look
 * functions merely choose the table. A field missing from a table is neither written nor read for
 * that kind of block.
 */
#include "trading/OrderLookText.h"

#include "marketdata/VContractMonth.h"
#include "marketdata/VSymbol.h"
#include "settings/TaggedText.h"

namespace orva::trading {
namespace {

/// The look fields the blocks carry.
enum class LookField { FillColor, ShortFillColor, FontColor, NonFillColor, Font, OutlinePen, ShortOutlinePen, ShowText };

// Tag and field are kept apart so that both kinds of block can map their own tag names onto the
// same OrderEntryDefaults members.
struct LookElement {
    const char* tag;
    LookField field;
};

// The elements of each block in their written order, tags as books spell them.
constexpr LookElement kOrderLook[] = {
    {"<PREF_ORDER_FILL_COLOR>", LookField::FillColor},
    {"<PREF_ORDER_FILL_COLOR1>", LookField::ShortFillColor},
    {"<PREF_ORDER_FONT_COLOR>", LookField::FontColor},
    {"<PREF_ORDER_NOFILL_COLOR>", LookField::NonFillColor},
    {"<PREF_ORDER_FONT>", LookField::Font},
    {"<PREF_ORDER_OUTLINT_COLOR>", LookField::OutlinePen},
    {"<PREF_ORDER_OUTLINT_COLOR1>", LookField::ShortOutlinePen},
    {"<PREF_ORDER_SHOW_TEXT>", LookField::ShowText},
};
// There is no row for ShortFillColor, so reading an option block leaves shortFillColor as it was.
constexpr LookElement kOptionLook[] = {
    {"<PREF_OPTION_ORDER_FILL_COLOR>", LookField::FillColor},
    {"<PREF_OPTION_ORDER_FONT_COLOR>", LookField::FontColor},
    {"<PREF_OPTION_ORDER_NOFILL_COLOR>", LookField::NonFillColor},
    {"<PREF_OPTION_ORDER_FONT>", LookField::Font},
    {"<PREF_OPTION_BUYORDER_OUTLINT_COLOR>", LookField::OutlinePen},
    {"<PREF_OPTION_SELLORDER_OUTLINT_COLOR>", LookField::ShortOutlinePen},
    {"<PREF_OPTION_ORDER_SHOW_TEXT>", LookField::ShowText},
};

// Gives ReadLook a place to write a colour into. Null comes back for fonts, pens and the text
// flag, so a caller that dereferences the result must have handled those fields first.
std::uint32_t* Colour(OrderEntryDefaults& look, LookField f) {
    switch (f) {
        case LookField::FillColor: return &look.fillColor;
        case LookField::ShortFillColor: return &look.shortFillColor;
        case LookField::FontColor: return &look.fontColor;
        case LookField::NonFillColor: return &look.nonFillColor;
        default: return nullptr;
    }
}

// The read-only counterpart of Colour for the writer; a new colour field needs a case in both.
std::uint32_t ColourValue(const OrderEntryDefaults& look, LookField f) {
    switch (f) {
        case LookField::FillColor: return look.fillColor;
        case LookField::ShortFillColor: return look.shortFillColor;
        case LookField::FontColor: return look.fontColor;
        case LookField::NonFillColor: return look.nonFillColor;
        default: return 0;
    }
}

// N is deduced from the table, so adding a row needs no change here unless it brings a new kind of
// field.
template <std::size_t N>
std::string WriteLook(const LookElement (&table)[N], const OrderEntryDefaults& look) {
    std::string out;
    for (const LookElement& e : table) {
        switch (e.field) {
            case LookField::Font: out += Line(e.tag, settings::FormatLogFont(look.font)); break;
            case LookField::OutlinePen: out += Line(e.tag, settings::FormatPen(look.outlinePen)); break;
            case LookField::ShortOutlinePen: out += Line(e.tag, settings::FormatPen(look.shortOutlinePen)); break;
            case LookField::ShowText: out += Line(e.tag, std::to_string(look.showText)); break;
            default: out += Line(e.tag, FormatHex(ColourValue(look, e.field))); break;
        }
    }
    return out;
}

/// Reads the elements present; an unreadable colour keeps its value, the face
/// name is cut to the font record's 31 characters.
template <std::size_t N>
void ReadLook(const LookElement (&table)[N], TagReader& r, OrderEntryDefaults& look) {
    std::string value;
    for (const LookElement& e : table) {
        // A tag that is not found leaves its field alone, so the values the caller put in the look
        // beforehand act as the defaults.
        if (!r.Find(e.tag, value)) continue;
        switch (e.field) {
            case LookField::Font: look.font = settings::ParseLogFont(value); break;
            case LookField::OutlinePen: look.outlinePen = settings::ParsePen(value); break;
            case LookField::ShortOutlinePen: look.shortOutlinePen = settings::ParsePen(value); break;
            case LookField::ShowText: look.showText = settings::ReadInt(value); break;
            // The cases above take every field that is not a colour, which is why the pointer from
            // Colour cannot be null here. A new field that is not a colour needs its own case
            // before this one.
            default: ReadHex(value, *Colour(look, e.field)); break;
        }
    }
}

}  // namespace

std::string WriteOrderLook(const OrderEntryDefaults& look) { return WriteLook(kOrderLook, look); }
void ReadOrderLook(TagReader& r, OrderEntryDefaults& look) { ReadLook(kOrderLook, r, look); }
std::string WriteOptionLook(const OrderEntryDefaults& look) { return WriteLook(kOptionLook, look); }
void ReadOptionLook(TagReader& r, OrderEntryDefaults& look) { ReadLook(kOptionLook, r, look); }

// The month's symbol is checked as well as the month, since the id is taken from it; a month
// without a symbol falls through to the key. For a symbol id of 12 and a month name of X, the
// second line carries "12 X".
std::string WriteChartId(const orva::marketdata::VContractMonth* month, const orva::marketdata::ContractKey& key) {
    if (month != nullptr && month->GetSymbol() != nullptr) {
        return Line("<CHART_ID>", month->GetSymbolCode()) +
               Line("<CHART_ID_YEARMON>", std::to_string(month->GetSymbol()->GetId()) + " " + month->GetName());
    }
    // Without its data the order writes its key in the form a bound month
    // gives, so that it is written back as it was read.
    if (key.IsSpread() || key == orva::marketdata::ContractKey()) return Line("<CHART_ID>", key.BuildTextA());
    // Only the symbol code part of the key's text goes in the first line; the contract code
    // follows the symbol id in the second.
    return Line("<CHART_ID>", orva::marketdata::VContractMonth::SymbolCodeOf(key.BuildTextA())) +
           Line("<CHART_ID_YEARMON>", std::to_string(key.GetSymbolId()) + " " + key.GetContractCode());
}

}  // namespace orva::trading
