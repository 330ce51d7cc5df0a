#pragma once
// When a fill happened, as the account orders its fills everywhere it nets
// them (the position orders, the fill records and their profit and loss):
// by its day, then by when in that day's bar its fill rule filled it, then by
// the place of its order in the account's order list. So two fills of one
// day, a market order at the open and a stop met later in the bar, always
// meet in that order, whatever their order dates or list places.
#include <cstddef>
#include <tuple>

#include "marketdata/VDate.h"

namespace orva::trading {

/// When in the bar of its fill an order filled.
enum FillMoment : int {
    kAtOpen = 0,      ///< market and market-on-open orders, and stops, limits or touches the open gapped past
    kDuringBar = 1,   ///< stops, limits and touches at their price, and fills the user or an exercise gave
    kAtClose = 2,     ///< market-on-close orders and spread legs (tested on the spread's close)
};

struct FillTime {
    orva::marketdata::VDate date;
    int moment = kAtOpen;
    std::size_t place = 0;  ///< of the order in the account's walk of its order list

    friend bool operator<(const FillTime& a, const FillTime& b) {
        if (a.date < b.date) return true;
        if (b.date < a.date) return false;
        return std::tie(a.moment, a.place) < std::tie(b.moment, b.place);
    }
};

}  // namespace orva::trading
