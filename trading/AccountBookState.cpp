// The account's block for the book file, written so that looking at charts
// leaves the saved orders as they were: the recompute derives fill state into
// the orders for whatever date the current chart stands on, and a book whose
// entries did not change is written as the book holds it.
#include <array>
#include <cstdlib>
#include <string>

#include "marketdata/TagDate.h"
#include "settings/TaggedText.h"
#include "trading/OrvaAccount.h"
#include "trading/TagText.h"

namespace orva::trading {
namespace {

/// The elements of an order block that the recompute derives from the bars
/// and the account date (the option block's names included).
constexpr std::array<const char*, 7> kDerivedElements{"<FILLED_DATE>",    "<FILLED_PRICE>", "<CANCELLED>",
                                                      "<CANCELLED_DATE>", "<SPREAD_FILL>",  "<FILL_DATE>",
                                                      "<FILL_PREMIUM>"};
/// The flag elements, whose selection bit only says which marker is selected.
constexpr std::array<const char*, 2> kFlagElements{"<ASSOCIATION_FLAGS>", "<ASSOCIATION>"};

/// An order block without its derived elements and with its flags' selection
/// bit clear; nested blocks (spread legs, linked and exercise orders) alike.
std::string EnteredPart(std::string block) {
    for (const char* tag : kDerivedElements) {
        const std::string open = tag;
        const std::string close = "</" + open.substr(1);
        for (std::size_t at = block.find(open); at != std::string::npos; at = block.find(open, at)) {
            const std::size_t end = block.find(close, at);
            if (end == std::string::npos) break;
            block.erase(at, end + close.size() - at);
        }
    }
    for (const char* tag : kFlagElements) {
        const std::string open = tag;
        for (std::size_t at = block.find(open); at != std::string::npos; at = block.find(open, at + 1)) {
            const std::size_t from = at + open.size();
            const std::size_t to = block.find('<', from);
            if (to == std::string::npos) break;
            const long flags = std::strtol(block.substr(from, to - from).c_str(), nullptr, 10);
            block.replace(from, to - from, std::to_string(flags & ~static_cast<long>(AssocSelected)));
        }
    }
    return block;
}

}  // namespace

std::string OrvaAccount::EnteredContent(int version) {
    std::string out = settings::FormatReal(initialBalance.ToFraction()) + "\n";
    for (const OrvaDeposit& d : transactions_)
        out += settings::FormatTagDate(d.date) + " " + settings::FormatReal(d.amount) + (d.isFutures ? " 1\n" : " 0\n");
    // Position orders are the recompute's own; every other order is the user's.
    auto add = [&](OrderBase& o) {
        if (!o.TestAssociation(AssocPosition)) out += EnteredPart(o.Serialize(version, kGet));
    };
    for (const auto& o : orders_.Orders()) add(*o);
    for (const auto& o : physicalOrders_) add(*o);
    return out;
}

void OrvaAccount::KeepBookState(int version) {
    bookEntries_ = EnteredContent(version);
    bookDate_ = asOfDate;
    bookBlock_ = Serialize(version, kGet);
    written_ = {};
}

bool OrvaAccount::WritesAsOfBookDate(const std::string& entries) const {
    // A trailing stop moves (and keeps) its price on the bars a recompute
    // tests: it is never written as of another date.
    for (const auto& o : orders_.Orders())
        if (o->Kind() == OrderKind::Futures && static_cast<const FuturesOrder&>(*o).trailing) return false;
    // Also on the book's own date: position orders that stepping took away
    // and rebuilt hold what their new start gave them (the price and date
    // they were made at, their history entry), not what the book holds.
    return !bookEntries_.empty() && entries == bookEntries_;
}

std::string OrvaAccount::BookBlock(int version) {
    std::string entries = EnteredContent(version);
    // The block as the book holds it, kept from then: recomputing the account
    // on the book's date and back would replace the position orders that the
    // ledger and the markers show.
    if (WritesAsOfBookDate(entries)) {
        written_ = {};
        return bookBlock_;
    }
    written_ = {std::move(entries), asOfDate, Serialize(version, kGet)};
    return written_.block;
}

void OrvaAccount::KeepWrittenBook() {
    // Empty: the last block written was the book's own.
    if (written_.block.empty()) return;
    bookEntries_ = std::move(written_.entries);
    bookDate_ = written_.date;
    bookBlock_ = std::move(written_.block);
    written_ = {};
}

}  // namespace orva::trading
