/*
 * Keeps the history in one vector with an iteration cursor and turns it into tagged text and back.
 * Add and Read both fill the vector, but only Add looks for an existing date or an insertion
 * place. First and Next move the cursor; Clear and an insertion set it back to -1.
 */
#include "trading/OrderHistory.h"

#include "marketdata/TagDate.h"
#include "settings/TaggedText.h"
#include "trading/TagText.h"

namespace orva::trading {

void OrderHistory::Clear() {
    entries_.clear();
    cursor_ = -1;
}

const OrderHistoryEntry* OrderHistory::First() {
    cursor_ = entries_.empty() ? -1 : 0;
    return entries_.empty() ? nullptr : &entries_.front();
}

const OrderHistoryEntry* OrderHistory::Next() {
    if (entries_.empty()) return nullptr;
    // At -1 the first entry counts as already returned, so Next alone begins with the second.
    const std::ptrdiff_t next = cursor_ < 0 ? 1 : cursor_ + 1;
    if (next >= static_cast<std::ptrdiff_t>(entries_.size())) {
        // Parked at the size, the cursor makes each further call end here too.
        cursor_ = static_cast<std::ptrdiff_t>(entries_.size());
        return nullptr;
    }
    cursor_ = next;
    return &entries_[static_cast<std::size_t>(next)];
}

// The returned reference points into the vector and may dangle after a later insertion or Clear.
const OrderHistoryEntry& OrderHistory::Add(const orva::marketdata::VDate& date, std::int32_t quantity, float amount) {
    for (OrderHistoryEntry& e : entries_) {
        if (e.date == date) {
            e.amount = amount;
            e.quantity = quantity;
            return e;
        }
    }
    // After the last entry dated before the new one; first when none is.
    auto at = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->date < date) at = it + 1;
    // Inserting shifts the indexes, so a running iteration does not survive it.
    cursor_ = -1;
    return *entries_.insert(at, OrderHistoryEntry{date, amount, quantity});
}

std::string OrderHistory::SerializeText(const std::string& text) {
    return text == kGet ? Write() : Read(text);
}

std::string OrderHistory::Write() const {
    std::string out = "<ORDER_HISTORY>\r\n";
    for (const OrderHistoryEntry& e : entries_) {
        out += "<ENTRY><DATE>" + settings::FormatTagDate(e.date) + "</DATE><AMOUNT>" +
               settings::FormatReal(static_cast<double>(e.amount)) + "</AMOUNT><QUANTITY>" +
               std::to_string(e.quantity) + "</QUANTITY></ENTRY>\r\n";
    }
    out += "</ORDER_HISTORY>\r\n";
    return out;
}

std::string OrderHistory::Read(const std::string& text) {
    // Comes before the check, so blank text also empties the history.
    Clear();
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return settings::kTagError;
    // The working values carry over from one entry to the next.
    OrderHistoryEntry working{orva::marketdata::VDate(), 0.0f, 1};
    int cursor = 0;
    for (;;) {
        std::string entry;
        if (!FindElement(trimmed, "<ENTRY>", cursor, entry)) break;
        TagReader r(entry);
        std::string value;
        if (r.Find("<DATE>", value)) working.date = settings::ParseTagDate(value);
        if (r.Find("<AMOUNT>", value)) working.amount = ReadFloat(value);
        if (r.Find("<QUANTITY>", value)) working.quantity = settings::ReadInt(value);
        // Appends a copy without sorting or merging dates.
        entries_.push_back(working);
    }
    return {};
}

}  // namespace orva::trading
