/*
 * Fills the bar's controls from the autopilot engine of the current chart and carries edits back
 * to it. A handler opens a BookAutopilot on the document, gives up with false when that yields no
 * engine (a null document included), stores the setting and, where the results depend on it, marks
 * them stale afterwards. The strategy is not run here: a true result only tells the caller to
 * refresh, and stale results are worked out again when next read. MarkDirty(false) takes effect
 * only while "Auto Recalc." is on, MarkDirty(true) in either case.
 */
#include "panel/AutopilotResultsBar.h"

#include <cmath>
#include <cwchar>

#include "autopilot/AutopilotEngine.h"
#include "chart/OrvaChart.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "platform/NumberText.h"
#include "trading/OrvaAccount.h"

namespace orva::panel {

namespace {

std::wstring ResultsBarMoney(double v) {
    const std::string text = platform::FixedText(v, 2);
    return std::wstring(text.begin(), text.end());
}

}  // namespace

double ReadLeadingNumber(const std::wstring& text) {
    // Parsed by hand so that the process locale's decimal mark never matters.
    std::string ascii;
    // A character outside ASCII becomes \x01, which no test below accepts, so it ends the number
    // just as a letter does. The lower bound matters where wchar_t is signed.
    for (wchar_t c : text) ascii.push_back(c >= 0 && c < 128 ? static_cast<char>(c) : '\x01');
    std::size_t i = 0;
    while (i < ascii.size() && (ascii[i] == ' ' || ascii[i] == '\t' || ascii[i] == '\n' || ascii[i] == '\r' ||
                                ascii[i] == '\v' || ascii[i] == '\f'))
        ++i;
    const std::size_t start = i;
    if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9') ++i, ++digits;
    if (i < ascii.size() && ascii[i] == '.') {
        ++i;
        while (i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9') ++i, ++digits;
    }
    // A lone sign or point has no digits and reads as 0. Digits on both sides of the point share
    // one count, so "5." and ".5" pass.
    if (digits == 0) return 0.0;
    // The exponent is taken only if a digit follows it: for "2.5e" the end stays behind the 5,
    // while "1e3" moves it on and gives 1000.
    std::size_t end = i;
    if (i < ascii.size() && (ascii[i] == 'e' || ascii[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < ascii.size() && (ascii[j] == '+' || ascii[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < ascii.size() && ascii[j] >= '0' && ascii[j] <= '9') ++j, ++expDigits;
        if (expDigits > 0) end = j;
    }
    try {
        return std::stod(ascii.substr(start, end - start));
    } catch (const std::exception&) {
        // Out of range: the largest magnitude of its sign, as strtod gives it.
        return ascii[start] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
}

namespace {

ResultsBarControls ControlsOfEngine(const autopilot::AutopilotEngine& engine) {
    ResultsBarControls c;
    c.initialBalance = ResultsBarMoney(engine.InitialBalance);
    c.fee = ResultsBarMoney(engine.Fee);
    engine.StartDate.GetYmd(c.year, c.month, c.day);
    c.autoRecalc = engine.AutoRecalc;
    c.calculateEnabled = !engine.AutoRecalc;
    c.showOrders = engine.ShowOrders;
    c.showOrdersCaption = engine.ShowOrders ? L"Hide Orders" : L"Show Orders";
    return c;
}

}  // namespace

std::optional<ResultsBarControls> ResultsBarControlsOf(document::COrvaDoc* doc) {
    document::BookAutopilot ap(doc);
    const autopilot::AutopilotEngine* engine = ap.Engine();
    if (engine == nullptr) return std::nullopt;
    return ControlsOfEngine(*engine);
}

ResultsBarControls ResultsBarNewControls() {
    const autopilot::AutopilotEngine fresh;
    ResultsBarControls c = ControlsOfEngine(fresh);
    c.year = c.month = c.day = 0;  // no chart, no first date to start from
    // Set here because ControlsOfEngine derives it from AutoRecalc alone, and without a chart
    // there is nothing to calculate.
    c.calculateEnabled = false;
    return c;
}

bool ResultsBarSetInitialBalance(document::COrvaDoc* doc, const std::wstring& text) {
    document::BookAutopilot ap(doc);
    if (ap.Engine() == nullptr) return false;
    ap.Engine()->InitialBalance = ReadLeadingNumber(text);
    ap.MarkDirty(false);
    return true;
}

bool ResultsBarSetFee(document::COrvaDoc* doc, const std::wstring& text) {
    document::BookAutopilot ap(doc);
    if (ap.Engine() == nullptr) return false;
    ap.Engine()->Fee = ReadLeadingNumber(text);
    ap.MarkDirty(false);
    return true;
}

bool ResultsBarSetStartDate(document::COrvaDoc* doc, int year, int month, int day) {
    document::BookAutopilot ap(doc);
    if (ap.Engine() == nullptr) return false;
    ap.Engine()->StartDate.SetYmd(year, month, day);
    // A date picked by the user is final, so the pending flag is dropped together with storing it,
    // before the results are marked.
    ap.Engine()->StartDatePending = false;
    ap.MarkDirty(false);
    return true;
}

bool ResultsBarSetAutoRecalc(document::COrvaDoc* doc, bool on) {
    document::BookAutopilot ap(doc);
    if (ap.Engine() == nullptr) return false;
    // Stored without MarkDirty, so the new state first matters when a later setter calls
    // MarkDirty(false).
    ap.Engine()->AutoRecalc = on;
    return false;
}

bool ResultsBarCalculate(document::COrvaDoc* doc) {
    document::BookAutopilot ap(doc);
    if (ap.Engine() == nullptr) return false;
    ap.MarkDirty(true);
    return true;
}

bool ResultsBarToggleShowOrders(document::COrvaDoc* doc) {
    document::BookAutopilot ap(doc);
    if (ap.Engine() == nullptr) return false;
    // The document can be used directly here, since a null one has no engine and has already
    // returned above.
    doc->GetAccount().RefreshChartOrders();
    autopilot::AutopilotEngine& engine = *ap.Engine();
    engine.ShowOrders = !engine.ShowOrders;
    // Tests the state after the flip, so this branch is the hiding one.
    if (!engine.ShowOrders) {
        doc->UpdateAllViews(document::hint::kRedraw);
        return false;
    }
    ap.MarkDirty(true);
    return true;
}

}  // namespace orva::panel
