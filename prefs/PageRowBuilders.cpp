/*
 * Builds the rows that a settings page's table is made of, as plain PageRow values with no chart
 * or window involved. Single-row builders start from a default row and fill in the fields their
 * kind of control needs; the block builders put such rows together into vectors in layout order.
 * The section builders add a heading and a separator in front of a block, and Join strings the
 * pieces into one table. Nothing here keeps state between calls, so a page can build its parts in
 * whatever order suits it.
 */
#include "prefs/PageRowBuilders.h"

#include <array>

namespace orva::prefs::rows {

namespace {
// These arrays live for the whole program, so the spans handed out over them stay valid. A list's
// selection is an index into its array, so reordering items changes what an index means.
constexpr std::wstring_view kThresholdCaptions[] = {L"1", L"2", L"3", L"4"};
constexpr std::wstring_view kThresholdModes[] = {L"%", L"Value"};
constexpr std::wstring_view kArrowItems[] = {L"Displayed", L"Not Displayed"};
constexpr std::wstring_view kAverageTypeItems[] = {L"Simple", L"Linear Weight", L"Exponential"};
constexpr std::wstring_view kPriceFieldItems[] = {L"Open", L"High", L"Low", L"Close"};
constexpr std::wstring_view kFontSizeItems[] = {L"7",  L"8",  L"8.5", L"9",  L"10", L"11",
                                                L"12", L"14", L"16",  L"18", L"20", L"24"};
}  // namespace

// The common start of the rows tied to a control number; fields not set here keep PageRow's
// defaults, and callers set the rest on the returned copy.
PageRow Bound(int control, Control kind, std::string_view setting, EnableRule enabled, bool joins) {
    PageRow r;
    r.control = control;
    r.kind = kind;
    r.setting = setting;
    r.enabled = enabled;
    r.joins = joins;
    return r;
}

PageRow Label(std::wstring_view caption, bool joins) {
    PageRow r;
    r.kind = Control::Label;
    r.caption = caption;
    r.joins = joins;
    return r;
}

PageRow ColumnHeads(std::wstring_view caption) {
    PageRow r = Label(caption);
    r.columnHeads = true;
    return r;
}

PageRow Line() {
    PageRow r;
    r.kind = Control::Separator;
    return r;
}

PageRow Period(int control, std::string_view setting, unsigned effects, int invalidateId, EnableRule enabled,
               bool joins) {
    PageRow r = Bound(control, Control::PeriodEdit, setting, enabled, joins);
    r.effects = effects;
    r.invalidateId = invalidateId;
    return r;
}

PageRow Check(int control, std::string_view setting, std::wstring_view caption, unsigned effects, int invalidateId,
              EnableRule enabled) {
    PageRow r = Bound(control, Control::Check, setting, enabled);
    r.caption = caption;
    r.effects = effects;
    r.invalidateId = invalidateId;
    return r;
}

PageRow Radio(int control, std::string_view setting, std::wstring_view caption, int value, unsigned effects) {
    PageRow r = Bound(control, Control::Radio, setting);
    r.caption = caption;
    r.value = value;
    r.effects = effects;
    return r;
}

// A spin has no setting of its own: `value` carries the control number of the edit it moves, and
// `fallback` carries the upper end of the range. It joins the row before it.
PageRow Spin(int control, int edit, double least, double most, double step, EnableRule enabled) {
    PageRow r = Bound(control, Control::Spin, {}, enabled, true);
    r.value = edit;
    r.least = least;
    r.fallback = most;
    r.step = step;
    return r;
}

PageRow Combo(int control, std::string_view setting, std::span<const std::wstring_view> items, unsigned effects,
              EnableRule enabled, bool joins) {
    PageRow r = Bound(control, Control::Combo, setting, enabled, joins);
    r.items = items;
    r.effects = effects;
    return r;
}

PageRow Colour(int control, std::string_view setting, EnableRule enabled, bool joins) {
    return Bound(control, Control::Colour, setting, enabled, joins);
}

// One pen setting edited by three controls, returned as colour, style, width. Style and width
// start as copies of the colour row to share its setting and joining, so each must replace the
// control, kind, pen part and enabling rule, or it would keep the colour's.
std::vector<PageRow> Pen(std::string_view setting, PenControls c) {
    PageRow colour = Bound(c.colour, Control::Colour, setting, c.colourEnabled, true);
    colour.pen = PenPart::Colour;
    PageRow style = colour;
    style.control = c.style;
    style.kind = Control::LineStyle;
    style.pen = PenPart::Style;
    style.enabled = c.styleEnabled;
    PageRow width = colour;
    width.control = c.width;
    width.kind = Control::LineThick;
    width.pen = PenPart::Width;
    width.enabled = c.widthEnabled;
    return {colour, style, width};
}

// Four lines, one per element of the threshold settings: check box, value edit, an optional
// percent sign or mode list, then colour. Only the check box leaves `joins` at its default; the
// rest join it.
std::vector<PageRow> Thresholds(const ThresholdControls& t) {
    std::vector<PageRow> out;
    for (int i = 0; i < 4; ++i) {
        PageRow shown;
        shown.control = t.shown + i;
        // Control numbers run on from the first: with `shown` at 100, the third line gets control
        // 102, element 2 and caption "3".
        shown.kind = Control::Check;
        shown.setting = t.shownSetting;
        shown.element = i;
        shown.caption = kThresholdCaptions[i];
        // Only the first `shownEffectRows` lines carry the effects: with 2, elements 0 and 1 do,
        // while 2 and 3 keep the default. The value edits have their own count.
        if (i < t.shownEffectRows) shown.effects = t.shownEffects;
        out.push_back(shown);
        PageRow value;
        value.control = t.value + i;
        value.kind = Control::DoubleEdit;
        value.setting = t.valueSetting;
        value.element = i;
        value.effects = i < t.valueEffectRows ? t.valueEffects : 0;
        value.decimals = t.decimals;
        value.joins = true;
        out.push_back(value);
        // The fixed percent sign appears only when there is no mode list, since that list already
        // offers "%" as a choice; `percentLabel` is ignored otherwise.
        if (t.modeSetting.empty() && t.percentLabel) out.push_back(Label(L"%", true));
        if (!t.modeSetting.empty()) {
            PageRow mode;
            // Explicit numbers are used only when exactly four are given; with any other count the
            // numbers run on from `mode`. The colours below follow the same rule.
            mode.control = t.modeIds.size() == 4 ? t.modeIds[static_cast<std::size_t>(i)] : t.mode + i;
            mode.kind = Control::Combo;
            mode.setting = t.modeSetting;
            mode.element = i;
            mode.items = kThresholdModes;
            mode.nonzeroSelectsLast = true;
            mode.joins = true;
            out.push_back(mode);
        }
        PageRow colour;
        colour.control = t.colourIds.size() == 4 ? t.colourIds[static_cast<std::size_t>(i)] : t.colour + i;
        colour.kind = Control::Colour;
        colour.setting = t.penSetting;
        colour.element = i;
        colour.pen = PenPart::Colour;
        colour.joins = true;
        out.push_back(colour);
    }
    return out;
}

// The list's control number is fixed at 282, so two of these blocks on one page would give two
// rows the same number. `arrowIsPen` makes the colour row edit the colour part of a pen setting
// instead of a plain colour.
std::vector<PageRow> Arrows(std::string_view showSetting, int colourControl, std::string_view colourSetting,
                            bool arrowIsPen) {
    PageRow show = Combo(282, showSetting, kArrowItems);
    PageRow colour = Colour(colourControl, colourSetting, nullptr, false);
    if (arrowIsPen) colour.pen = PenPart::Colour;
    // Each control joins the label before it; the flag is set just as the row is copied into the
    // result.
    return {Label(L"Show Arrow"), [&] { show.joins = true; return show; }(), Label(L"Arrow Color"),
            [&] { colour.joins = true; return colour; }()};
}

std::span<const std::wstring_view> AverageTypeItems() { return kAverageTypeItems; }
std::span<const std::wstring_view> PriceFieldItems() { return kPriceFieldItems; }
std::span<const std::wstring_view> FontSizeItems() { return kFontSizeItems; }

std::vector<PageRow> ThresholdSection(const ThresholdControls& t) {
    std::vector<PageRow> out{Label(L"Thresholds"), Line()};
    const std::vector<PageRow> block = Thresholds(t);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

// Shorthand for pages that differ only in setting names: the colours start at 248, and fields not
// named here keep the defaults of ThresholdControls.
std::vector<PageRow> ThresholdSection(std::string_view shown, std::string_view value, std::string_view mode,
                                      std::string_view pen) {
    return ThresholdSection(
        {.colour = 248, .shownSetting = shown, .valueSetting = value, .modeSetting = mode, .penSetting = pen});
}

std::vector<PageRow> ArrowSection(std::string_view showSetting, int colourControl, std::string_view colourSetting,
                                  bool arrowIsPen, std::wstring_view note) {
    std::vector<PageRow> out{Label(L"Buy/Sell Arrows"), Line()};
    const std::vector<PageRow> arrows = Arrows(showSetting, colourControl, colourSetting, arrowIsPen);
    out.insert(out.end(), arrows.begin(), arrows.end());
    if (!note.empty()) out.push_back(Label(note));
    return out;
}

// Copies the parts in the order given; an empty part adds nothing. PageDef holds only a span of
// rows, so the joined vector must be kept alive as long as the page uses it.
std::vector<PageRow> Join(std::initializer_list<std::vector<PageRow>> parts) {
    std::vector<PageRow> out;
    for (const std::vector<PageRow>& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace orva::prefs::rows
