/*
 * Stands in for the order dialogs where nobody is there to answer them. Each request is printed to
 * standard output as one line and handed back unchanged, as if the user had pressed OK at once.
 */
#include "tradingui/UnattendedOrderDialogs.h"

#include <cstdio>
#include <string>

#include "trading/FuturesOrder.h"

namespace orva::tradingui {

// The text is cut to fit the buffer, as snprintf writes at most 255 characters and the ending
// null. The price has four decimals, so -5.25 reads -5.2500.
std::string DescribeFuturesOrderEntry(const orva::trading::FuturesOrderEntry& e) {
    char text[256];
    std::snprintf(text, sizeof text, "mode %d, %s %d %s, %s at %.4f on %s", e.mode, e.buy ? "buy" : "sell",
                  static_cast<int>(e.quantity), e.contract.BuildTextA().c_str(),
                  orva::trading::FuturesOrderTypeName(e.orderType), e.price,
                  std::to_string(e.date.GetYyyymmdd()).c_str());
    return text;
}

std::string DescribeSpreadOrderEntry(const orva::trading::SpreadOrderEntry& e) {
    char text[256];
    std::snprintf(text, sizeof text, "%s %d spreads, type %d at %.4f on %s", e.buy ? "buy" : "sell",
                  static_cast<int>(e.quantity), static_cast<int>(e.orderType), e.spreadPrice,
                  std::to_string(e.date.GetYyyymmdd()).c_str());
    return text;
}

std::optional<orva::trading::FuturesOrderEntry> UnattendedOrderDialogs::PlaceFuturesOrder(
    const orva::trading::FuturesOrderEntry& e) {
    std::printf("order dialog \"Place Futures Order\": %s\n", DescribeFuturesOrderEntry(e).c_str());
    // Flushed at once, so the line is not held back in a buffer when the output goes to a pipe or
    // a file.
    std::fflush(stdout);
    return e;
}

std::optional<orva::trading::SpreadOrderEntry> UnattendedOrderDialogs::PlaceSpreadOrder(
    const orva::trading::SpreadOrderEntry& e) {
    // The spread goes the same way as the futures order: the returned optional always holds the
    // entry.
    std::printf("order dialog \"Place Spread Order\": %s\n", DescribeSpreadOrderEntry(e).c_str());
    std::fflush(stdout);
    return e;
}

}  // namespace orva::tradingui
