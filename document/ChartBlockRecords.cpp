/*
 * Reads the fast and slow stochastic settings that older books keep among the chart's own
 * elements. Versions 1 to 10 hold four threshold rows per study, version 0 holds an upper and a
 * lower band instead, and from version 11 on nothing is read. One cursor runs through the elements
 * in block order, and a missing element leaves its member unchanged. Version 0 bands are collected
 * in OldBandPair on the way and turned into threshold rows 0 and 1 once the reading is done.
 */
#include "document/ChartBlockRecords.h"

#include <cstdint>
#include <optional>

#include "document/ChartBlockValues.h"
#include "settings/TaggedText.h"

namespace orva::document {

namespace {

using orva::platform::LogPen;

/// Looks up one element from the cursor; empty when it is missing.
std::optional<std::string> Lookup(const std::string& text, std::string_view tag, int& cursor) {
    std::string value = orva::settings::ExtractTagValue(text, OpenTag(tag), cursor);
    if (value == orva::settings::kTagError) return std::nullopt;
    return value;
}

// The form must match the member's type, because ConvertValue gets the member's address together
// with the form.
template <class T>
void Read(const std::string& text, std::string_view tag, int& cursor, BlockForm form, T& member) {
    if (auto v = Lookup(text, tag, cursor)) ConvertValue(*v, form, &member);
}

// Separate from Read because these members are bool, while BlockForm::Flag is held in a byte. Any
// number but 0 counts as true.
void ReadBool(const std::string& text, std::string_view tag, int& cursor, bool& member) {
    if (auto v = Lookup(text, tag, cursor)) member = ReadInt(*v) != 0;
}

// Folds mode 2 into 1; other values pass unchanged.
void ArrowRule(std::int32_t& mode) {
    if (mode == 2) mode = 1;
}

/// One study's two old band lines, as far as the block holds them.
struct OldBandPair {
    // Index 0 is the upper band and 1 the lower. The optionals keep a missing element apart from a
    // stored 0 or false.
    std::optional<LogPen> pen[2];
    std::optional<std::int32_t> level[2];
    std::optional<bool> shown[2];

    // Split from ReadRest because the arrow mode element stands between the pens and the levels.
    void ReadPens(const std::string& text, int& cursor, const char* upper, const char* lower) {
        for (int row = 0; row < 2; ++row)
            if (auto v = Lookup(text, row == 0 ? upper : lower, cursor)) pen[row] = orva::settings::ParsePen(*v);
    }
    void ReadRest(const std::string& text, int& cursor, const char* upp, const char* low, const char* showUpp,
                  const char* showLow) {
        if (auto v = Lookup(text, upp, cursor)) level[0] = ReadInt(*v);
        if (auto v = Lookup(text, low, cursor)) level[1] = ReadInt(*v);
        if (auto v = Lookup(text, showUpp, cursor)) shown[0] = ReadInt(*v) != 0;
        if (auto v = Lookup(text, showLow, cursor)) shown[1] = ReadInt(*v) != 0;
    }
    // Missing levels and flags keep what the row had, but a missing pen does not. If row 0 had pen
    // A and the block holds only an upper pen U, row 0 gets U and row 1 gets A.
    template <class Disp, class Pens, class Levels>
    void Apply(Disp& disp, Pens& pens, Levels& levels) const {
        // Must be a copy taken before the loop, which overwrites pens[0] in its first pass.
        const LogPen rowZeroPen = pens[0];  // a missing band pen takes the prior pen of row 0
        // Rows 2 and 3 have no old counterpart and stay as they are.
        for (int row = 0; row < 2; ++row) {
            pens[row] = pen[row] ? *pen[row] : rowZeroPen;
            if (level[row]) levels[row] = static_cast<double>(*level[row]);
            if (shown[row]) disp[row] = *shown[row];
        }
    }
};

// Goes index by index, not family by family: with stem "FSTO" it reads FSTO_DISP_THRESH_0,
// FSTO_PEN_THRESH_0 and FSTO_THRESH_0 before the three elements of index 1.
template <class Disp, class Pens, class Levels>
void ReadThresholdRows(const std::string& text, int& cursor, const std::string& stem, Disp& disp, Pens& pens,
                       Levels& levels) {
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        ReadBool(text, stem + "_DISP_THRESH_" + n, cursor, disp[i]);
        Read(text, stem + "_PEN_THRESH_" + n, cursor, BlockForm::Pen, pens[i]);
        Read(text, stem + "_THRESH_" + n, cursor, BlockForm::Double, levels[i]);
    }
}

}  // namespace

void ReadOldStochasticElements(const std::string& text, int& cursor, int version,
                               orva::chart::PrefsIndicatorFSTO* fast, orva::chart::PrefsIndicatorSSTO* slow) {
    // Leaves the cursor where it is, so the caller goes on with the next element.
    if (version >= 11) return;
    // Either record may be missing on its own. Binding references here spares the reads below any
    // null test; scratch values are dropped on return.
    orva::chart::PrefsIndicatorFSTO scratchFast;
    orva::chart::PrefsIndicatorSSTO scratchSlow;
    auto& f = fast != nullptr ? *fast : scratchFast;
    auto& s = slow != nullptr ? *slow : scratchSlow;

    // Fast and slow elements alternate in the block, so the two records cannot be read in separate
    // passes with one forward cursor. Keep the order of these calls.
    Read(text, "PEN_FSTO1", cursor, BlockForm::Pen, f.PEN_FSTO1);
    Read(text, "PEN_FSTO2", cursor, BlockForm::Pen, f.PEN_FSTO2);
    Read(text, "PEN_SSTO1", cursor, BlockForm::Pen, s.PEN_SSTO1);
    Read(text, "PEN_SSTO2", cursor, BlockForm::Pen, s.PEN_SSTO2);
    Read(text, "PERIOD_FSTO", cursor, BlockForm::Int, f.PERIOD_FSTO);
    Read(text, "SMOOTH_FSTO", cursor, BlockForm::Int, f.SMOOTH_FSTO);
    Read(text, "PERIOD_SSTO", cursor, BlockForm::Int, s.PERIOD_SSTO);
    Read(text, "SMOOTH_SSTO1", cursor, BlockForm::Int, s.SMOOTH_SSTO1);
    Read(text, "SMOOTH_SSTO2", cursor, BlockForm::Int, s.SMOOTH_SSTO2);
    ReadBool(text, "SHOW_FSTO", cursor, f.SHOW_FSTO);
    ReadBool(text, "SHOW_SSTO", cursor, s.SHOW_SSTO);
    Read(text, "MARKER_STO", cursor, BlockForm::Text, f.MARKER_STO);
    Read(text, "FORMULA_STO", cursor, BlockForm::Int, f.FORMULA_STO);
    // The fast rows stand here, in the middle; the slow ones come last.
    if (version >= 1) ReadThresholdRows(text, cursor, "FSTO", f.FSTO_DISP_THRESH, f.FSTO_PEN_THRESH, f.FSTO_THRESH);
    Read(text, "MARKER_SSTO", cursor, BlockForm::Text, s.MARKER_SSTO);
    Read(text, "FORMULA_SSTO", cursor, BlockForm::Int, s.FORMULA_SSTO);

    OldBandPair fastBands;
    OldBandPair slowBands;
    Read(text, "PEN_STO_AROW", cursor, BlockForm::Pen, f.PEN_STO_AROW);
    if (version == 0) fastBands.ReadPens(text, cursor, "PEN_STO_UPP", "PEN_STO_LOW");
    Read(text, "SHOW_STO_AROW", cursor, BlockForm::Int, f.SHOW_STO_AROW);
    // Runs even when the element was missing, so a 2 already in the record also becomes 1.
    ArrowRule(f.SHOW_STO_AROW);
    if (version == 0) fastBands.ReadRest(text, cursor, "STO_UPP", "STO_LOW", "SHOW_STO_UPP", "SHOW_STO_LOW");
    Read(text, "PEN_SSTO_AROW", cursor, BlockForm::Pen, s.PEN_SSTO_AROW);
    if (version == 0) slowBands.ReadPens(text, cursor, "PEN_SSTO_UPP", "PEN_SSTO_LOW");
    Read(text, "SHOW_SSTO_AROW", cursor, BlockForm::Int, s.SHOW_SSTO_AROW);
    ArrowRule(s.SHOW_SSTO_AROW);
    if (version == 0) slowBands.ReadRest(text, cursor, "SSTO_UPP", "SSTO_LOW", "SHOW_SSTO_UPP", "SHOW_SSTO_LOW");
    if (version >= 1) {
        ReadThresholdRows(text, cursor, "SSTO", s.SSTO_DISP_THRESH, s.SSTO_PEN_THRESH, s.SSTO_THRESH);
    } else {
        // Works from the collected values and moves no cursor.
        fastBands.Apply(f.FSTO_DISP_THRESH, f.FSTO_PEN_THRESH, f.FSTO_THRESH);
        slowBands.Apply(s.SSTO_DISP_THRESH, s.SSTO_PEN_THRESH, s.SSTO_THRESH);
    }
}

}  // namespace orva::document
