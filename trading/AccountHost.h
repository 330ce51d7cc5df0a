#pragma once
// What the account needs of the book around it: the current chart (its
// contract, its bars by date and the overlay values a trailing stop follows),
// whether the book has a chart of a contract and that chart's close on a
// date, the views' update hints and the main window's playback stop. The
// book document implements every member (a host that leaves one out does not
// build); headless tests derive from the null host of testsupport/. Without
// a host the account has no current chart and sends nothing.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "chart/ViewHints.h"
#include "marketdata/ContractKey.h"
#include "marketdata/VDate.h"

namespace orva::tools {
class Tool;
}  // namespace orva::tools

namespace orva::trading {

/// The account's current chart.
class AccountChart {
public:
    virtual ~AccountChart() = default;
    virtual orva::marketdata::ContractKey GetContractKey() const = 0;
    /// 1 contract daily, 2 to 4 long-term daily, weekly, monthly, 5 spread.
    virtual int GetChartType() const = 0;
    /// Index of the chart's bar of the date (the first bar on or after it); -1 when none.
    virtual int FindBarByDate(const orva::marketdata::VDate& date) const = 0;
    /// Date of the bar at an index inside the chart's bars.
    virtual orva::marketdata::VDate GetBarDate(int index) const = 0;
    /// Number of the chart's bars.
    virtual int GetBarCount() const = 0;
    /// Close of the bar at an index inside the chart's bars.
    virtual float GetClose(int index) const = 0;
    /// The bar playback has reached (the chart's play-to bar).
    virtual int GetCurrentBar() const = 0;
    /// The unit of the chart's commodity ("bu", "lb" ...).
    virtual std::wstring GetUnitAbbrevText() const = 0;
    /// Value per point of the chart's symbol (dollars).
    virtual double GetPointValue() const = 0;
    /// Parabolic SAR of the chart at a bar; nothing when the chart has none there.
    virtual std::optional<double> GetParabolicSar(int index) const = 0;
    /// Stop line of the Herd Tide overlay at a bar; nothing when there is none.
    virtual std::optional<double> GetHerdTideStop(int index) const = 0;
    /// The zig-zag swing stop for a bar: beyond the level of the last swing at
    /// or before it by the zig-zag's percent change; nothing without a swing.
    virtual std::optional<double> GetZigZagStop(int index) const = 0;
    /// The expiration date of the chart's options; nothing when it has none.
    virtual std::optional<orva::marketdata::VDate> GetOptionExpiration() const = 0;
    /// The premium of the chart's option of a strike and right at a bar; -1 when there is none.
    virtual double GetOptionPremium(int index, double strike, bool call) const = 0;
    /// The number of strikes of the chart's option data (0: none).
    virtual int GetStrikeCount() const = 0;
    /// The initial margin of one contract of the chart's symbol (dollars).
    virtual float GetInitialMargin() const = 0;
};

class AccountHost {
public:
    virtual ~AccountHost() = default;
    /// The current chart, or null.
    virtual const AccountChart* CurrentChart() const = 0;
    /// Every chart of the book, in the book's order (spread charts included).
    virtual std::vector<const AccountChart*> BookCharts() const = 0;
    /// The close of the book's chart of `key` at its bar of `date`; nothing
    /// when the book has no such chart or the chart no such bar.
    virtual std::optional<float> ChartCloseOnDate(const orva::marketdata::ContractKey& key,
                                                  const orva::marketdata::VDate& date) const = 0;
    /// Sends the active book's views an update hint.
    virtual void UpdateViews(int hint) = 0;
    /// Stops the playback of the chart (the main window's command 32791).
    virtual void StopPlayback() = 0;
    /// Marks the book changed.
    virtual void SetModified() = 0;
    /// Sends an update hint with an integer for the views.
    virtual void UpdateViewsWith(int hint, int value) = 0;
    /// Asks confirmation question `index` of the book (true: yes, or the
    /// user silenced it).
    virtual bool Confirm(int index) = 0;
    /// Makes the contract's chart current, adding it to the book when it has
    /// none; true when a chart was added.
    virtual bool OpenChart(const orva::marketdata::ContractKey& key) = 0;
    /// Adds the contract's chart when the book has none (the current chart
    /// stays); true when one was added.
    virtual bool EnsureChart(const orva::marketdata::ContractKey& key) = 0;
    /// The book's lock, held while the order list changes; null when none.
    virtual std::recursive_mutex* BookLock() = 0;
    /// The drawing tools of the current chart (its order markers among them),
    /// head first; none without a current chart object.
    virtual std::vector<orva::tools::Tool*> CurrentChartTools() = 0;
    /// Puts a tool at the head of the current chart's list, which owns it from
    /// then on; null (the tool is dropped) without a current chart object.
    virtual orva::tools::Tool* AddCurrentChartTool(std::unique_ptr<orva::tools::Tool> tool) = 0;
    /// Whether the book trades physical commodities.
    virtual bool HedgingEnabled() const = 0;
    /// The current chart's markers were made anew: its Autopilot may show its orders again.
    virtual void OrderMarkersRebuilt() = 0;
};

}  // namespace orva::trading
