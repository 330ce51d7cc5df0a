#pragma once
// The table of the engine's routines. Each entry names a routine, the signal
// bit and slot it writes, how much of its stored series it recomputes, and
// makes a run of it with the chart's factory parameters: the run owns the
// output and working series, so any routine can be driven the same way (the
// incremental tests and the benchmarks walk this table). New routines are
// added by adding a row to the table in RoutineTable.cpp.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

/// One study's series and working state, computed again on each call.
class RoutineRun {
public:
    virtual ~RoutineRun() = default;
    virtual void Compute(const IndicatorEngine& engine, const BarSource& bars, SignalSlots& signals) = 0;
    /// The output series flattened bar by bar (every element of bar 0, then bar 1...).
    virtual std::vector<double> Values() const = 0;
    /// Elements per bar of the output group.
    virtual std::size_t Elements() const = 0;
    /// Empties the output and leaves it room for n bars that holds `fill` in
    /// every element: an element the routine leaves unset then reads `fill`
    /// (the routines that write every element do not zero new ones first).
    virtual void FillRoom(std::size_t n, double fill) = 0;
};

/// How a routine treats what is already stored.
enum class Recompute {
    kFromLastStored,   ///< the last stored element onwards
    kLastTwo,          ///< the last two (the volume of a bar arrives with the next record)
    kLastFive,         ///< the last five stored elements onwards
    kEverything,       ///< every bar on every call
};

struct RoutineEntry {
    std::string_view name;
    std::uint32_t signalBit;  ///< 0: writes no signals
    int signalLine;
    int signalKind;
    Recompute recompute;
    std::unique_ptr<RoutineRun> (*make)();
};

/// Every routine of the engine.
std::span<const RoutineEntry> Routines();
const RoutineEntry* FindRoutine(std::string_view name);

namespace detail {

template <class T>
struct ElementCount {
    static constexpr std::size_t value = 1;
};
template <std::size_t N>
struct ElementCount<std::array<double, N>> {
    static constexpr std::size_t value = N;
};

/// A run whose output is Out (Series or GroupSeries<N>) with working state Work;
/// fn(engine, bars, out, work, signals) calls the routine.
template <class Out, class Work, class Fn>
class LambdaRun final : public RoutineRun {
public:
    explicit LambdaRun(Fn fn) : fn_(std::move(fn)) {}
    void Compute(const IndicatorEngine& engine, const BarSource& bars, SignalSlots& signals) override {
        fn_(engine, bars, out_, work_, signals);
    }
    std::vector<double> Values() const override {
        std::vector<double> values;
        values.reserve(out_.size() * Elements());
        for (const auto& e : out_) {
            if constexpr (ElementCount<typename Out::value_type>::value == 1 &&
                          std::is_same_v<typename Out::value_type, double>)
                values.push_back(e);
            else
                values.insert(values.end(), e.begin(), e.end());
        }
        return values;
    }
    std::size_t Elements() const override { return ElementCount<typename Out::value_type>::value; }
    void FillRoom(std::size_t n, double fill) override {
        typename Out::value_type element;
        if constexpr (std::is_same_v<typename Out::value_type, double>)
            element = fill;
        else
            element.fill(fill);
        Out room;
        room.reserve(n);
        room.resize(n, element);
        room.clear();
        out_ = std::move(room);
    }

private:
    Fn fn_;
    Out out_;
    Work work_{};
};

}  // namespace detail

/// Makes a run of a routine: Out is its output type, Work any working state.
template <class Out, class Work = int, class Fn>
std::unique_ptr<RoutineRun> MakeRun(Fn fn) {
    return std::make_unique<detail::LambdaRun<Out, Work, Fn>>(std::move(fn));
}

}  // namespace orva::indicators
