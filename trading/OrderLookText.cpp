#include "trading/OrderLookText.h"

#include "marketdata/VSymbol.h"
#include "settings/TaggedText.h"

namespace orva::trading {
namespace {

void ReadColour(TagReader& r, const char* tag, std::uint32_t& colour) {
    std::string value;
    if (r.Find(tag, value)) ReadHex(value, colour);
}

void ReadFont(TagReader& r, const char* tag, platform::LogFont& font) {
    std::string value;
    // The face name is cut to the font record's 31 characters.
    if (r.Find(tag, value)) font = settings::ParseLogFont(value);
}

void ReadPen(TagReader& r, const char* tag, platform::LogPen& pen) {
    std::string value;
    if (r.Find(tag, value)) pen = settings::ParsePen(value);
}

void ReadShowText(TagReader& r, const char* tag, std::int32_t& showText) {
    std::string value;
    if (r.Find(tag, value)) showText = settings::ReadInt(value);
}

}  // namespace

std::string WriteOrderLook(const OrderEntryDefaults& look) {
    std::string out;
    out += Line("<PREF_ORDER_FILL_COLOR>", FormatHex(look.fillColor));
    out += Line("<PREF_ORDER_FILL_COLOR1>", FormatHex(look.shortFillColor));
    out += Line("<PREF_ORDER_FONT_COLOR>", FormatHex(look.fontColor));
    out += Line("<PREF_ORDER_NOFILL_COLOR>", FormatHex(look.nonFillColor));
    out += Line("<PREF_ORDER_FONT>", settings::FormatLogFont(look.font));
    out += Line("<PREF_ORDER_OUTLINT_COLOR>", settings::FormatPen(look.outlinePen));
    out += Line("<PREF_ORDER_OUTLINT_COLOR1>", settings::FormatPen(look.shortOutlinePen));
    out += Line("<PREF_ORDER_SHOW_TEXT>", std::to_string(look.showText));
    return out;
}

void ReadOrderLook(TagReader& r, OrderEntryDefaults& look) {
    ReadColour(r, "<PREF_ORDER_FILL_COLOR>", look.fillColor);
    ReadColour(r, "<PREF_ORDER_FILL_COLOR1>", look.shortFillColor);
    ReadColour(r, "<PREF_ORDER_FONT_COLOR>", look.fontColor);
    ReadColour(r, "<PREF_ORDER_NOFILL_COLOR>", look.nonFillColor);
    ReadFont(r, "<PREF_ORDER_FONT>", look.font);
    ReadPen(r, "<PREF_ORDER_OUTLINT_COLOR>", look.outlinePen);
    ReadPen(r, "<PREF_ORDER_OUTLINT_COLOR1>", look.shortOutlinePen);
    ReadShowText(r, "<PREF_ORDER_SHOW_TEXT>", look.showText);
}

std::string WriteOptionLook(const OrderEntryDefaults& look) {
    std::string out;
    out += Line("<PREF_OPTION_ORDER_FILL_COLOR>", FormatHex(look.fillColor));
    out += Line("<PREF_OPTION_ORDER_FONT_COLOR>", FormatHex(look.fontColor));
    out += Line("<PREF_OPTION_ORDER_NOFILL_COLOR>", FormatHex(look.nonFillColor));
    out += Line("<PREF_OPTION_ORDER_FONT>", settings::FormatLogFont(look.font));
    out += Line("<PREF_OPTION_BUYORDER_OUTLINT_COLOR>", settings::FormatPen(look.outlinePen));
    out += Line("<PREF_OPTION_SELLORDER_OUTLINT_COLOR>", settings::FormatPen(look.shortOutlinePen));
    out += Line("<PREF_OPTION_ORDER_SHOW_TEXT>", std::to_string(look.showText));
    return out;
}

void ReadOptionLook(TagReader& r, OrderEntryDefaults& look) {
    ReadColour(r, "<PREF_OPTION_ORDER_FILL_COLOR>", look.fillColor);
    ReadColour(r, "<PREF_OPTION_ORDER_FONT_COLOR>", look.fontColor);
    ReadColour(r, "<PREF_OPTION_ORDER_NOFILL_COLOR>", look.nonFillColor);
    ReadFont(r, "<PREF_OPTION_ORDER_FONT>", look.font);
    ReadPen(r, "<PREF_OPTION_BUYORDER_OUTLINT_COLOR>", look.outlinePen);
    ReadPen(r, "<PREF_OPTION_SELLORDER_OUTLINT_COLOR>", look.shortOutlinePen);
    ReadShowText(r, "<PREF_OPTION_ORDER_SHOW_TEXT>", look.showText);
}

std::string WriteChartId(const orva::marketdata::VContractMonth* month, const orva::marketdata::ContractKey& key) {
    if (month != nullptr && month->GetSymbol() != nullptr) {
        return Line("<CHART_ID>", month->GetSymbolCode()) +
               Line("<CHART_ID_YEARMON>", std::to_string(month->GetSymbol()->GetId()) + " " + month->GetName());
    }
    std::string out = Line("<CHART_ID>", key.BuildTextA());
    if (!key.IsSpread() && key != orva::marketdata::ContractKey())
        out += Line("<CHART_ID_YEARMON>", std::to_string(key.GetSymbolId()) + " " + key.GetContractCode());
    return out;
}

}  // namespace orva::trading
