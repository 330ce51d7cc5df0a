#pragma once
// A settings page as data: one row per control, in the order the page lays
// them out. A row names its control kind, the setting it edits by its tag (a
// chart setting under the tag the chart block stores it by, a field of one of
// the chart's settings records, or a field of a drawing tool's style block:
// PageBindings.h), the part of that setting (one
// element of a numbered family, one member of a pen), its caption or items,
// what a change does beyond storing and redrawing (drop the study's cached
// series, mark the chart's Autopilot), and when the control is enabled. What a
// table cannot say goes into the page's hooks (PageDef). One engine
// (PageEngine) drives every page through its rows; the window of a page is
// generated from the same rows.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace orva::chart {
struct ChartSettings;
}

namespace orva::prefs {

enum class Control : std::uint8_t {
    Label,         ///< static text (caption); also a section title
    Separator,     ///< a horizontal line
    PeriodEdit,    ///< integer edit of a computing parameter: below `least` stores `least` with a beep, no invalidation
    IntEdit,       ///< integer edit stored as typed, raised silently to `floor` (a shift, a length)
    DoubleEdit,    ///< double edit ("%0.2f") stored as typed
    PositiveEdit,  ///< double edit that must be above 0: otherwise `fallback` is stored with a beep
    Check,         ///< check box: 1 checked, 0 not
    ThreeState,    ///< three-state check box: 0, 1 or 2
    Radio,         ///< radio button: a click stores `value`; checked while the setting equals it
    Combo,         ///< drop-down list: the selection index, or the code of the selected item (`codes`)
    Colour,        ///< colour picker: a colour, or the colour of a pen (`pen` PenPart::Colour)
    LineStyle,     ///< line style list of a pen's style
    LineThick,     ///< line thickness list of a pen's width
    PenSwitch,     ///< check box on a pen's style: checked for any style but null; stores solid or null
    FontFace,      ///< font list: the face name of a font setting
    FontSize,      ///< size list with an edit: the height of a font setting, in tenths of a point
    FontBold,      ///< push-like check box: weight 700 or 400 of a font setting
    FontItalic,    ///< push-like check box: the italic flag of a font setting
    Slider,        ///< track bar: its position (range in the control's state, set by the page)
    Spin,          ///< up-down arrows stepping the number of the edit named by `value` by `step`
    Button,        ///< push button: the page's hook handles the click
    Value,         ///< static text that shows a value (its text in the control's state)
    EditCombo,     ///< drop-down list with an edit: a typed text selects the first item it begins
};

/// The member of a pen a control edits.
enum class PenPart : std::uint8_t { Whole, Colour, Style, Width };

/// What a change does beyond storing the value and redrawing.
namespace effect {
inline constexpr unsigned kInvalidate = 1;  ///< drops the cached series of the study's group
inline constexpr unsigned kAutopilot = 2;   ///< marks the Autopilot when the chart's strategy trades the page's system
inline constexpr unsigned kAxisWidth = 4;   ///< the chart window measures its price axis again first (ruler font)
inline constexpr unsigned kNoRedraw = 8;    ///< the page's hook sends its own hints
}  // namespace effect

/// A control is enabled while its rule holds for the target chart's settings
/// (every control without a rule is always enabled).
using EnableRule = bool (*)(const orva::chart::ChartSettings&);

class PageEngine;
/// A control is enabled while its rule holds for what the page's controls
/// show (any target: a chart, its settings records, a tool's style).
using StateRule = bool (*)(const PageEngine&);

struct PageRow {
    int control = 0;  ///< the control's identifier on the page; 0 for labels and lines
    Control kind = Control::Label;
    std::string_view setting{};  ///< the chart setting's tag; empty for labels and lines
    int element = -1;            ///< element of a numbered family (threshold i, grid list), -1 the whole setting
    PenPart pen = PenPart::Whole;
    std::wstring_view caption{};
    std::span<const std::wstring_view> items{};  ///< combo and size list items
    std::span<const int> codes{};                ///< combo: the stored code of each item (unknown codes select item 0)
    unsigned effects = 0;
    int invalidateId = -1;  ///< the series id that invalidation names; -1 the page's kind
    EnableRule enabled = nullptr;
    /// The control is shown while this rule holds (every control without one is always shown).
    EnableRule shown = nullptr;
    double least = 1;     ///< period edits: the least value (stored in place of anything lower); sliders and spins: the start of their range
    double fallback = 1;  ///< positive edits: what is stored in place of a value not above 0; sliders and spins: the end of their range
    int value = 0;        ///< radio buttons: the value a click stores; spins: the control of their edit
    double step = 1;      ///< spins: what one click adds or takes away
    std::int32_t floor = INT32_MIN;  ///< integer edits: the least value stored (a lower typed value stores it)
    bool nonzeroSelectsLast = false;  ///< two-item combos: any nonzero stored value selects item 1
    bool joins = false;               ///< stands on the line of the row before it (else starts a line)
    /// Labels: starts a line of column heads. The lines right after it that
    /// have as many cells as the first of them form a table under the heads,
    /// the last head over the last column (a head line may leave out the
    /// columns of the row captions at its start).
    bool columnHeads = false;
    std::uint32_t bit = 0;            ///< check boxes: the one bit of a bit set they stand for (0: the whole value)
    bool toggles = false;             ///< a bit's check box inverts the bit at each click (else writes its state)
    StateRule enabledWhen = nullptr;  ///< an enabling rule over the page's controls
    bool inverted = false;            ///< check boxes: checked while the setting is 0, and store the opposite
    bool runtimeItems = false;        ///< combos: the page's hooks fill the items (ControlState::items)
    int decimals = 2;                 ///< double edits: the decimals shown
    int indexOffset = 0;              ///< combos: the stored value is the item's index plus this
    int rangeSettings = 0;            ///< buttons: the search whose range settings a right click opens (0: none)
};

/// Two radio buttons choose among each other: they store one setting (one
/// element of a numbered family), or, on a tool's flag word, set and clear
/// the same bits (each leg of the 123 tool has a group of its own).
bool SameRadioGroup(const PageRow& a, const PageRow& b);

}  // namespace orva::prefs
