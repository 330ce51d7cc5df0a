#pragma once
// The net position of a sequence of fills with its average entry price:
// what the position passes keep on their position orders. Crossing or
// reaching zero restarts the average at that fill's price; growing on either
// side averages the added contracts in; shrinking keeps the average.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "marketdata/VDate.h"
#include "trading/FillTime.h"

namespace orva::trading {

struct PositionFill {
    std::int64_t quantity = 0;  ///< signed: positive bought, negative sold
    double price = 0.0;
    orva::marketdata::VDate orderDate{0};
    orva::marketdata::VDate filledDate{0};
    /// When in its bar the order filled (FillMoment) and its order's place in the account's walk.
    int moment = kAtOpen;
    std::size_t place = 0;

    FillTime Time() const { return {filledDate, moment, place}; }
};

/// The fills in the order they happened (FillTime).
inline void SortByFillTime(std::vector<PositionFill>& fills) {
    std::stable_sort(fills.begin(), fills.end(),
                     [](const PositionFill& a, const PositionFill& b) { return a.Time() < b.Time(); });
}

struct RunningPosition {
    std::int64_t net = 0;
    double average = 0.0;
    /// The dates of the last fill taken in.
    orva::marketdata::VDate orderDate{0};
    orva::marketdata::VDate filledDate{0};
};

/// The position after the fills in their order; a net of 0 for no fills.
inline RunningPosition RunPosition(const std::vector<PositionFill>& fills) {
    RunningPosition r;
    if (fills.empty()) return r;
    r.net = fills.front().quantity;
    r.average = fills.front().price;
    for (std::size_t i = 1; i < fills.size(); ++i) {
        const PositionFill& f = fills[i];
        const std::int64_t was = r.net;
        r.net = was + f.quantity;
        if ((was > 0 && r.net < 1) || (was < 0 && r.net >= 0)) {
            r.average = f.price;
        } else if ((r.net < 0 && r.net < was) || (r.net > 0 && r.net > was)) {
            r.average = (static_cast<double>(std::llabs(was)) * r.average +
                         static_cast<double>(std::llabs(f.quantity)) * f.price) /
                        static_cast<double>(std::llabs(r.net));
        }
    }
    r.orderDate = fills.back().orderDate;
    r.filledDate = fills.back().filledDate;
    return r;
}

}  // namespace orva::trading
