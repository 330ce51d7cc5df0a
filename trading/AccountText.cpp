// The account in the book file: the "<ACCOUNT>" block (initial balance,
// transactions, the order lists and the hedge records) written and read, the
// account of an old binary book read, and the release and re-binding of the
// orders' market data around a reload.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <vector>

#include "marketdata/TagDate.h"
#include "marketdata/SymbolDirectory.h"
#include "marketdata/VSymbol.h"
#include "platform/Utf8.h"
#include "settings/TaggedText.h"
#include "trading/ContractLookup.h"
#include "trading/OrderKinds.h"
#include "trading/OrvaAccount.h"
#include "trading/TagText.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;

// The writer and the reader share these two tags. Changing one would leave the order list of every
// book already saved under the old tag unfound.
constexpr const char* kOrdersList = "<ORDERS-OPTIONS>";
constexpr const char* kPhysicalList = "<ORDERS-PHYSICAL>";
/// The last book version whose order looks are replaced by the user's defaults.
constexpr int kLastVersionWithoutLooks = 20;

/// A little-endian field of the binary form; false when the bytes end first.
template <typename T>
bool Take(std::string_view bytes, std::size_t& pos, T& out) {
    // When pos lies past the end the unsigned subtraction wraps to a huge number, and it is the
    // second test that refuses the read. With 10 bytes and pos 4, 6 are left, so a double of 8
    // does not fit.
    if (bytes.size() - pos < sizeof(T) || pos > bytes.size()) return false;
    // The bytes go through a buffer because a field may start at any offset, where reading it
    // through a cast pointer could be misaligned. pos moves on only after a complete field, so a
    // failed read leaves it where the field would start.
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, bytes.data() + pos, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(T));
    std::memcpy(&out, raw, sizeof(T));
    pos += sizeof(T);
    return true;
}

/// The local calendar day of a 32-bit time value.
orva::marketdata::VDate DayOfTime(std::int32_t seconds) {
    // Going through the unsigned type keeps the upper half of the range after 1970: -1 becomes
    // 4294967295, a moment in 2106, instead of one second before 1970.
    const std::time_t t = static_cast<std::time_t>(static_cast<std::uint32_t>(seconds));
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return orva::marketdata::VDate{0};
    // tm counts years from 1900 and months from 0, so March 2014 arrives as 114 and 2 and leaves
    // as 2014 and 3.
    return orva::marketdata::VDate::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

// Works in both directions: the text kGet asks for the block, and any other text is taken as the
// block's content and read into this account. Reading clears the damage list but not the orders or
// transactions, which are added to those already held, so a book is normally read into a fresh
// account.
std::string OrvaAccount::Serialize(int version, const std::string& text) {
    if (text != kGet) {
        const std::string& t = text;
        readDamage_.clear();
        // The reading position, shared by all the sections below. It moves forward past each
        // section found, so sections have to stand in the order they are searched for; one that
        // comes earlier in the text is not found.
        int p = 0;
        std::string section;
        // A section whose opening tag is there without its end: what it held is lost.
        auto unended = [&](const char* tag, const wchar_t* what) {
            // The search starts at the reading position, so a section that is absent or stands
            // earlier stays unmentioned, and an opening tag still ahead is reported.
            if (t.find(tag, static_cast<std::size_t>(p)) != std::string::npos)
                readDamage_.push_back(std::wstring(L"the account's ") + what +
                                      L" have no end mark and could not be read");
        };
        auto cutShort = [&](const wchar_t* what) {
            readDamage_.push_back(std::wstring(L"the account's ") + what +
                                  L" break off inside an element: those after the break could not be read");
        };
        // Gives one sentence for a whole list, however many elements failed, and none when the
        // count is 0.
        auto leftOut = [&](int count, const wchar_t* one, const wchar_t* many) {
            if (count > 0)
                readDamage_.push_back(std::to_wstring(count) + L" " + (count == 1 ? one : many) +
                                      L" of the account hold damaged values and were left out");
        };
        if (FindElement(t, "<INITIAL_BALANCE>", p, section)) {
            double balance = 0.0;
            if (!ReadBookAmount(section, balance))
                readDamage_.push_back(L"the account's initial balance is not a usable amount and reads as 0");
            // The balance passes through single precision before it becomes cents: 12345.67 turns
            // into 12345.669921875 and still has to come out as 1234567 cents.
            initialBalance = Money::FromDollars(static_cast<double>(NarrowToFloat(balance)));
        }
        if (FindElement(t, "<TRANSACTIONS>", p, section)) {
            int damaged = 0;
            // The first callback picks the tags that count as elements, the second receives each
            // one. The result tells how many elements had no end and whether the list could be
            // walked to its end.
            const ListWalk walk = ForEachListElement(
                section, [](const std::string& tag) { return tag == "<TRANSACTION>"; },
                [&](const std::string&, std::string element) {
                    OrvaDeposit d;
                    TagReader r(element);
                    std::string value;
                    bool sound = true;
                    // A transaction with no date element at all is accepted with its default date.
                    // One whose date is present but unreadable or unset is refused.
                    if (r.Find("<DATE>", value)) sound = ReadBookDate(value, d.date) && !d.date.IsUnset();
                    // The amount is read before the earlier verdict is looked at, so a bad date
                    // does not keep it from being read, and a good amount does not cancel a bad
                    // date.
                    if (r.Find("<AMOUNT>", value)) sound = ReadBookAmount(value, d.amount) && sound;
                    if (r.Find("<ISFUTURES>", value)) d.isFutures = settings::ReadInt(value) != 0;
                    if (sound)
                        InsertTransaction(d);
                    else
                        ++damaged;
                });
            leftOut(damaged + walk.unended, L"transaction", L"transactions");
            if (!walk.whole) cutShort(L"transactions");
        } else {
            unended("<TRANSACTIONS>", L"transactions");
        }
        if (FindElement(t, kOrdersList, p, section)) {
            ListDamage damage;
            for (auto& order : ReadOrderList(kOrdersList, section, version, &damage)) {
                // Up to version 20 the looks read from the text are discarded for the user's
                // defaults. The linked leg of a spread is not in the list itself, so it has to be
                // reset through the order that owns it.
                if (version <= kLastVersionWithoutLooks) {
                    order->look.Reset(true);
                    if (order->Kind() == OrderKind::Futures)
                        if (FuturesOrder* linked = static_cast<FuturesOrder&>(*order).LinkedOrder())
                            linked->look.Reset(true);
                }
                AddOrder(std::move(order));
            }
            leftOut(damage.damagedBlocks, L"order", L"orders");
            if (damage.cut) cutShort(L"orders");
        } else {
            unended(kOrdersList, L"orders");
        }
        if (FindElement(t, kPhysicalList, p, section)) {
            ListDamage damage;
            // A unique_ptr to the base cannot be converted to one of the derived type, so
            // ownership is released and taken up again in one expression. The cast relies on this
            // list yielding nothing but physical orders.
            for (auto& order : ReadOrderList(kPhysicalList, section, version, &damage))
                AddPhysicalOrder(std::unique_ptr<FuturesPhysicalOrder>(static_cast<FuturesPhysicalOrder*>(order.release())));
            leftOut(damage.damagedBlocks, L"physical transaction", L"physical transactions");
            if (damage.cut) cutShort(L"physical transactions");
        } else {
            unended(kPhysicalList, L"physical transactions");
        }
        if (FindElement(t, "<HEDGING_INFO>", p, section)) {
            int damaged = 0;
            const ListWalk walk = ForEachListElement(
                section, [](const std::string& tag) { return tag == "<H_INFO>"; },
                [&](const std::string&, std::string element) {
                    // The record is read into a temporary first, so that one that fails leaves no
                    // half-filled entry in the account.
                    HedgeInfo read;
                    // A record whose contract left the database is skipped.
                    if (read.SerializeText(version, element) != kSuccess) {
                        // Not every failure is damage: a record is counted as lost here only when
                        // it says its own values were damaged.
                        if (read.DamagedWhenRead()) ++damaged;
                        return;
                    }
                    // Contract and description together identify a record. A second one with the
                    // same pair overwrites the fields of the first.
                    HedgeInfo& e = GetOrCreateHedgeInfo(read.contract, read.description);
                    e.isLong = read.isLong;
                    e.quantity = read.quantity;
                    e.breakeven = read.breakeven;
                    e.basis = read.basis;
                    e.acres = read.acres;
                    // Acres of 0 are worked out from quantity and yield, and a yield of 0 leaves
                    // them 0 rather than dividing by it. 5000 units at 175 an acre give 28.57, cut
                    // to 28. For canola the quantity is scaled first: 100 at a yield of 40 gives
                    // 4409.6 / 40, cut to 110.
                    if (e.acres == 0 && read.yieldPerAcre != 0) {
                        e.acres = read.contract.GetSymbolId() == kCanolaSymbolId
                                      ? static_cast<std::int32_t>(read.quantity * 44.096 / read.yieldPerAcre)
                                      : read.quantity / read.yieldPerAcre;
                    }
                    e.yieldPerAcre = read.yieldPerAcre;
                    e.multiplier = read.multiplier;
                });
            leftOut(damaged + walk.unended, L"hedge record", L"hedge records");
            if (!walk.whole) cutShort(L"hedge records");
        } else {
            unended("<HEDGING_INFO>", L"hedge records");
        }
        // Reading returns an empty string whether or not something was lost; the caller learns of
        // losses from the damage list.
        return {};
    }

    // The sections are written in the order in which the reader searches for them; moving one here
    // would make it unreadable.
    std::string out = "<ACCOUNT>\r\n";
    out += Line("<INITIAL_BALANCE>", settings::FormatReal(initialBalance.ToFraction()));
    if (!transactions_.empty()) {
        out += "<TRANSACTIONS>\r\n";
        for (const OrvaDeposit& d : transactions_)
            out += "<TRANSACTION><DATE>" + settings::FormatTagDate(d.date) + "</DATE><AMOUNT>" +
                   settings::FormatReal(d.amount) + "</AMOUNT><ISFUTURES>" + (d.isFutures ? "1" : "0") +
                   "</ISFUTURES></TRANSACTION>\r\n";
        out += "</TRANSACTIONS>\r\n";
    }
    // The list writer takes plain pointers, borrowed for the call; the account goes on owning the
    // orders.
    std::vector<OrderBase*> orders;
    for (const auto& o : orders_.Orders()) orders.push_back(o.get());
    out += WriteOrderList(kOrdersList, orders, version);
    std::vector<OrderBase*> physical;
    for (const auto& o : physicalOrders_) physical.push_back(o.get());
    out += WriteOrderList(kPhysicalList, physical, version);
    if (!hedgeInfo_.empty()) {
        out += "<HEDGING_INFO>\r\n";
        for (auto& [key, info] : hedgeInfo_) {
            const std::string block = info->SerializeText(version, kGet);
            // A record that cannot be written is passed over, so that the error text does not end
            // up in the book.
            if (block != settings::kTagError) out += block;
        }
        out += "</HEDGING_INFO>\r\n";
    }
    out += "</ACCOUNT>\r\n";
    return out;
}

// Reads a balance, then a list of transactions, then a list of orders, each list ended by a zero
// byte. False means the bytes ran out; what was read up to then stays in the account, and pos
// stands after the last complete field.
bool OrvaAccount::ReadBinary(std::string_view bytes, std::size_t& pos, int binaryVersion) {
    double balance = 0.0;
    if (!Take(bytes, pos, balance)) return false;
    // The binary form holds cents, where the text form holds dollars.
    initialBalance = Money::FromCents(balance);
    for (;;) {
        std::uint8_t marker = 0;
        if (!Take(bytes, pos, marker)) return false;
        if (marker == 0) break;
        // Any marker other than 0 and 1 is a single byte with nothing behind it, so the loop goes
        // straight on to the next marker.
        if (marker != 1) continue;
        OrvaDeposit d;
        if (!Take(bytes, pos, d.amount)) return false;
        std::int32_t day = 0;
        // From version 3 on, four unused bytes precede a day number, making a record 17 bytes with
        // its marker. Before that a single time value follows the amount, making 13.
        if (binaryVersion >= 3) {
            std::int32_t unused = 0;
            if (!Take(bytes, pos, unused) || !Take(bytes, pos, day)) return false;
            d.date = orva::marketdata::VDate(day);
        } else {
            if (!Take(bytes, pos, day)) return false;
            d.date = DayOfTime(day);
        }
        InsertTransaction(d);
    }
    for (;;) {
        std::uint8_t marker = 0;
        if (!Take(bytes, pos, marker)) return false;
        if (marker == 0) break;
        // The binary futures order holds no fields: a default order.
        if (marker == 1) AddOrder(std::make_unique<FuturesOrder>());
    }
    return true;
}

// Collects the contracts of the futures and option orders, without duplicates because the result
// is a set. Physical orders and hedge records are not looked at.
std::set<ContractKey> OrvaAccount::ContractsOfOrders() const {
    std::set<ContractKey> keys;
    auto add = [&](const ContractKey& k) {
        if (k != ContractKey()) keys.insert(k);
    };
    for (const auto& top : orders_.Orders()) {
        // A futures order whose month the data folder lacks has nothing to chart.
        if (top->Kind() == OrderKind::Futures && static_cast<const FuturesOrder&>(*top).WithoutMarketData()) continue;
        add(top->contract);
        if (top->Kind() != OrderKind::Futures) continue;
        const auto& o = static_cast<const FuturesOrder&>(*top);
        if (const FuturesOrder* linked = o.LinkedOrder()) {
            // A spread needs three entries: the month of each leg and the combined key of the
            // spread itself.
            add(linked->contract);
            add(o.spreadKey);
        }
    }
    return keys;
}

std::vector<std::wstring> OrvaAccount::OrdersWithoutData() const {
    // The symbol's name and the month ("Corn 2027H"); a symbol the database lacks by its id.
    auto contractText = [](const ContractKey& key) {
        const orva::marketdata::SymbolDirectory* directory = orva::marketdata::GetSymbolDirectory();
        const orva::marketdata::VSymbol* symbol = directory ? directory->FindSymbol(key.GetSymbolId()) : nullptr;
        return (symbol ? symbol->GetName() : "symbol " + std::to_string(key.GetSymbolId())) + " " +
               key.GetContractCode();
    };
    // One line an order: side, quantity, contract, kind, placement date.
    auto line = [&](const OrderBase& o, bool buy, std::int32_t quantity, const std::string& kind) {
        return platform::Utf8ToWide(std::string(buy ? "Buy " : "Sell ") + std::to_string(quantity) + " " +
                                    contractText(o.contract) + " " + kind + ", placed " +
                                    settings::FormatTagDate(o.orderDate));
    };
    std::vector<std::wstring> lines;
    for (const auto& top : orders_.Orders()) {
        if (top->TestAssociation(AssocPosition)) continue;
        if (top->Kind() == OrderKind::Futures) {
            const auto& o = static_cast<const FuturesOrder&>(*top);
            // For a spread this also holds when just the other leg has no data, which is why the
            // listed leg may name a month that is present.
            if (!o.WithoutMarketData()) continue;
            if (const FuturesOrder* other = o.TestAssociation(AssocSpreadLeg) ? o.LinkedOrder() : nullptr) {
                // A spread: its listed leg, bought or sold, against the other leg.
                lines.push_back(line(o, o.TestAssociation(AssocSpreadBought), o.quantity,
                                     "Spread against " + contractText(other->contract)));
                continue;
            }
            const std::string type = FuturesOrderTypeName(o.orderType);
            lines.push_back(line(o, o.buy, o.quantity, type.empty() ? "Futures" : "Futures " + type));
        } else if (top->Kind() == OrderKind::Option) {
            const auto& o = static_cast<const FuturesOptionOrder&>(*top);
            if (o.OptionSeries() || o.contract == ContractKey()) continue;
            char strike[32];
            // %g drops trailing zeros, so a strike of 600 prints as "600" and one of 5.5 as "5.5".
            std::snprintf(strike, sizeof strike, "%g", o.GetStrike());
            lines.push_back(line(o, o.IsBuy(), o.GetQuantity(), std::string(strike) + (o.IsCall() ? " Call" : " Put")));
        }
    }
    for (const auto& p : physicalOrders_)
        if (!p->TestAssociation(AssocPosition) && p->WithoutMarketData())
            lines.push_back(line(*p, p->buy, p->quantity, "Physical"));
    return lines;
}

// Lets go of the market data held by the orders, their linked legs and option children, but keeps
// their contract keys, from which ReattachDataSets finds the data again.
void OrvaAccount::ReleaseDataSets() {
    for (const auto& top : orders_.Orders()) {
        if (top->Kind() == OrderKind::Futures) {
            auto& o = static_cast<FuturesOrder&>(*top);
            o.SetContractData(nullptr);
            o.SetSpreadData(nullptr);
            if (FuturesOrder* linked = o.LinkedOrder()) {
                linked->SetContractData(nullptr);
                linked->SetSpreadData(nullptr);
            }
        } else if (top->Kind() == OrderKind::Option) {
            auto& o = static_cast<FuturesOptionOrder&>(*top);
            o.ReleaseSeries();
            for (const auto& child : o.Children()) child->SetContractData(nullptr);
        }
    }
    for (const auto& p : physicalOrders_) p->ReleaseContractData();
    // Fills and option positions were computed from the data just released, so they go with it;
    // the next recompute builds them anew.
    fillRecords_.clear();
    optionPositions_.clear();
    ForgetReplayMarks();
}

// Binds each order again by the contract key it kept. This does not restore the figures cleared at
// release, so a recompute has to follow.
void OrvaAccount::ReattachDataSets() {
    auto bind = [](OrderBase& o) {
        // An order with a default key, such as one that came from the binary form, names no
        // contract to look up.
        if (o.contract == ContractKey()) return;
        // stays without data; the recompute leaves it out
        if (!o.SetContract(o.contract))
            LogLookupFailure(o.contract, "the order stays without its data, the recompute leaves it out",
                             MissingContractReason(o.contract, o.Kind() == OrderKind::Option));
    };
    for (const auto& top : orders_.Orders()) {
        bind(*top);
        if (top->Kind() == OrderKind::Futures) {
            if (FuturesOrder* linked = static_cast<FuturesOrder&>(*top).LinkedOrder()) bind(*linked);
        } else if (top->Kind() == OrderKind::Option) {
            for (const auto& child : static_cast<FuturesOptionOrder&>(*top).Children()) bind(*child);
        }
    }
    for (const auto& p : physicalOrders_) bind(*p);
}

}  // namespace orva::trading
