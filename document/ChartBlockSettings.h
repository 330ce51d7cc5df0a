#pragma once
// Writes and reads the settings stretch of a chart block (from AUTOSCALE to
// PAT_PEN_MA2, the settings records at their places) by walking the one
// descriptor table of ChartBlockTable.h. S is the chart's settings type (any
// type with a member of the right form for every element).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "document/ChartBlockRecords.h"
#include "document/ChartBlockTable.h"
#include "document/ChartBlockValues.h"
#include "settings/TaggedText.h"

namespace orva::document {

namespace detail {

/// The old upper and lower band elements of one study (books of version 0).
struct OldBandRows {
    std::optional<orva::platform::LogPen> pen[2];
    std::optional<std::int32_t> level[2];
    std::optional<bool> shown[2];
};

/// Looks the element up from the cursor; true and the value when found.
inline bool Lookup(const std::string& text, const std::string& tag, int& cursor, std::string& value) {
    value = orva::settings::ExtractTagValue(text, OpenTag(tag), cursor);
    return value != orva::settings::kTagError;
}

/// Looks the element up only when its opening tag stands before the nearest
/// of the `bounds` tags after the cursor (nothing when no bound is there).
inline bool LookupBefore(const std::string& text, const std::string& tag, std::initializer_list<const char*> bounds,
                         int& cursor, std::string& value) {
    const std::size_t from = static_cast<std::size_t>(cursor);
    std::size_t end = std::string::npos;
    for (const char* bound : bounds) end = std::min(end, text.find(bound, from));
    const std::size_t at = text.find(OpenTag(tag), from);
    if (end == std::string::npos || at == std::string::npos || at >= end) return false;
    return Lookup(text, tag, cursor, value);
}

template <class Disp, class Pens, class Levels>
void ApplyOldBands(const OldBandRows& bands, Disp& disp, Pens& pens, Levels& levels) {
    const orva::platform::LogPen rowZeroPen = pens[0];  // a missing band pen takes the prior pen of row 0
    for (int row = 0; row < 2; ++row) {
        pens[row] = bands.pen[row] ? *bands.pen[row] : rowZeroPen;
        if (bands.level[row]) levels[row] = static_cast<double>(*bands.level[row]);
        if (bands.shown[row]) disp[row] = *bands.shown[row] ? 1 : 0;
    }
}

inline std::int32_t TruncatedInt(double d) {
    d = std::trunc(d);
    if (d >= static_cast<double>(std::numeric_limits<std::int32_t>::max()) ||
        d <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return 0;  // does not fit: malformed
    return static_cast<std::int32_t>(d);
}

}  // namespace detail

/// Appends the settings stretch of `s` with the records' own elements.
template <class S>
void WriteChartSettings(const S& s, const ChartBlockRecords& records, std::string& out) {
    S& m = const_cast<S&>(s);  // the accessors are shared with the reader; nothing is changed
    for (const auto& row : ChartBlockElements<S>()) {
        if (row.kind == BlockRowKind::Record) {
            if (auto* record = records.At(row.aux)) out += record->WriteTags();
        } else if (row.kind == BlockRowKind::Element) {
            AppendElement(out, row.tag, row.form, row.member != nullptr ? row.member(m) : nullptr);
        }
    }
}

/// Reads the settings stretch into `s` from the cursor with the rules of book
/// version `version`; elements that are missing keep their values.
template <class S>
void ReadChartSettings(S& s, const ChartBlockRecords& records, const std::string& text, int& cursor,
                       int version) {
    using namespace block_rule;
    detail::OldBandRows bands[3];
    bool macdGradientRead = false;
    std::string value;
    for (const auto& row : ChartBlockElements<S>()) {
        if (!row.ReadAt(version)) continue;
        switch (row.kind) {
            case BlockRowKind::Record:
                if (auto* record = records.At(row.aux)) record->ReadTags(text, cursor, version);
                break;
            case BlockRowKind::MacdGradientEarly:
                if (detail::LookupBefore(text, row.tag, {"<PIVOT_TYPE>", "<PSAR_TYPE>"}, cursor, value)) {
                    ConvertValue(value, row.form, row.member(s));
                    macdGradientRead = true;
                }
                break;
            case BlockRowKind::OldBand: {
                if (!detail::Lookup(text, row.tag, cursor, value)) break;
                auto& b = bands[row.aux / 16];
                const int r = (row.aux / 4) % 4;
                switch (row.aux % 4) {
                    case 0: b.shown[r] = ReadInt(value) != 0; break;
                    case 1: b.pen[r] = orva::settings::ParsePen(value); break;
                    default: b.level[r] = ReadInt(value); break;
                }
                break;
            }
            case BlockRowKind::OldBandConvert:
                if (row.aux == 0) detail::ApplyOldBands(bands[0], s.CCI_DISP_THRESH, s.CCI_PEN_THRESH, s.CCI_THRESH);
                if (row.aux == 1) detail::ApplyOldBands(bands[1], s.WPR_DISP_THRESH, s.WPR_PEN_THRESH, s.WPR_THRESH);
                if (row.aux == 2) detail::ApplyOldBands(bands[2], s.RSI_DISP_THRESH, s.RSI_PEN_THRESH, s.RSI_THRESH);
                break;
            case BlockRowKind::OldStochastics:
                ReadOldStochasticElements(text, cursor, version, records.fastStochastic, records.slowStochastic);
                break;
            case BlockRowKind::Element: {
                if (row.Has(kMacdGradient) && macdGradientRead) break;
                bool found;
                if (row.Has(kMacdGradient)) {
                    found = detail::LookupBefore(text, row.tag,
                                                 {"<PEN_MACD1>", "<PEN_MACD2>", "<PEN_MACDT>", "<PERIOD_MACD1>"},
                                                 cursor, value);
                } else if (row.Has(kAlsoHrbg)) {
                    // Either spelling; the nearer one counts.
                    int c1 = cursor, c2 = cursor;
                    std::string v1, v2;
                    const bool f1 = detail::Lookup(text, row.tag, c1, v1);
                    const bool f2 = detail::Lookup(text, "HRBG", c2, v2);
                    found = f1 || f2;
                    if (f1 && (!f2 || c1 <= c2)) {
                        value = std::move(v1);
                        cursor = c1;
                    } else if (f2) {
                        value = std::move(v2);
                        cursor = c2;
                    }
                } else {
                    found = detail::Lookup(text, row.tag, cursor, value);
                }
                void* member = row.member != nullptr ? row.member(s) : nullptr;
                if (found && member != nullptr) {
                    if (row.Has(kPat3bwr) && version < 17) {
                        *static_cast<std::int32_t*>(member) = detail::TruncatedInt(ReadReal(value));
                    } else {
                        ConvertValue(value, row.form, member, row.Has(kExact1));
                    }
                    if (row.Has(kSwtcBlue) && version < 9) {
                        auto& blue = *static_cast<std::int32_t*>(member);
                        blue = blue < 2 ? 0 : (blue == 2 ? 1 : 2);
                    }
                }
                if (!found && row.Has(kFactory0)) *static_cast<std::uint8_t*>(member) = 0;
                if (!found && row.Has(kFactory1)) *static_cast<std::uint8_t*>(member) = 1;
                if (!found && row.Has(kDonLower)) s.DON_PERIOD_LOWER = s.DON_PERIOD;
                if (row.Has(kArrow) && *static_cast<std::int32_t*>(member) == 2)
                    *static_cast<std::int32_t*>(member) = 1;
                if (row.Has(kCrsOrder) && s.CRS_PERIOD > s.CRS_PERIOD2) std::swap(s.CRS_PERIOD, s.CRS_PERIOD2);
                break;
            }
        }
    }
}

}  // namespace orva::document
