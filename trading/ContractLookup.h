#pragma once
// The lookups through which orders and hedge records bind their contracts:
// the process-wide symbol database's futures symbol of an id or a symbol
// text, a contract month's data, an option chain and a spread's contract
// month. Every failure is the database's std::runtime_error ("Symbol for id
// not found", "No such symbol", "No contracts", "Not found" ...).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/ContractKey.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbolFutures.h"

namespace orva::trading {

/// The canola symbol: the one commodity whose units convert to acres and
/// prices with its own factors (44.1, 44.092 and 44.096 where each applies).
inline constexpr std::int32_t kCanolaSymbolId = 271877;

/// Index of the first bar dated on or after the date (the count when none is).
std::size_t BarOnOrAfter(const std::vector<orva::marketdata::VDataRecInterval>& bars,
                         const orva::marketdata::VDate& date);

/// The options of an account whose prices could not be worked out, each
/// named in the log once, with why (the first reason met): a recompute
/// meets them again on every bar step, and the line is put together only
/// the first time.
class UnpricedOptions {
public:
    void Say(const orva::marketdata::VDataSetOptions& series, const orva::marketdata::ContractKey& key,
             const char* failure);

private:
    std::set<const orva::marketdata::VDataSetOptions*> said_;
};

/// The price of record `index` of an option series of contract `key` as the
/// series values it: a record without a quote is priced on this first read (a
/// record left unpriced reads 0 until then); a quote is its price even where the
/// rest of its record cannot be worked out. Nothing when a record without a
/// quote cannot be priced, which `unpriced` says.
std::optional<double> PricedOptionPrice(orva::marketdata::VDataSetOptions& series, std::size_t index,
                                        const orva::marketdata::ContractKey& key, UnpricedOptions& unpriced);

/// The futures symbol of an id.
orva::marketdata::VSymbolFutures& FuturesSymbolOf(std::int32_t symbolId);
/// The futures symbol of an id as FuturesSymbolOf gives it; null when the
/// database has no futures symbol of that id.
orva::marketdata::VSymbolFutures* FindFuturesSymbol(std::int32_t symbolId);
/// The futures symbol whose symbol text is `text` ("ZC").
orva::marketdata::VSymbolFutures& FuturesSymbolByText(const std::string& text);
/// The data of one contract month of a symbol; null when the database lacks
/// the symbol or the data folder the month (MissingContractReason says which).
orva::marketdata::FuturesDataHandle FindFuturesMonth(std::int32_t symbolId, const std::string& code);
/// The data of one contract month of a key, as FindFuturesMonth gives it;
/// null for a spread key.
orva::marketdata::FuturesDataHandle FindListedFuturesMonth(const orva::marketdata::ContractKey& key);
/// The option chain of a futures contract month, which keeps the month's bars
/// loaded while it lives.
orva::marketdata::OptionsDataHandle FindOptionChain(std::int32_t symbolId, const std::string& code);
/// The option chain of a key's symbol and month as FindOptionChain gives it;
/// null when the database lacks the symbol or the data folder the month or
/// the month's options.
orva::marketdata::OptionsDataHandle FindListedOptionChain(const orva::marketdata::ContractKey& key);
/// The database's words for why the month of a key's symbol and code (with
/// `optionChain`, its option chain) cannot be had, as its throwing lookups
/// say it: "Symbol for id not found", "No contracts", "No options contracts"
/// or "Not found"; empty when it can be had.
std::string_view MissingContractReason(const orva::marketdata::ContractKey& key, bool optionChain = false);
/// The spread's own contract month, built from its legs (the spread symbol is
/// created on first use).
orva::marketdata::FuturesDataHandle BuildSpreadMonth(const orva::marketdata::ContractKey& spreadKey);

/// Names a failed lookup in the log: what was left undone for the contract and
/// the database's reason. Once per text, since a recompute meets it again on
/// every bar step.
void LogLookupFailure(const orva::marketdata::ContractKey& key, std::string_view what, const std::exception& e);
/// The same for a lookup that found nothing, with the reason in words.
void LogLookupFailure(const orva::marketdata::ContractKey& key, std::string_view what, std::string_view reason);

/// A contract text of an older book split into symbol text and contract code
/// ("ZC2014H"): the symbol found by text, its id and the code.
struct ContractText {
    std::int32_t symbolId = 0;
    std::string code;
};
ContractText ResolveContractText(const std::string& text);

/// "id name" of a current book's "<CHART_ID_YEARMON>": the integer id and the
/// name after the blanks; false when the value does not start with a number.
bool ParseIdAndName(const std::string& value, std::int32_t& id, std::string& name);

class TagReader;

/// The contract element of an order or hedge block: "<CHART_ID>" (a contract
/// text, found by symbol text) before version 22, "<CHART_ID_YEARMON>"
/// ("id name") from 22 on. False when the element is missing; the key of
/// the symbol's id and the code otherwise. Throws the database's error when
/// the symbol cannot be found.
bool ReadContractElement(int version, TagReader& r, orva::marketdata::ContractKey& key);

}  // namespace orva::trading
