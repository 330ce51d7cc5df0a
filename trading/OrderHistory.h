#pragma once
// The dated placements and moves of an order: per date the amount (the order
// price, or the spread price of a spread leg) and the quantity. Entries that
// Add makes keep ascending dates with at most one entry per date; entries read
// from text keep the text's order. Its text form is the "<ORDER_HISTORY>"
// block inside an order's block.
#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/VDate.h"

namespace orva::trading {

struct OrderHistoryEntry {
    orva::marketdata::VDate date;
    float amount = 0.0f;
    std::int32_t quantity = 0;
    bool operator==(const OrderHistoryEntry&) const = default;
};

class OrderHistory {
public:
    void Clear();
    bool Empty() const { return entries_.empty(); }
    const std::vector<OrderHistoryEntry>& Entries() const { return entries_; }

    /// The first entry (and the iteration starts there); null for an empty list.
    const OrderHistoryEntry* First();
    /// The entry after the last one returned (after the first when none was);
    /// null at the end.
    const OrderHistoryEntry* Next();

    /// Replaces the amount and quantity of the entry of that date, or inserts
    /// a new entry after the last one dated before it.
    const OrderHistoryEntry& Add(const orva::marketdata::VDate& date, std::int32_t quantity, float amount);

    /// "<GET>" writes the block; any other text (the element's content) is
    /// read: the history is cleared, then filled. Reading answers "" when
    /// done and "<ERROR>" for an empty text.
    std::string SerializeText(const std::string& text);

    bool operator==(const OrderHistory& o) const { return entries_ == o.entries_; }

private:
    std::string Write() const;
    std::string Read(const std::string& text);

    std::vector<OrderHistoryEntry> entries_;
    /// Index of the entry last returned by First or Next; -1 when none.
    std::ptrdiff_t cursor_ = -1;
};

}  // namespace orva::trading
