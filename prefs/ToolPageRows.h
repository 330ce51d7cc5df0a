#pragma once
// Short forms for the rows the drawing-tool pages share: the line row, the
// font group, flag check boxes and radio buttons, the background colour and
// its fill switch, lists of an optional word; and the hooks every tool page
// shares (the flag radio buttons, whole style words read and written through
// the page's rows).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "prefs/PageEngine.h"
#include "prefs/PageRows.h"

namespace orva::prefs::toolrows {

/// A static text; a separator line.
PageRow Title(std::wstring_view caption, bool joins = false);
PageRow Line();
/// A row of hooks only (an edit, box or list the page handles itself).
PageRow Own(int control, Control kind, std::wstring_view caption = {}, bool joins = false);
/// A control bound to a style field whose change the page's hooks handle.
PageRow Bound(int control, Control kind, std::string_view field, bool joins = true);
/// A caption and the colour, style and width of a pen ("FOREGROUND" unless told).
std::vector<PageRow> PenRow(std::wstring_view label, int colour, int style, int width,
                            std::string_view pen = "FOREGROUND");
/// The line row of most pages: 460, 818, 845 on the foreground pen.
std::vector<PageRow> LineRow();
/// "Snap" (439): each click inverts the bit.
PageRow Snap();
/// A check box of one or more bits of a word ("FLAGS" unless told): the
/// box's state is written, or each click inverts the bits (`toggle`).
PageRow FlagCheck(int control, std::wstring_view caption, std::uint32_t mask, bool toggle,
                  std::string_view word = "FLAGS");
/// A radio button of a flag word: a click sets the `set` bits and clears the
/// `clear` bits; it shows checked while the word has them so (the hooks of
/// WithToolHooks carry it out).
PageRow FlagRadio(int control, std::wstring_view caption, std::uint32_t set, std::uint32_t clear,
                  std::string_view word = "FLAGS", bool joins = false);
/// A colour picker of the background pen's colour ("Background" 448 unless told).
std::vector<PageRow> BackgroundColour(int control = 448, std::wstring_view label = L"Background");
/// "Fill Background" (338): the box's state into the fill bit.
PageRow FillBackground();
/// A list of an optional word ("OPTIONAL" ... "OPTIONAL4") storing the selected index.
PageRow OptionalList(int control, std::string_view word, std::span<const std::wstring_view> items,
                     bool joins = true);
/// The font group: face, size, text colour, bold, italic, "Show Text", and
/// the label sets (the first `labelSets` of the ten; 0 for none).
std::vector<PageRow> FontGroup(int labelSets = 0, bool showText = true);

std::vector<PageRow> Join(std::initializer_list<std::vector<PageRow>> parts);

/// A whole style word ("FLAGS", "OPTIONAL2" ...) of the page's target, read or
/// written through the first row of the page bound to it (the page must have one).
std::int64_t ReadWord(PageEngine& engine, orva::chart::OrvaChart& chart, std::string_view field);
void WriteWord(PageEngine& engine, orva::chart::OrvaChart& chart, std::string_view field, std::int64_t value);
/// Shows every flag radio button of the page from its word.
void ShowFlagRadios(PageEngine& engine, orva::chart::OrvaChart& chart);
/// Writes a hook's change into the target, shows the enabling and repaints.
void FinishToolChange(PageEngine& engine, orva::chart::OrvaChart& chart);

/// The hooks of a drawing-tool page: the flag radio buttons and the label
/// set list (index and parentheses), then the page's own hooks.
PageHooks WithToolHooks(PageHooks own);

}  // namespace orva::prefs::toolrows
