/*
 * Turns the chart's option chain into the contents of a list control, and a choice in that control
 * back into the chart's selected option. The load hook fills two lists with matching indexes,
 * texts and packed data, then sets selection and enabling. The change hook reads only the packed
 * data, so no text is parsed back.
 */
#include "prefs/StrikeList.h"

#include <bit>
#include <cwctype>

#include "chart/OrvaChart.h"
#include "marketdata/VContractMonthOptions.h"

namespace orva::prefs {

namespace {

std::wstring StrikeText(const orva::chart::OrvaChart& chart, float strike, char letter) {
    return chart.FormatPrice(strike) + L" " + static_cast<wchar_t>(static_cast<unsigned char>(letter));
}

bool StrikeTextsEqual(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    return true;
}

/// An item's strike and letter packed as its item data.
std::int64_t StrikeData(float strike, char letter) {
    // The float's bits are packed, not its value, so the strike comes back exactly. For 1.0 and
    // 'C', the bits 0x3F800000 and the letter 0x43 give 0x3F80000043.
    return (static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(strike)) << 8) |
           static_cast<std::uint8_t>(letter);
}

void StrikeFromData(std::int64_t data, float& strike, char& letter) {
    strike = std::bit_cast<float>(static_cast<std::uint32_t>(data >> 8));
    letter = static_cast<char>(data & 0xFF);
}

}  // namespace

std::vector<StrikeItem> StrikeItems(orva::chart::OrvaChart& chart) {
    std::vector<StrikeItem> items;
    if (chart.futuresMonth == nullptr || chart.optionsMonth == nullptr) return items;
    for (auto [it, end] = chart.optionsMonth->GetStrikes(); it != end; ++it)
        items.push_back({StrikeText(chart, it->first.strike, it->first.type), it->first.strike, it->first.type});
    return items;
}

int StrikeSelection(const std::vector<StrikeItem>& items, const orva::chart::OrvaChart& chart) {
    // The negated comparison makes a NaN strike count as no choice too.
    if (!(chart.optionStrike > 0.0f)) return -1;
    // Texts are compared rather than floats, so strikes that differ slightly but are shown alike
    // still match; the first match wins.
    const std::wstring chosen = StrikeText(chart, chart.optionStrike, chart.optionKind);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (StrikeTextsEqual(items[i].text, chosen)) return static_cast<int>(i);
    return -1;
}

bool StrikeListEnabled(const orva::chart::OrvaChart& chart) {
    const int type = chart.GetChartType();
    // Long-term weekly and monthly charts and spreads show the strike list but do not use it.
    namespace ct = orva::chart::chart_type;
    if (type == ct::kLongTermWeekly || type == ct::kLongTermMonthly || type == ct::kSpread) return false;
    // The null checks must come first because the strike count is read through optionsMonth.
    return chart.futuresMonth != nullptr && chart.optionsMonth != nullptr && chart.optionsMonth->GetStrikeCount() >= 1;
}

PageHooks StrikeListHooks(int control) {
    PageHooks hooks;
    hooks.afterLoad = [control](PageEngine& engine, orva::chart::OrvaChart& chart) {
        ControlState& list = engine.MutableState(control);
        list.items.clear();
        list.itemData.clear();
        const std::vector<StrikeItem> items = StrikeItems(chart);
        for (const StrikeItem& item : items) {
            list.items.push_back(item.text);
            list.itemData.push_back(StrikeData(item.strike, item.letter));
        }
        list.selection = StrikeSelection(items, chart);
        list.enabled = StrikeListEnabled(chart);
    };
    hooks.onChange = [control](PageEngine& engine, orva::chart::OrvaChart& chart, const PageRow& row) {
        if (row.control != control) return false;
        const ControlState& list = engine.State(control);
        // Without a valid selection the chart keeps its option, but the redraw hint is still sent
        // and the change still counts as handled.
        if (list.selection >= 0 && list.selection < static_cast<int>(list.itemData.size())) {
            StrikeFromData(list.itemData[static_cast<std::size_t>(list.selection)], chart.optionStrike,
                           chart.optionKind);
        }
        engine.Services().Hint(orva::document::hint::kRedraw);
        return true;
    };
    return hooks;
}

}  // namespace orva::prefs
