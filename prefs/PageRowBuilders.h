#pragma once
// Short forms for the rows that recur on many settings pages: labels and
// lines, period edits, the three controls of a line pen, the threshold
// block and the arrow controls. A page lists its rows with them (or with
// PageRow itself for a row of its own).
#include <initializer_list>
#include <vector>

#include "prefs/PageRows.h"

namespace orva::prefs::rows {

/// A control bound to a chart setting: identifier, kind, setting, enabling
/// rule and whether it stands on the line of the row before; the builders
/// below and the pages' own row helpers start from it.
PageRow Bound(int control, Control kind, std::string_view setting, EnableRule enabled = nullptr, bool joins = false);

/// A static text; `joins` puts it on the line before.
PageRow Label(std::wstring_view caption, bool joins = false);
/// A label that starts a line of column heads (PageRow::columnHeads).
PageRow ColumnHeads(std::wstring_view caption);
/// A separator line.
PageRow Line();
/// An integer edit of a computing parameter (the period edit rule).
PageRow Period(int control, std::string_view setting, unsigned effects, int invalidateId = -1,
               EnableRule enabled = nullptr, bool joins = false);
/// A check box storing 1 or 0.
PageRow Check(int control, std::string_view setting, std::wstring_view caption, unsigned effects = 0,
              int invalidateId = -1, EnableRule enabled = nullptr);
/// A radio button storing `value` when clicked; it is checked while the
/// setting equals it.
PageRow Radio(int control, std::string_view setting, std::wstring_view caption, int value, unsigned effects = 0);
/// Up-down arrows beside the edit `edit`, stepping its number by `step`
/// within least..most; on the line of the row before.
PageRow Spin(int control, int edit, double least, double most, double step = 1, EnableRule enabled = nullptr);
/// A list storing its selection index.
PageRow Combo(int control, std::string_view setting, std::span<const std::wstring_view> items, unsigned effects = 0,
              EnableRule enabled = nullptr, bool joins = false);
/// A colour picker of a colour setting.
PageRow Colour(int control, std::string_view setting, EnableRule enabled = nullptr, bool joins = true);

/// The colour, style and width controls of one pen, on the line of the row
/// before them; `enabled` gives each of the three controls its own rule.
struct PenControls {
    int colour, style, width;
    EnableRule colourEnabled = nullptr, styleEnabled = nullptr, widthEnabled = nullptr;
};
std::vector<PageRow> Pen(std::string_view setting, PenControls controls);

/// The four threshold rows: display check boxes (first id, then +1 ...),
/// value edits, mode lists ("%", "Value"; none when `modes` is empty) and the
/// colours of the threshold pens.
struct ThresholdControls {
    int shown = 405, value = 553, mode = 287, colour = 250;
    std::string_view shownSetting, valueSetting, modeSetting, penSetting;
    unsigned valueEffects = 0;  ///< what a value change does (pages whose signals use them)
    int valueEffectRows = 4;    ///< the rows whose value changes have `valueEffects` (the signals' levels come first)
    bool percentLabel = false;  ///< a static "%" in place of the mode list (rows without modes)
    std::span<const int> colourIds{};  ///< the four colour pickers when they do not follow each other
    std::span<const int> modeIds{};    ///< the four mode lists when they do not follow each other
    unsigned shownEffects = 0;         ///< what a display check does (a row the computation reads)
    int shownEffectRows = 0;           ///< the rows whose display checks have `shownEffects`
    int decimals = 2;                  ///< the decimals the values show
};
std::vector<PageRow> Thresholds(const ThresholdControls& t);

/// "Displayed" / "Not Displayed" and the arrow colour (a colour setting, or
/// the colour of the arrow pen when `arrowIsPen`).
std::vector<PageRow> Arrows(std::string_view showSetting, int colourControl, std::string_view colourSetting,
                            bool arrowIsPen);

/// The lists that many pages share: the averaging ("Simple", "Linear
/// Weight", "Exponential") and the price field ("Open" ... "Close"), each
/// storing its index; the font sizes a size list offers ("7" ... "24"; the
/// box also takes any typed size).
std::span<const std::wstring_view> AverageTypeItems();
std::span<const std::wstring_view> PriceFieldItems();
std::span<const std::wstring_view> FontSizeItems();

/// "Thresholds", a line and the four threshold rows.
std::vector<PageRow> ThresholdSection(const ThresholdControls& t);
/// The common section: display checks 405.., values 553.., the "%"/"Value"
/// modes 287.. and the colours 248.. of a study's four threshold tags.
std::vector<PageRow> ThresholdSection(std::string_view shown, std::string_view value, std::string_view mode,
                                      std::string_view pen);

/// "Buy/Sell Arrows", a line and the arrow controls, then `note` (when not empty).
std::vector<PageRow> ArrowSection(std::string_view showSetting, int colourControl, std::string_view colourSetting,
                                  bool arrowIsPen, std::wstring_view note = {});
/// The note of the pages whose arrows come from their first two thresholds.
inline constexpr std::wstring_view kUpperLowerNote =
    L"When calculating Buy/Sell arrows:\n  Threshold 1 is the upper threshold.\n  Threshold 2 is the lower threshold.";

/// Concatenates row lists in order.
std::vector<PageRow> Join(std::initializer_list<std::vector<PageRow>> parts);

}  // namespace orva::prefs::rows
