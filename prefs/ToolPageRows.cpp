/*
 * Builds the control rows of the tool pages and handles the changes that need more than one plain
 * field write. The builders only describe controls: each row carries its control id, kind and the
 * style field it edits, and a PageEngine reads and writes through it. WithToolHooks wraps a page's
 * own hooks with the shared handling of flag radio buttons and the label-set list. Those changes
 * write their words first and then pass through FinishToolChange.
 */
#include "prefs/ToolPageRows.h"

#include <algorithm>

#include "platform/Error.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/ToolPageFrame.h"
#include "prefs/ToolPages.h"
#include "tools/Tool.h"

namespace orva::prefs::toolrows {

namespace {

PageRow ToolRowOf(int control, Control kind, std::string_view setting, std::wstring_view caption, bool joins) {
    PageRow r = rows::Bound(control, kind, setting, nullptr, joins);
    r.caption = caption;
    return r;
}

// Only for these two words do `value` and `element` hold bit masks; radio buttons on other fields
// must not be read that way.
bool IsFlagRadio(const PageRow& row) {
    return row.kind == Control::Radio && (row.setting == "FLAGS" || row.setting == "FLAGS2");
}

// Takes the first match in row order. Rows for a single pen part are passed over, because they
// stand for a piece of the field and not all of it.
const PageRow* ToolRowOfField(const PageEngine& engine, std::string_view field) {
    for (const PageRow& row : engine.Def().rows)
        if (row.setting == field && row.pen == PenPart::Whole) return &row;
    return nullptr;
}

/// A flag radio button shows checked while its `value` bits are set, or
/// (a button that only clears) while its `element` bits are all clear.
bool FlagRadioOn(const PageRow& row, std::uint32_t word) {
    const auto set = static_cast<std::uint32_t>(row.value);
    const auto clear = static_cast<std::uint32_t>(row.element);
    // With set bits 0x4, word 0x6 shows the button checked, whatever its clear bits are. With no
    // set bits and clear bits 0x6, word 0x1 checks it and 0x2 does not.
    return set != 0 ? (word & set) == set : (word & clear) == 0;
}

}  // namespace


PageRow Title(std::wstring_view caption, bool joins) { return ToolRowOf(0, Control::Label, {}, caption, joins); }

PageRow Line() { return ToolRowOf(0, Control::Separator, {}, {}, false); }

PageRow Own(int control, Control kind, std::wstring_view caption, bool joins) {
    return ToolRowOf(control, kind, {}, caption, joins);
}

PageRow Bound(int control, Control kind, std::string_view field, bool joins) {
    return ToolRowOf(control, kind, field, {}, joins);
}

// The three controls share one field and differ only in `pen`, so each edits its own part. They
// join the title's line, so the title has to come first.
std::vector<PageRow> PenRow(std::wstring_view label, int colour, int style, int width, std::string_view pen) {
    PageRow c = ToolRowOf(colour, Control::Colour, pen, {}, true);
    c.pen = PenPart::Colour;
    PageRow s = ToolRowOf(style, Control::LineStyle, pen, {}, true);
    s.pen = PenPart::Style;
    PageRow w = ToolRowOf(width, Control::LineThick, pen, {}, true);
    w.pen = PenPart::Width;
    return {Title(label), c, s, w};
}

std::vector<PageRow> LineRow() {
    return PenRow(L"Line", toolctl::kLineColour, toolctl::kLineStyle, toolctl::kLineWidth);
}

PageRow Snap() { return FlagCheck(toolctl::kSnap, L"Snap", orva::tools::toolflag::kSnap, true); }

PageRow FlagCheck(int control, std::wstring_view caption, std::uint32_t mask, bool toggle, std::string_view word) {
    PageRow r = ToolRowOf(control, Control::Check, word, caption, false);
    r.bit = mask;
    r.toggles = toggle;
    return r;
}

// The masks travel in the row's int fields and are cast back to unsigned before use, which keeps
// all 32 bits. Buttons of one group must cover the same bits between set and clear, or
// SameRadioGroup will separate them.
PageRow FlagRadio(int control, std::wstring_view caption, std::uint32_t set, std::uint32_t clear,
                  std::string_view word, bool joins) {
    PageRow r = ToolRowOf(control, Control::Radio, word, caption, joins);
    r.value = static_cast<int>(set);
    r.element = static_cast<int>(clear);
    return r;
}

std::vector<PageRow> BackgroundColour(int control, std::wstring_view label) {
    PageRow c = ToolRowOf(control, Control::Colour, "BACKGROUND", {}, true);
    c.pen = PenPart::Colour;
    return {Title(label), c};
}

PageRow FillBackground() {
    return FlagCheck(toolctl::kFillBackground, L"Fill Background", orva::tools::toolflag::kFill, false);
}

PageRow OptionalList(int control, std::string_view word, std::span<const std::wstring_view> items, bool joins) {
    PageRow r = ToolRowOf(control, Control::Combo, word, {}, joins);
    r.items = items;
    return r;
}

std::vector<PageRow> FontGroup(int labelSets, bool showText) {
    PageRow size = ToolRowOf(toolctl::kFontSize, Control::FontSize, "FONT_TOOL", {}, true);
    size.items = rows::FontSizeItems();
    std::vector<PageRow> out{Title(L"Font"),
                             Line(),
                             ToolRowOf(toolctl::kFontFace, Control::FontFace, "FONT_TOOL", {}, false),
                             size,
                             ToolRowOf(toolctl::kTextColour, Control::Colour, "COLOR_FONT", {}, true),
                             ToolRowOf(toolctl::kBold, Control::FontBold, "FONT_TOOL", L"Bold", false),
                             ToolRowOf(toolctl::kItalic, Control::FontItalic, "FONT_TOOL", L"Italic", true)};
    if (showText) {
        PageRow text = FlagCheck(toolctl::kShowText, L"Show Text", orva::tools::toolflag::kShowText, false);
        // FlagCheck builds a row that starts a new line, so joining is switched on afterwards.
        text.joins = true;
        out.push_back(text);
    }
    if (labelSets > 0) {
        const auto sets = ToolLabelSets();
        // The clamp keeps first(n) within the list: 6 offers the sets up to "(I)(II)(III)", 12
        // offers all ten. Cutting only from the end keeps each index equal to its stored value.
        const auto n = static_cast<std::size_t>(std::clamp(labelSets, 0, static_cast<int>(sets.size())));
        out.push_back(OptionalList(toolctl::kLabelSet, "OPTIONAL", sets.first(n), true));
    }
    return out;
}

// Keeps the order of the parts, which matters because a joining row continues the line before it.
std::vector<PageRow> Join(std::initializer_list<std::vector<PageRow>> parts) {
    std::vector<PageRow> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::int64_t ReadWord(PageEngine& engine, orva::chart::OrvaChart& chart, std::string_view field) {
    const PageRow* row = ToolRowOfField(engine, field);
    ORVA_REQUIRE(row != nullptr, "the tool page has no row of the field " + std::string(field));
    return engine.ReadInt(*row, chart);
}

// Writes the word only; the caller commits with FinishToolChange once all its words are written.
void WriteWord(PageEngine& engine, orva::chart::OrvaChart& chart, std::string_view field, std::int64_t value) {
    const PageRow* row = ToolRowOfField(engine, field);
    ORVA_REQUIRE(row != nullptr, "the tool page has no row of the field " + std::string(field));
    engine.WriteInt(*row, chart, value);
}

// Recomputes every flag radio from its word, since one write can change the state of several
// buttons.
void ShowFlagRadios(PageEngine& engine, orva::chart::OrvaChart& chart) {
    for (const PageRow& row : engine.Def().rows)
        if (IsFlagRadio(row))
            engine.MutableState(row.control).check =
                FlagRadioOn(row, static_cast<std::uint32_t>(engine.ReadInt(row, chart))) ? 1 : 0;
}

// The commit comes first so that enabling and the repaint follow the new style.
void FinishToolChange(PageEngine& engine, orva::chart::OrvaChart& chart) {
    engine.CommitStyle();
    engine.ApplyEnabling(chart);
    engine.Services().Hint(orva::document::hint::kRedraw);
}

PageHooks WithToolHooks(PageHooks own) {
    PageHooks h;
    // `own` is captured by copy because the returned hooks outlive this call. The page's afterLoad
    // runs last and can override the radio states.
    h.afterLoad = [own](PageEngine& e, orva::chart::OrvaChart& chart) {
        ShowFlagRadios(e, chart);
        if (own.afterLoad) own.afterLoad(e, chart);
    };
    h.onChange = [own](PageEngine& e, orva::chart::OrvaChart& chart, const PageRow& row) {
        // A page hook that returns true ends the handling here, so it must call FinishToolChange
        // itself if its change needs it.
        if (own.onChange && own.onChange(e, chart, row)) return true;
        if (IsFlagRadio(row)) {
            // A button that has just lost its check writes nothing; otherwise its bits could
            // overwrite those of the newly chosen one.
            if (e.State(row.control).check == 0) return true;
            const auto word = static_cast<std::uint32_t>(e.ReadInt(row, chart));
            const auto set = static_cast<std::uint32_t>(row.value), clear = static_cast<std::uint32_t>(row.element);
            // Clears before setting: word 0xD with clear 0x4 and set 0x2 becomes 0xB, and bits
            // outside both masks survive.
            e.WriteInt(row, chart, static_cast<std::int64_t>((word & ~clear) | set));
            ShowFlagRadios(e, chart);
            FinishToolChange(e, chart);
            return true;
        }
        if (row.control == toolctl::kLabelSet && row.kind == Control::Combo) {
            // The label set: its index, in parentheses for an odd one.
            const int index = e.State(row.control).selection;
            // A negative selection means no item is chosen, so the stored index stays.
            if (index < 0) return true;
            e.WriteInt(row, chart, index);
            // A page with the label-set list also needs a row for the whole FLAGS word, or this
            // read fails its requirement. Index 5 sets the parentheses bit and 4 clears it, the
            // same rule as ChooseLabelSet.
            const auto flags = static_cast<std::uint32_t>(ReadWord(e, chart, "FLAGS"));
            const std::uint32_t p = orva::tools::toolflag::kParentheses;
            WriteWord(e, chart, "FLAGS", (index % 2 != 0) ? (flags | p) : (flags & ~p));
            FinishToolChange(e, chart);
            return true;
        }
        return false;
    };
    return h;
}

}  // namespace orva::prefs::toolrows

namespace orva::prefs {

// Flag radios belong together when set and clear bits add up to the same mask: set 0x2 clear 0x4,
// set 0x4 clear 0x2 and set 0 clear 0x6 all give 0x6. This lets one flag word hold several
// independent groups.
bool SameRadioGroup(const PageRow& a, const PageRow& b) {
    if (a.kind != Control::Radio || b.kind != Control::Radio || a.setting != b.setting) return false;
    // A flag radio's element is the bits it clears.
    if (toolrows::IsFlagRadio(a)) return (a.value | a.element) == (b.value | b.element);
    // For other fields `element` must match, so buttons on different elements of one field form
    // separate groups.
    return a.element == b.element;
}

}  // namespace orva::prefs
