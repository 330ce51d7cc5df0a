/*
 * Reads and writes the text of period and count edits for the overlay pages, and builds their
 * shared font rows. A period edit makes a round trip: FillPeriodOffsets formats the chart's values
 * into the edit, and HandlePeriodOffset parses the edited text back and stores it through the same
 * field accessors. Rejected input is corrected to a usable value, not left pending.
 */
#include "prefs/OverlayPageRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "chart/OrvaChart.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"

namespace orva::prefs {

// "20.7 -3" gives period 20 and offset -3: wcstod stops after "20.7", and the integer is read from
// the rest.
PeriodOffsetText ParsePeriodOffset(std::wstring_view text) {
    PeriodOffsetText out;
    // wcstod needs a terminating null, which a string_view does not promise, so it works on a
    // copy.
    const std::wstring copy(text);
    const wchar_t* begin = copy.c_str();
    wchar_t* end = nullptr;
    const double v = std::wcstod(begin, &end);
    if (end == begin) return out;  // no number: period 0, offset 0
    // An infinity or NaN leaves the period at 0, which HandlePeriodOffset rejects; the offset is
    // still read.
    if (std::isfinite(v)) {
        const double t = std::trunc(v);
        constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
        constexpr double kLow = std::numeric_limits<std::int32_t>::min();
        // Clamping precedes the cast because converting an out-of-range double to an integer is
        // undefined. "9999999999" becomes 2147483647.
        out.period = static_cast<std::int32_t>(std::clamp(t, kLow, kHigh));
    }
    out.offset = LeadingInteger(std::wstring_view(copy).substr(static_cast<std::size_t>(end - begin)));
    return out;
}

std::wstring PeriodOffsetEditText(std::int32_t period, std::int32_t offset) {
    if (offset == 0) return IntegerEditText(period);
    return IntegerEditText(period) + L" " + IntegerEditText(offset);
}

void FillPeriodOffsets(PageEngine& engine, orva::chart::OrvaChart& chart, std::span<const PeriodOffsetField> fields) {
    for (const PeriodOffsetField& f : fields)
        engine.MutableState(f.control).text =
            f.offset ? PeriodOffsetEditText(f.period(chart), f.offset(chart)) : IntegerEditText(f.period(chart));
}

bool HandlePeriodOffset(PageEngine& engine, orva::chart::OrvaChart& chart, const PageRow& row,
                        std::span<const PeriodOffsetField> fields) {
    for (const PeriodOffsetField& f : fields) {
        if (f.control != row.control) continue;
        const PeriodOffsetText read = ParsePeriodOffset(engine.State(row.control).text);
        // "0 5", "0.9" and plain words all end here, as their period is 0 after truncation. The
        // offset that was read is dropped.
        if (read.period <= 0) {
            f.period(chart) = 1;
            engine.Services().Beep();
            engine.Finish(row, chart, false);
            return true;
        }
        f.period(chart) = read.period;
        // A text without a second number stores offset 0, so changing "20 5" to "20" removes the
        // shift.
        if (f.offset) f.offset(chart) = read.offset;
        engine.Finish(row, chart, true);
        return true;
    }
    return false;
}

void StoreAtLeastOne(PageEngine& engine, orva::chart::OrvaChart& chart, const PageRow& row) {
    const std::int32_t v = LeadingInteger(engine.State(row.control).text);
    engine.WriteInt(row, chart, v < 1 ? 1 : v);
    engine.Finish(row, chart, true);
}

std::vector<PageRow> TextFontRows(std::string_view fontSetting) {
    auto row = [&](int control, Control kind, std::wstring_view caption, bool joins) {
        PageRow r = rows::Bound(control, kind, fontSetting, nullptr, joins);
        r.caption = caption;
        return r;
    };
    PageRow size = row(textfont::kSize, Control::FontSize, {}, true);
    size.items = rows::FontSizeItems();
    return {row(textfont::kFace, Control::FontFace, {}, false), size, row(textfont::kBold, Control::FontBold, L"Bold", true),
            row(textfont::kItalic, Control::FontItalic, L"Italic", true)};
}

// Typing runs the control's own handler again, so the text must be one that handler accepts, or
// the replacement would itself be replaced.
void ReplaceEntry(PageEngine& engine, const PageRow& row, std::wstring_view text) {
    engine.Type(row.control, std::wstring(text));
    engine.Services().Beep();
}

}  // namespace orva::prefs
