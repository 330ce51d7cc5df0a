/*
 * Runs the searches behind the Autopilot tab's Q-Calc buttons and does the text work of their
 * range dialog. A button number is tried first as a strategy setting and then as an indicator
 * search or the run of all searches; the results are merged into one outcome that tells the tab
 * what to update. The range functions look up a mode's boxes, turn bounds into text, correct typed
 * text and write the values back. Storing converts the texts as they stand, so the typing rules
 * have to be applied before it.
 */
#include "panel/AutopilotQCalc.h"

#include "autopilot/AutopilotEngine.h"
#include "autopilot/QCalcRanges.h"
#include "autopilot/QCalcRun.h"
#include "autopilot/QCalcSearch.h"
#include "chart/OrvaChart.h"
#include "chart/OrvaChartQCalc.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/AutopilotResultsBar.h"
#include "panel/AutopilotTab.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace orva::panel {

namespace {

using autopilot::QCalcStrategySearch;
namespace c = apctl;

/// The strategy-setting search of a button; false for the other buttons.
bool QCalcSearchOfButton(int button, QCalcStrategySearch& search) {
    // `search` is written only when the result is true. The system, trend and run-all buttons end
    // in the default case, and RunQCalcButton handles them in its own switch.
    switch (button) {
    case c::kQCalcCondBars: search = QCalcStrategySearch::kCondBars; return true;
    case c::kQCalcEntry: search = QCalcStrategySearch::kEntryTics; return true;
    case c::kQCalcGap: search = QCalcStrategySearch::kGap; return true;
    case c::kQCalcThrust: search = QCalcStrategySearch::kThrust; return true;
    case c::kQCalcInactive: search = QCalcStrategySearch::kInactive; return true;
    case c::kQCalcStop: search = QCalcStrategySearch::kStop; return true;
    case c::kQCalcLimit: search = QCalcStrategySearch::kLimit; return true;
    case c::kQCalcProfit: search = QCalcStrategySearch::kProfitExit; return true;
    case c::kQCalcProfit2: search = QCalcStrategySearch::kProfitExit2; return true;
    default: return false;
    }
}

// Returns the first chart with this instance id, or null when the book has none. The trend button
// then stops, while the run of all searches goes on with a null trend chart.
chart::OrvaChart* QCalcChartById(document::COrvaDoc& doc, std::int32_t id) {
    for (document::BookChart* bc : doc.Charts())
        if (bc->GetInstanceId() == id) return document::ChartObjectOf(bc);
    return nullptr;
}

/// What the tab shows after an indicator search (alone or within a run of all).
void QCalcIndicatorAftermath(const chart::QCalcIndicatorResult& r, QCalcButtonOutcome& out) {
    // Flags are combined and lists appended because a run of all searches sends its results one
    // after another into the same outcome; assigning would lose the earlier ones.
    out.searched |= r.searched;
    out.cancelled |= r.cancelled;
    if (r.kind == autopilot::QCalcIndicatorKind::kPatternPage) out.askPatternPage = true;
    if (!r.message.empty()) out.messages.push_back(r.message);
    // Anything other than a real search ends here with at most a message or the pattern question,
    // so it causes no redraw and no page hint.
    if (r.kind != autopilot::QCalcIndicatorKind::kSearch) return;
    out.redraw = true;
    if (r.improved) {
        out.improved = true;
        out.pageHints.emplace_back(r.pageHint, r.indicatorKind);
    }
}

// Unlike an indicator search, a setting search asks for a refresh only when it improved something;
// otherwise just the flags and the message are passed on.
void QCalcSettingAftermath(const autopilot::QCalcResult& r, QCalcButtonOutcome& out) {
    out.searched |= r.searched;
    out.cancelled |= r.cancelled;
    if (!r.message.empty()) out.messages.push_back(r.message);
    if (!r.improved) return;
    out.improved = true;
    out.refresh = true;
    out.edits.insert(out.edits.end(), r.edits.begin(), r.edits.end());
}

}  // namespace

// Strategy-setting buttons return early; the rest go through the switch. An early return before a
// search hands back an outcome with no flags set, so the tab has nothing to update.
QCalcButtonOutcome RunQCalcButton(document::COrvaDoc* doc, int button, autopilot::QCalcControl* control,
                                  unsigned threads) {
    QCalcButtonOutcome out;
    if (doc == nullptr) return out;
    chart::OrvaChart* current = document::ChartObjectOf(doc->GetCurrentChart());
    if (current == nullptr) return out;
    const autopilot::AutopilotStrategy& s = current->autopilot.strategy;
    const document::BookAutopilotContext context(*doc, *current, false);

    QCalcStrategySearch search{};
    if (QCalcSearchOfButton(button, search)) {
        QCalcSettingAftermath(autopilot::RunStrategyQCalc(current->autopilot, context.Get(), search, control, threads),
                              out);
        return out;
    }
    switch (button) {
    case c::kQCalcSystem:
    case c::kQCalcSystem2: {
        const chart::QCalcWhich which = button == c::kQCalcSystem ? chart::QCalcWhich::kSystem
                                                                  : chart::QCalcWhich::kCondSystem;
        // The current chart is passed twice because the indicator belongs to the same chart as the
        // strategy; the trend case passes the trend system's chart second.
        QCalcIndicatorAftermath(chart::RunIndicatorQCalc(*current, *current, which, context.Book(), control, threads),
                                out);
        // The indicator's signals may have changed whatever the search found.
        out.refresh = true;
        return out;
    }
    case c::kQCalcTrend: {
        // Both conditions must hold before the trend chart is looked up. Otherwise nothing is
        // searched and no refresh is requested.
        if (s.TakeSides != autopilot::kSidesTrend || s.TrendSystem == autopilot::kNoSystem) return out;
        chart::OrvaChart* trend = QCalcChartById(*doc, s.TrendChartId);
        if (trend == nullptr) return out;
        QCalcIndicatorAftermath(
            chart::RunIndicatorQCalc(*current, *trend, chart::QCalcWhich::kTrendSystem, context.Book(), control, threads),
            out);
        out.refresh = true;
        return out;
    }
    case c::kQCalcAll: {
        // A strategy that does not trade with the trend gives a null trend chart, and the other
        // searches still run.
        chart::OrvaChart* trend = s.TakeSides == autopilot::kSidesTrend ? QCalcChartById(*doc, s.TrendChartId) : nullptr;
        for (const chart::QCalcAllStep& step : chart::RunAllQCalc(*current, trend, context.Book(), control, threads)) {
            const chart::QCalcIndicatorResult& r = step.result;
            // Steps for indicators and for settings arrive in the same result type. One with
            // neither a search kind nor an indicator number (below 0) is a strategy setting, whose
            // edit box texts must be passed on.
            if (r.kind != autopilot::QCalcIndicatorKind::kNone || r.indicatorKind >= 0)
                QCalcIndicatorAftermath(r, out);
            else
                QCalcSettingAftermath(r, out);
        }
        out.refresh = true;
        return out;
    }
    default: return out;
    }
}

namespace {

/// A base-10 integer as the range boxes read it: blanks, a sign and digits;
/// no digits give 0, and a number out of range the nearest 32-bit value.
std::int32_t QCalcRangeInteger(const std::wstring& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    long long v = 0;
    // Capping at 2^32 after each digit keeps the product from overflowing however long the text
    // is, and still lies beyond the 32-bit range. "99999999999" stops at 4294967296 and is then
    // clamped to 2147483647; "2.5" ends at the point and gives 2.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) v = std::min<long long>(v * 10 + (text[i] - L'0'), 1LL << 32);
    v = negative ? -v : v;
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

std::optional<QCalcRangeForm> OpenQCalcRanges(int mode) {
    const autopilot::QCalcRangeMode* m = autopilot::FindQCalcRangeMode(mode);
    if (m == nullptr) return std::nullopt;
    QCalcRangeForm form;
    form.caption = m->caption;
    // The form's arrays hold six entries, so a longer box list is cut to fit.
    form.boxes = static_cast<int>(std::min<std::size_t>(m->boxes.size(), 6));
    const autopilot::QCalcBounds bounds = autopilot::ReadQCalcBounds(mode);
    for (int k = 0; k < form.boxes; ++k) {
        const autopilot::QCalcRangeBox& box = m->boxes[static_cast<std::size_t>(k)];
        form.descriptions[static_cast<std::size_t>(k)] = box.description;
        form.texts[static_cast<std::size_t>(k)] = autopilot::FormatQCalcBox(box, bounds.box[static_cast<std::size_t>(k)]);
    }
    // A stored value that fails its rule is shown already replaced.
    for (int k = 1; k <= std::min(form.boxes, 3); ++k)
        if (auto fixed = QCalcRangeCorrection(mode, k, form.texts[static_cast<std::size_t>(k - 1)]))
            form.texts[static_cast<std::size_t>(k - 1)] = *fixed;
    return form;
}

// Box 5 gives rule 3, for example. Opening the dialog therefore checks boxes 1 to 3 at most, and
// the texts of boxes 4 to 6 are shown as stored.
int QCalcRangeRuleBox(int box) { return box <= 2 ? box : 3; }

std::optional<std::wstring> QCalcRangeCorrection(int mode, int ruleBox, const std::wstring& text) {
    const autopilot::QCalcRangeMode* m = autopilot::FindQCalcRangeMode(mode);
    if (m == nullptr || ruleBox < 1 || ruleBox > static_cast<int>(m->boxes.size())) return std::nullopt;
    // The text is read both ways because the rule, not the box's format, decides which number
    // counts: "0.5" is 0 as an integer and so fails a minimum of 1.
    const std::int32_t whole = QCalcRangeInteger(text);
    const double real = ReadLeadingNumber(text);
    switch (m->boxes[static_cast<std::size_t>(ruleBox - 1)].rule) {
    case autopilot::QCalcRule::kOne: return whole < 1 ? std::optional<std::wstring>(L"1") : std::nullopt;
    case autopilot::QCalcRule::kZero: return whole < 0 ? std::optional<std::wstring>(L"0") : std::nullopt;
    case autopilot::QCalcRule::kTenth: return whole < 0 ? std::optional<std::wstring>(L"0.1") : std::nullopt;
    case autopilot::QCalcRule::kRealTenth: return real < 0.0 ? std::optional<std::wstring>(L"0.1") : std::nullopt;
    // Zero is replaced here too, while the other rule on real numbers lets it pass.
    case autopilot::QCalcRule::kHundredth: return real <= 0.0 ? std::optional<std::wstring>(L"0.01") : std::nullopt;
    case autopilot::QCalcRule::kNone: return std::nullopt;
    }
    return std::nullopt;
}

std::array<std::wstring, 6> QCalcRangeDefaultTexts(int mode) {
    std::array<std::wstring, 6> texts;
    const autopilot::QCalcRangeMode* m = autopilot::FindQCalcRangeMode(mode);
    if (m == nullptr) return texts;
    for (std::size_t k = 0; k < m->boxes.size() && k < texts.size(); ++k) {
        const autopilot::QCalcRangeBox& box = m->boxes[k];
        // A box may have its own value for the defaults button, which then wins over the default
        // shown for an empty profile. Entries past the mode's boxes stay empty.
        texts[k] = autopilot::FormatQCalcBox(box, box.buttonValue.value_or(box.defaultValue));
    }
    return texts;
}

bool StoreQCalcRanges(int mode, const std::array<std::wstring, 6>& texts) {
    const autopilot::QCalcRangeMode* m = autopilot::FindQCalcRangeMode(mode);
    if (m == nullptr) return false;
    bool all = true;
    for (std::size_t k = 0; k < m->boxes.size() && k < texts.size(); ++k) {
        const double value = m->boxes[k].isDouble ? ReadLeadingNumber(texts[k]) : QCalcRangeInteger(texts[k]);
        // Bounds are numbered from 1, the texts from 0. A failed write does not end the loop, so
        // the remaining boxes are still stored and the result is false.
        all &= autopilot::WriteQCalcBound(mode, static_cast<int>(k) + 1, value);
    }
    return all;
}

}  // namespace orva::panel
