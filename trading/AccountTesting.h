/*
 * Gives account tests controlled surroundings in place of real charts, sounds and dialogs. A test
 * writes bars into a contract month, copies them into the fake chart and hands the fake host to
 * the account, which then reads the chart through it. Calls in the other direction are recorded in
 * public vectors and counters that the test inspects afterwards, while other public fields decide
 * what the account is told. The sound player and the dialogs install themselves in a shared slot
 * on construction and put the previous one back on destruction, so nested instances must end in
 * reverse order.
 */
#pragma once
// Test helpers of the account: an in-memory futures symbol registered in the
// symbol database with one contract month whose bars the test writes, a fake
// book host with a current chart, and a sound player that counts.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Sound.h"
#include "testsupport/NullAccountHost.h"
#include "tools/Tool.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/FuturesOrder.h"
#include "trading/AccountDialogs.h"
#include "trading/AccountHost.h"

namespace orva::trading::test {

/// A symbol (tick 0.1, name "Test month" and group "GRAINS" unless given,
/// 50 dollars a point, 5000 units a contract, margins 1000 initial / 900
/// maintenance) and one contract month 2014H of it.
struct TestMonth {
    // Nothing here takes the symbol out of the database again, so a test that wants a symbol of
    // its own has to pass an id not used before.
    explicit TestMonth(int id, float tick = 0.1f, const std::string& name = "Test month",
                       const std::string& group = "GRAINS") {
        orva::marketdata::SymbolTerms terms;
        terms.id = id;
        terms.code = "TM" + std::to_string(id);
        terms.name = name;
        terms.group = group;
        terms.pointValue = 50;
        terms.tickSize = tick;
        terms.contractSize = 5000;
        terms.initialMargin = 1000;
        terms.maintenanceMargin = 900;
        auto s = std::make_shared<orva::marketdata::VSymbolFutures>(nullptr, terms);
        // A raw pointer without ownership: the local shared pointer ends with the constructor, so
        // from then on the symbol's life depends on the database holding it.
        symbol = s.get();
        orva::marketdata::TheSymbolDatabase().AddSymbol(s, false);
        month = std::make_shared<orva::marketdata::VContractMonthFutures>(symbol, 2014, 3);
    }
    // Orders, the chart and the host's closes are matched by this key, so a test should take it
    // from here rather than build one by hand.
    orva::marketdata::ContractKey Key() const {
        return orva::marketdata::ContractKey(symbol->GetId(), month->GetName());
    }
    // Throws std::out_of_range when bar i has not been added yet.
    orva::marketdata::VDate Date(std::size_t i) const { return month->GetRecords().at(i).GetDate(); }
    /// Appends a bar on the next weekday (the first on Monday 3 March 2014).
    void Add(float open, float high, float low, float close) {
        auto& bars = month->GetRecords();
        // Starting from a fixed date gives the same dates on every run. Each later bar lies at
        // least one day after the last, which keeps the dates strictly ascending, as
        // FakeChart::FindBarByDate and binary searches over the records need.
        orva::marketdata::VDate d =
            bars.empty() ? orva::marketdata::VDate::FromYmd(2014, 3, 3) : bars.back().GetDate() + 1;
        while (d.GetDayOfWeek() < 2) d += 1;
        // The four prices are stored as given; nothing checks that the high and low enclose the
        // open and close.
        orva::marketdata::VDataRecInterval r(d);
        r.SetOpen(open);
        r.SetHigh(high);
        r.SetLow(low);
        r.SetClose(close);
        bars.push_back(r);
    }
    /// A futures order on the month placed on bar `bar`'s date.
    std::unique_ptr<FuturesOrder> Order(bool buy, int type, double price, std::size_t bar, int quantity = 1,
                                        bool gtc = true) const {
        // The order is only built here. It reaches an account when the test moves it into
        // AddOrder, and until then the caller owns it. Direction lies in buy, so quantity is meant
        // to be positive.
        auto o = std::make_unique<FuturesOrder>();
        o->contract = Key();
        o->SetContractData(month);
        o->buy = buy;
        o->orderType = type;
        o->orderPrice = price;
        o->gtc = gtc;
        o->quantity = quantity;
        // Bar must already exist, since Date throws for an index past the end.
        o->SetAllDates(Date(bar));
        return o;
    }
    orva::marketdata::VSymbolFutures* symbol;
    orva::marketdata::FuturesDataHandle month;
};

// A chart made of plain fields that the test sets. The bar count comes from dates while prices
// come from closes, so the two must have the same length; TakeBars keeps them so.
class FakeChart : public AccountChart {
public:
    orva::marketdata::ContractKey GetContractKey() const override { return key; }
    // A spread key overrides the chartType field, so setting that field has no effect while the
    // key is a spread.
    int GetChartType() const override { return key.IsSpread() ? 5 : chartType; }
    // Finds the first bar on or after the date, which relies on ascending dates. With bars on 3, 4
    // and 5 March, 2 March gives 0, 4 March gives 1 and 6 March gives -1.
    int FindBarByDate(const orva::marketdata::VDate& date) const override {
        for (std::size_t i = 0; i < dates.size(); ++i)
            if (!(dates[i] < date)) return static_cast<int>(i);
        return -1;
    }
    // A negative index turns into a huge unsigned value, so at() throws for it as well. Passing on
    // the -1 of FindBarByDate therefore fails loudly instead of reading outside the vector.
    orva::marketdata::VDate GetBarDate(int index) const override { return dates.at(static_cast<std::size_t>(index)); }
    int GetBarCount() const override { return static_cast<int>(dates.size()); }
    float GetClose(int index) const override { return closes.at(static_cast<std::size_t>(index)); }
    int GetCurrentBar() const override { return currentBar; }
    std::wstring GetUnitAbbrevText() const override { return unit; }
    double GetPointValue() const override { return pointValue; }
    /// The dates and closes of a contract month's bars.
    void TakeBars(const orva::marketdata::VContractMonthFutures& month) {
        // Replaces the earlier bars with a copy, so bars added to the month later stay unseen
        // until the next call. The key is left alone and must be set separately.
        dates.clear();
        closes.clear();
        for (const auto& bar : month.GetRecords()) {
            dates.push_back(bar.GetDate());
            closes.push_back(bar.GetClose());
        }
        // The last bar becomes the current one; an empty month gives -1.
        currentBar = static_cast<int>(dates.size()) - 1;
    }
    // A bar without an entry gives no value, which differs from a stop of zero. The lookup uses
    // find because operator[] would insert an entry and cannot be called in a const method. The
    // two stops below work the same way.
    std::optional<double> GetParabolicSar(int index) const override {
        auto it = sar.find(index);
        return it == sar.end() ? std::nullopt : std::optional<double>(it->second);
    }
    std::optional<double> GetHerdTideStop(int index) const override {
        auto it = herdTide.find(index);
        return it == herdTide.end() ? std::nullopt : std::optional<double>(it->second);
    }
    std::optional<double> GetZigZagStop(int index) const override {
        auto it = zigZag.find(index);
        return it == zigZag.end() ? std::nullopt : std::optional<double>(it->second);
    }

    std::optional<orva::marketdata::VDate> GetOptionExpiration() const override { return optionExpiration; }
    // The arguments are ignored: whatever is asked, the premium is the one the test set.
    double GetOptionPremium(int, double, bool) const override { return optionPremium; }
    int GetStrikeCount() const override { return strikeCount; }
    float GetInitialMargin() const override { return initialMargin; }
    int strikeCount = 0;
    float initialMargin = 1000.0f;

    orva::marketdata::ContractKey key;
    std::optional<orva::marketdata::VDate> optionExpiration;
    double optionPremium = -1.0;
    std::vector<orva::marketdata::VDate> dates;
    std::vector<float> closes;
    int currentBar = 0;
    int chartType = 1;
    std::wstring unit = L"bu";
    double pointValue = 50;
    // Keyed by bar index, not by date, so after TakeBars with other bars the entries may belong to
    // different days.
    std::map<int, double> sar, herdTide, zigZag;
};

// Overrides the calls that tests steer or inspect and leaves the rest to NullAccountHost.
// Recording never changes the account, so a test sees just what the account asked for.
class FakeHost : public orva::test::NullAccountHost {
public:
    // The pointer leads to a member of this host, so it must not outlive the host. Clearing
    // hasChart hides the chart without losing its contents.
    const AccountChart* CurrentChart() const override { return hasChart ? &chart : nullptr; }
    /// The current chart (when there is one) and then the other charts.
    std::vector<const AccountChart*> BookCharts() const override {
        std::vector<const AccountChart*> all;
        if (hasChart) all.push_back(&chart);
        for (const auto& c : otherCharts) all.push_back(c.get());
        return all;
    }
    std::optional<float> ChartCloseOnDate(const orva::marketdata::ContractKey& key,
                                          const orva::marketdata::VDate& date) const override {
        // This map is separate from the chart's own closes: TakeBars does not fill it, and a test
        // that needs a close by date must enter it under the contract key and the day number.
        auto it = closes.find({key, date.GetDayNumber()});
        return it == closes.end() ? std::nullopt : std::optional<float>(it->second);
    }
    void UpdateViews(int hint) override { hints.push_back(hint); }
    void StopPlayback() override { ++playbackStops; }
    void SetModified() override { ++modified; }
    void UpdateViewsWith(int hint, int value) override { valuedHints.emplace_back(hint, value); }
    bool Confirm(int index) override {
        // Every question gets the same answer, so a test that needs a yes and then a no has to
        // change confirmAnswer in between.
        confirmed.push_back(index);
        return confirmAnswer;
    }
    // Only records the request and reports failure; no chart is added and the current one stays.
    bool OpenChart(const orva::marketdata::ContractKey& key) override {
        opened.push_back(key);
        return false;
    }
    // Reports success without creating anything, so code that goes on to look for the chart finds
    // it only if the test has put it there.
    bool EnsureChart(const orva::marketdata::ContractKey& key) override {
        ensured.push_back(key);
        return true;
    }
    /// The current chart's tools (the order markers the account adds), head first.
    std::vector<orva::tools::Tool*> CurrentChartTools() override {
        std::vector<orva::tools::Tool*> all;
        if (hasChart)
            for (const auto& t : tools) all.push_back(t.get());
        return all;
    }
    orva::tools::Tool* AddCurrentChartTool(std::unique_ptr<orva::tools::Tool> tool) override {
        // Without a chart the tool is destroyed on return, as the parameter owned it, and the
        // caller gets null.
        if (!hasChart) return nullptr;
        // Inserting at the front keeps the newest tool at the head. Only the owning pointers
        // shift, so tool addresses handed out earlier stay valid.
        tools.insert(tools.begin(), std::move(tool));
        return tools.front().get();
    }
    /// Drops the marked tools, as the chart does at its next paint.
    void RemoveMarkedTools() {
        // Until this call a marked tool remains in the list, which lets a test check the mark
        // itself before the removal.
        std::erase_if(tools, [](const auto& t) { return t->IsMarkedForDeletion(); });
    }
    std::vector<std::unique_ptr<orva::tools::Tool>> tools;
    std::vector<std::pair<int, int>> valuedHints;
    std::vector<int> confirmed;
    bool confirmAnswer = true;
    std::vector<orva::marketdata::ContractKey> opened, ensured;

    bool hasChart = true;
    FakeChart chart;
    // Held by pointer so that the addresses given out by BookCharts survive growth of the vector.
    std::vector<std::unique_ptr<FakeChart>> otherCharts;
    std::map<std::pair<orva::marketdata::ContractKey, int>, float> closes;
    std::vector<int> hints;
    int playbackStops = 0;
    int modified = 0;
};

// Takes the place of the installed sound player and notes the file names instead of playing them.
// The size of played is the count, and its order is the order of the calls.
class CountingSound : public platform::SoundPlayer {
public:
    // SetSoundPlayer hands back the player it replaces, which the destructor needs to restore it.
    CountingSound() : previous_(platform::SetSoundPlayer(this)) {}
    ~CountingSound() override { platform::SetSoundPlayer(previous_); }
    void PlayAsync(const std::string& file) override { played.push_back(file); }
    std::vector<std::string> played;

private:
    platform::SoundPlayer* previous_;
};

/// Installed while it lives: answers each dialog from its script (Cancel when
/// the script is used up) and records what each was asked.
class ScriptedDialogs : public AccountDialogs {
public:
    ScriptedDialogs() : previous_(SetAccountDialogs(this)) {}
    ~ScriptedDialogs() override { SetAccountDialogs(previous_); }
    // A copy would run the destructor too and put the previous dialogs back while the original was
    // still meant to answer.
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
    // Not scripted: each margin call gets the same answer, and it never runs out.
    MarginCallAnswer MarginCall(const MarginCallRequest& request) override {
        asked.push_back(request);
        return answer;
    }
    TransactionAnswer Deposit(const TransactionRequest& request) override {
        deposits.push_back(request);
        // Deposits and withdrawals draw on one shared list, so a deposit followed by a withdrawal
        // uses answers 0 and 1. The script has to follow the order of the calls across both kinds.
        return Next();
    }
    TransactionAnswer Withdraw(const TransactionRequest& request) override {
        withdrawals.push_back(request);
        return Next();
    }
    std::optional<FuturesOrderEntry> PlaceFuturesOrder(const FuturesOrderEntry& e) override {
        // What is recorded is the entry as the account filled it in beforehand; the scripted
        // answer replaces it whole, so a test must fill in each field it relies on.
        futuresAsked.push_back(e);
        return NextOf(futuresAnswers, futuresUsed_);
    }
    std::optional<SpreadOrderEntry> PlaceSpreadOrder(const SpreadOrderEntry& e) override {
        spreadAsked.push_back(e);
        return NextOf(spreadAnswers, spreadUsed_);
    }
    std::optional<PhysicalOrderEntry> PlacePhysicalOrder(const PhysicalOrderEntry& e) override {
        physicalAsked.push_back(e);
        return NextOf(physicalAnswers, physicalUsed_);
    }
    std::optional<ExerciseEntry> ExerciseOption(const ExerciseEntry& e) override {
        exerciseAsked.push_back(e);
        // Runs after the request is recorded and before the answer is taken, so it can change the
        // account, or even the script, while the caller is still waiting. An empty function is
        // skipped, since calling one would throw.
        if (whileAsked) whileAsked();
        return NextOf(exerciseAnswers, exerciseUsed_);
    }
    std::optional<std::int32_t> ClosePositionQuantity(std::int32_t q) override {
        closeAsked.push_back(q);
        if (whileAsked) whileAsked();
        return NextOf(closeAnswers, closeUsed_);
    }
    bool OptionStrategyCalculator(std::vector<std::unique_ptr<FuturesOptionOrder>>& orders) override {
        // Notes how many orders were left before any are added: opening with 2 orders and adding 1
        // records 2 and leaves 3.
        calculatorShown.push_back(orders.size());
        if (calculatorUsed_ >= calculatorAnswers.size()) return false;
        // The session counts as used even when it is a Cancel, so the next opening moves on to the
        // next entry.
        auto& next = calculatorAnswers[calculatorUsed_++];
        if (!next.ok) return false;
        // The orders are moved out of the script, so ownership passes to the caller and the entry
        // is left with null pointers.
        for (auto& o : next.added) orders.push_back(std::move(o));
        return true;
    }
    /// One calculator session: OK (with the orders it adds to those left) or Cancel.
    struct CalculatorAnswer {
        bool ok = false;
        std::vector<std::unique_ptr<FuturesOptionOrder>> added;
    };
    std::vector<CalculatorAnswer> calculatorAnswers;
    std::vector<std::size_t> calculatorShown;  ///< the orders left in it each time it opened
    OptionOrderAnswer EditOptionOrder(const OptionOrderRequest& r) override {
        // Like the margin call, this returns one fixed answer each time instead of working through
        // a list.
        optionAsked.push_back(r);
        return optionAnswer;
    }
    void PhysicalCommoditySetup(const orva::marketdata::ContractKey& key, const std::wstring& d) override {
        setupAsked.emplace_back(key, d);
    }
    /// Answers in order (an empty one: Cancel); Cancel when used up.
    std::vector<std::optional<FuturesOrderEntry>> futuresAnswers;
    std::vector<std::optional<SpreadOrderEntry>> spreadAnswers;
    std::vector<std::optional<PhysicalOrderEntry>> physicalAnswers;
    std::vector<std::optional<ExerciseEntry>> exerciseAnswers;
    std::vector<std::optional<std::int32_t>> closeAnswers;
    /// What the program does while the close quantity's or the exercise's
    /// dialog is up (a timer's work).
    std::function<void()> whileAsked;
    OptionOrderAnswer optionAnswer;
    std::vector<FuturesOrderEntry> futuresAsked;
    std::vector<SpreadOrderEntry> spreadAsked;
    std::vector<PhysicalOrderEntry> physicalAsked;
    std::vector<ExerciseEntry> exerciseAsked;
    std::vector<std::int32_t> closeAsked;
    std::vector<OptionOrderRequest> optionAsked;
    std::vector<std::pair<orva::marketdata::ContractKey, std::wstring>> setupAsked;
    MarginCallAnswer answer;  ///< every margin call's
    std::vector<MarginCallRequest> asked;
    std::vector<TransactionAnswer> transactionAnswers;  ///< in order
    std::vector<TransactionRequest> deposits, withdrawals;

private:
    // Once the list is used up, a default-constructed answer is returned and the position stays
    // where it is.
    TransactionAnswer Next() {
        if (used_ >= transactionAnswers.size()) return {};
        return transactionAnswers[used_++];
    }
    // Shared by the order, exercise and close dialogs, each with its own list and position. With
    // the answers {A, empty}, the first call gives A, the second takes the empty entry and gives
    // no value, and the third gives no value because the list has ended, with used staying at 2.
    template <typename T>
    static std::optional<T> NextOf(const std::vector<std::optional<T>>& answers, std::size_t& used) {
        if (used >= answers.size()) return std::nullopt;
        return answers[used++];
    }
    std::size_t used_ = 0;
    std::size_t calculatorUsed_ = 0;
    // Separate positions keep the scripts independent: placing a futures order does not use up a
    // spread answer.
    std::size_t futuresUsed_ = 0, spreadUsed_ = 0, physicalUsed_ = 0, exerciseUsed_ = 0, closeUsed_ = 0;
    // Not owned; it must still exist when this object is destroyed, because the destructor
    // installs it again.
    AccountDialogs* previous_;
};

}  // namespace orva::trading::test
