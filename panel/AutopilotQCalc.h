#pragma once
// The Autopilot tab's Q-Calc buttons without their window: which search a
// button runs on the active book's current chart (a strategy setting, the
// indicator behind the system, the conditional or the trend system, or every
// search the strategy uses), and what the tab does afterwards: the edit boxes
// that show new values, the messages, the settings page to bring forward,
// the redraw and the refresh of the results.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orva::autopilot {
struct QCalcControl;
}
namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

/// The question of a system whose searches sit on its own settings page.
inline constexpr const wchar_t* kQCalcPatternQuestion =
    L"This system has Q-Calc buttons on its Pref page. Would you like to go to the Pref page now?";
inline constexpr const wchar_t* kQCalcPatternCaption = L"Go To Prefs?";
/// The candlestick patterns' settings page (its kind).
inline constexpr int kQCalcPatternKind = 37;

struct QCalcButtonOutcome {
    bool searched = false;   ///< trials ran
    bool improved = false;   ///< a search found better values and kept them
    bool cancelled = false;
    /// Edit boxes of the tab and their new texts (written under the tab's guard).
    std::vector<std::pair<int, std::wstring>> edits;
    /// Boxes to show with the program's name as caption and an OK button.
    std::vector<std::wstring> messages;
    /// The candlestick-pattern question (Yes: its settings page is brought forward).
    bool askPatternPage = false;
    /// Views' hints with the kind they point at: the settings page of a searched indicator.
    std::vector<std::pair<int, int>> pageHints;
    /// The views redraw (hint::kRedraw): an indicator's settings changed or were tried.
    bool redraw = false;
    /// The results are marked stale and the page refreshed.
    bool refresh = false;
};

/// The "Range Settings" dialog of a search mode as it opens: its caption,
/// how many value boxes it shows, each box's description and its text (the
/// stored value, or the default, in the box's format).
struct QCalcRangeForm {
    std::wstring caption;
    int boxes = 0;
    std::array<std::wstring, 6> descriptions;
    std::array<std::wstring, 6> texts;
};
/// Nothing for a mode without range values (the dialog then closes at once).
std::optional<QCalcRangeForm> OpenQCalcRanges(int mode);
/// The box whose rule runs when box `box` (1 to 6) changes: boxes 3 to 6 share box 3's.
int QCalcRangeRuleBox(int box);
/// The text that replaces `text` in box `ruleBox` by the box's typing rule;
/// nothing when the text passes.
std::optional<std::wstring> QCalcRangeCorrection(int mode, int ruleBox, const std::wstring& text);
/// What "QVN Defaults" puts into the boxes.
std::array<std::wstring, 6> QCalcRangeDefaultTexts(int mode);
/// OK: every box of the mode converted (an integer box as a base-10 integer,
/// a real box as a real number) and written. False when a value could not be written.
bool StoreQCalcRanges(int mode, const std::array<std::wstring, 6>& texts);

/// Runs the search of a Q-Calc button of the tab (its control number) on the
/// current chart of `doc`; `control` reports progress and cancels, `threads`
/// 0 uses every core. Nothing happens without a book or a current chart.
QCalcButtonOutcome RunQCalcButton(document::COrvaDoc* doc, int button, autopilot::QCalcControl* control,
                                  unsigned threads = 0);

}  // namespace orva::panel
