/*
 * Describes the settings pages of the stochastic RSI, the slow stochastics and the ultimate
 * oscillator. Each page function joins its own period, line and calculation rows with the common
 * ending from StochasticTail, which supplies the thresholds and arrows. Rows and definitions are
 * function statics, built on the first call and shared by later ones. StochasticTail also keeps
 * the tag strings it composes for the life of the program, because the rows only refer to them. No
 * page installs hooks.
 */
#include "prefs/SrsiSstoUltPages.h"

#include <deque>
#include <string>

#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

// Both effects go together on values that enter the series: the study is recomputed and the
// Autopilot is marked.
constexpr unsigned kStochasticComputes = effect::kInvalidate | effect::kAutopilot;
constexpr std::wstring_view kSrsiAverages[] = {L"Exponential", L"Simple", L"Wilder's Smoothing"};
// A combo without codes stores the position of the chosen item, so reordering these names would
// change the meaning of settings already saved.
constexpr std::wstring_view kSstoFormulas[] = {L"Exponential", L"Simple"};

/// Percentage thresholds (rows 1 and 2 compute), the arrows and the note.
std::vector<PageRow> StochasticTail(std::string_view stem, std::string_view arrowShow, std::string_view arrowColour,
                                    bool arrowIsPen) {
    // The tags of a threshold set share their stem: "SRSI" gives SRSI_DISP_THRESH ...
    static std::deque<std::string> tags;  // the rows hold views of them (a deque never moves its elements)
    // Returns a view of the stored string, not of a temporary. Each call of StochasticTail adds
    // three strings; as every page builds its rows once, the deque stops growing after three
    // pages.
    auto tag = [&](std::string_view part) -> std::string_view {
        tags.push_back(std::string(stem) + std::string(part));
        return tags.back();
    };
    namespace s = stochastic;
    // For the stem "SSTO" the tags become SSTO_DISP_THRESH, SSTO_THRESH and SSTO_PEN_THRESH. The
    // mode tag stays empty because these thresholds have no modes.
    std::vector<PageRow> out = rows::ThresholdSection({.shown = s::kThresholdShown,
                                                        .value = s::kThresholdValue,
                                                        .colour = s::kThresholdColour,
                                                        .shownSetting = tag("_DISP_THRESH"),
                                                        .valueSetting = tag("_THRESH"),
                                                        .modeSetting = {},
                                                        .penSetting = tag("_PEN_THRESH"),
                                                        .valueEffects = kStochasticComputes,
                                                        .valueEffectRows = 2,
                                                        .percentLabel = true});
    // The arrow tags are passed whole because they do not follow the stem: SRSI_SHOW_ARROW stands
    // beside SHOW_SSTO_AROW. The flag says whether the colour tag names a pen, as PEN_SSTO_AROW
    // does, or a plain colour, as COLOR_SRSI_ARROW does.
    const std::vector<PageRow> arrows =
        rows::ArrowSection(arrowShow, s::kArrowColour, arrowColour, arrowIsPen, rows::kUpperLowerNote);
    out.insert(out.end(), arrows.begin(), arrows.end());
    return out;
}

}  // namespace

const PageDef& SrsiPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        namespace s = stochastic;
        // The pages share period identifiers with different meanings: the second period is the
        // underlying RSI period here, the %K smoothing on the slow stochastics page and the second
        // of three periods on the ultimate oscillator's. The tag beside the identifier decides
        // which setting is edited.
        return Join({{Label(L"SRSI Period"), Period(s::kPeriod, "SRSI_PERIOD", kStochasticComputes, -1, nullptr, true),
                      Label(L"Underlying RSI Period"),
                      Period(s::kSecondPeriod, "SRSI_PERIOD_RSI", kStochasticComputes, -1, nullptr, true),
                      Label(L"Calculation"),
                      Combo(s::kSrsiCalculation, "SRSI_CALC", kSrsiAverages, kStochasticComputes, nullptr, true),
                      Label(L"Line")},
                     Pen("PEN_SRSI", {460, 818, 845}),
                     StochasticTail("SRSI", "SRSI_SHOW_ARROW", "COLOR_SRSI_ARROW", false)});
    }();
    static const PageDef def{.kind = kSrsiKind, .system = kSrsiSystem, .rows = rows, .hooks = {}};
    return def;
}

const PageDef& SstoPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        namespace s = stochastic;
        // Two lines are drawn, so two pens are needed, each with its own colour, style and width
        // controls; reusing 460, 818 and 845 for %D would give two rows the same identifier.
        return Join({{Label(L"SSTO Period"), Period(s::kPeriod, "PERIOD_SSTO", kStochasticComputes, -1, nullptr, true),
                      Label(L"Smoothing"), Label(L"%K", true),
                      Period(s::kSecondPeriod, "SMOOTH_SSTO1", kStochasticComputes, -1, nullptr, true),
                      Label(L"%D", true),
                      Period(s::kThirdPeriod, "SMOOTH_SSTO2", kStochasticComputes, -1, nullptr, true), Label(L"%K")},
                     Pen("PEN_SSTO1", {460, 818, 845}),
                     {Label(L"%D")},
                     Pen("PEN_SSTO2", {464, 822, 849}),
                     {Label(L"Calculation"),
                      Combo(s::kSstoCalculation, "FORMULA_SSTO", kSstoFormulas, kStochasticComputes, nullptr, true)},
                     StochasticTail("SSTO", "SHOW_SSTO_AROW", "PEN_SSTO_AROW", true)});
    }();
    static const PageDef def{.kind = kSstoKind, .system = kSstoSystem, .rows = rows, .hooks = {}};
    return def;
}

const PageDef& UltPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        namespace s = stochastic;
        // All three periods recompute, and this page has no calculation row, so the line follows
        // them directly.
        return Join({{Label(L"ULT Periods"), Period(s::kPeriod, "ULT_PERIOD1", kStochasticComputes, -1, nullptr, true),
                      Period(s::kSecondPeriod, "ULT_PERIOD2", kStochasticComputes, -1, nullptr, true),
                      Period(s::kThirdPeriod, "ULT_PERIOD3", kStochasticComputes, -1, nullptr, true), Label(L"Line")},
                     Pen("PEN_ULT", {460, 818, 845}),
                     StochasticTail("ULT", "ULT_SHOW_ARROW", "COLOR_ULT_ARROW", false)});
    }();
    static const PageDef def{.kind = kUltKind, .system = kUltSystem, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
