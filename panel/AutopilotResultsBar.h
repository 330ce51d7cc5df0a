#pragma once
// What the Autopilot results bar does, without its window: the money
// settings it shows for the current chart's engine, and its handlers (initial
// balance, fee, start date, "Auto Recalc.", "Calculate", "Show Orders"),
// each of which writes the current chart's engine and says whether the
// results page is to be refreshed ("QVNPRO_REFRESH_AP").
#include <optional>
#include <string>

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

/// The bar's controls as the current chart's engine fills them.
struct ResultsBarControls {
    std::wstring initialBalance;  ///< "%.2f"
    std::wstring fee;             ///< "%.2f"
    int year = 0, month = 0, day = 0;
    bool autoRecalc = true;
    bool calculateEnabled = false;  ///< exactly when "Auto Recalc." is off
    bool showOrders = false;
    std::wstring showOrdersCaption;  ///< "Hide Orders" while shown, else "Show Orders"
};

/// A number at the start of a text as the edits read it (leading blanks,
/// sign, digits, point, exponent; reading stops at the first other
/// character); 0 when the text starts with no number.
double ReadLeadingNumber(const std::wstring& text);

/// The controls of the current chart of `doc`; nothing without one.
std::optional<ResultsBarControls> ResultsBarControlsOf(document::COrvaDoc* doc);
/// The controls a book without a chart shows: a new strategy's settings,
/// no start date, "Calculate" disabled.
ResultsBarControls ResultsBarNewControls();

/// The handlers: each returns true when the results page is to be refreshed
/// (false without a current chart).
bool ResultsBarSetInitialBalance(document::COrvaDoc* doc, const std::wstring& text);
bool ResultsBarSetFee(document::COrvaDoc* doc, const std::wstring& text);
bool ResultsBarSetStartDate(document::COrvaDoc* doc, int year, int month, int day);
/// Stores the box's state; no refresh.
bool ResultsBarSetAutoRecalc(document::COrvaDoc* doc, bool on);
bool ResultsBarCalculate(document::COrvaDoc* doc);
/// The account's markers are made anew, then the engine's `ShowOrders`
/// flips: off updates the book's views (4096) and needs no refresh; on
/// marks the results stale (forced) so the next run places its orders.
bool ResultsBarToggleShowOrders(document::COrvaDoc* doc);

}  // namespace orva::panel
