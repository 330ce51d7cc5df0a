/*
 * Turns symbol ids, symbol texts and contract keys into market data by asking the process-wide
 * symbol database. Lookups come in two styles, those that throw and those that answer null; the
 * null ones test for presence before making the call that would throw. MissingContractReason runs
 * those tests in order and names the first that fails. The readers of stored contract elements and
 * the option price fallback sit on top of these.
 */
#include "trading/ContractLookup.h"

#include <exception>

#include <algorithm>
#include <stdexcept>

#include "marketdata/SpreadNotation.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolSpreads.h"
#include "platform/Error.h"
#include "platform/Log.h"
#include "settings/TagScanner.h"
#include "trading/PriceRounding.h"
#include "trading/TagText.h"

namespace orva::trading {

orva::marketdata::VSymbolFutures* FindFuturesSymbol(std::int32_t symbolId) {
    // The cast gives null both for an id the database lacks and for a symbol that is not a futures
    // symbol, so callers see one kind of miss.
    return dynamic_cast<orva::marketdata::VSymbolFutures*>(orva::marketdata::TheSymbolDatabase().FindSymbol(symbolId));
}

orva::marketdata::VSymbolFutures& FuturesSymbolOf(std::int32_t symbolId) {
    orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(symbolId);
    // MissingContractReason returns these same words for this case, and the tests compare the two,
    // so change them together.
    ORVA_REQUIRE(symbol != nullptr, "Symbol for id not found");
    return *symbol;
}

void LogLookupFailure(const orva::marketdata::ContractKey& key, std::string_view what, const std::exception& e) {
    LogLookupFailure(key, what, std::string_view(e.what()));
}

void LogLookupFailure(const orva::marketdata::ContractKey& key, std::string_view what, std::string_view reason) {
    orva::platform::LogOnceLine() << "Account: " << key.BuildTextA() << ": " << what << ": " << reason;
}

orva::marketdata::VSymbolFutures& FuturesSymbolByText(const std::string& text) {
    auto* symbol =
        dynamic_cast<orva::marketdata::VSymbolFutures*>(orva::marketdata::TheSymbolDatabase().FindBySymbol(text));
    ORVA_REQUIRE(symbol != nullptr, "No such symbol");
    return *symbol;
}

orva::marketdata::FuturesDataHandle FindFuturesMonth(std::int32_t symbolId, const std::string& code) {
    orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(symbolId);
    // FindContract throws for a month the symbol lacks, so HasContract has to be asked first to
    // keep this lookup quiet.
    if (symbol == nullptr || !symbol->HasContract(code)) return nullptr;
    return symbol->FindContract(code);
}

orva::marketdata::FuturesDataHandle FindListedFuturesMonth(const orva::marketdata::ContractKey& key) {
    if (key.IsSpread()) return nullptr;
    return FindFuturesMonth(key.GetSymbolId(), key.GetContractCode());
}

orva::marketdata::OptionsDataHandle FindOptionChain(std::int32_t symbolId, const std::string& code) {
    orva::marketdata::VSymbolFutures& symbol = FuturesSymbolOf(symbolId);
    // The chain's quotes are placed on the bars its futures month holds when
    // they load: the month is loaded first and kept as long as the chain.
    orva::marketdata::FuturesDataHandle underlying = symbol.FindContract(code);  // throws without the month
    orva::marketdata::OptionsDataHandle chain = symbol.GetOptionsContracts(code);
    // The new handle points at the chain but its deleter frees nothing. What matters are the
    // deleter's captures: copies of both handles, which live as long as the deleter does. Dropping
    // either capture would let the chain or its month's bars go while the caller still uses them.
    return orva::marketdata::OptionsDataHandle(chain.get(),
                                               [chain, underlying](orva::marketdata::VContractMonthOptions*) {});
}

orva::marketdata::OptionsDataHandle FindListedOptionChain(const orva::marketdata::ContractKey& key) {
    // Asking for the chain's reason covers the symbol, the month and the options in one go, so the
    // throwing lookup below runs only once all three are known to be there.
    if (!MissingContractReason(key, true).empty()) return nullptr;
    return FindOptionChain(key.GetSymbolId(), key.GetContractCode());
}

std::string_view MissingContractReason(const orva::marketdata::ContractKey& key, bool optionChain) {
    orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(key.GetSymbolId());
    if (symbol == nullptr) return "Symbol for id not found";
    const std::string& code = key.GetContractCode();
    // Tells a symbol with no months at all from one that merely lacks this month.
    if (!symbol->HasContract(code)) return symbol->FuturesContracts().empty() ? "No contracts" : "Not found";
    if (!optionChain) return {};
    // The options must be loaded before their map is read below. A month can have futures data and
    // still fail there, since the two are listed separately.
    if (!symbol->LoadOptionsContracts()) return "No options contracts";
    if (symbol->OptionsContracts().count(code) == 0) return "Not found";
    return {};
}

orva::marketdata::FuturesDataHandle BuildSpreadMonth(const orva::marketdata::ContractKey& spreadKey) {
    const orva::marketdata::ParsedSpread parsed = orva::marketdata::SpreadParsedFromSymbol(spreadKey);
    auto* spread = dynamic_cast<orva::marketdata::VSymbolSpreads*>(
        orva::marketdata::TheSymbolDatabase().CreateSpreadSymbol(spreadKey));
    // A null here means either that no symbol came back or that it is not a spread symbol.
    ORVA_REQUIRE(spread != nullptr, "Failed to create spread symbol");
    orva::marketdata::FuturesDataHandle month = spread->BuildSpreadContracts(parsed.months);
    ORVA_REQUIRE(month, "Unable to insert new spread contract");
    return month;
}

ContractText ResolveContractText(const std::string& text) {
    ContractText result;
    result.code = orva::marketdata::ContractSuffix(text);
    // Only the symbol is looked up. For "ZC2014H" the code "2014H" is taken from the text as it
    // stands, and whether that month exists shows only when its data is asked for.
    result.symbolId = FuturesSymbolByText(orva::marketdata::SymbolRoot(text)).GetId();
    return result;
}

bool ParseIdAndName(const std::string& value, std::int32_t& id, std::string& name) {
    settings::TagScanner scan(value);
    if (!scan.Int(id)) return false;
    std::size_t p = scan.Position();
    while (p < value.size() && (value[p] == ' ' || value[p] == '\t' || value[p] == '\r' || value[p] == '\n')) ++p;
    // The name ends at the next blank, and anything after it is ignored. In "12 2014H" the number
    // ends at 2, p moves to 3 and end to 8, giving "2014H". With nothing after the number p equals
    // the size, which substr accepts, and the name is empty.
    std::size_t end = p;
    while (end < value.size() && value[end] != ' ' && value[end] != '\t' && value[end] != '\r' && value[end] != '\n')
        ++end;
    name = value.substr(p, end - p);
    return true;
}

bool ReadContractElement(int version, TagReader& r, orva::marketdata::ContractKey& key) {
    std::string value;
    if (version < 22) {
        if (!r.Find("<CHART_ID>", value)) return false;
        const ContractText ct = ResolveContractText(value);
        key = orva::marketdata::ContractKey(ct.symbolId, ct.code);
        return true;
    }
    if (!r.Find("<CHART_ID_YEARMON>", value)) return false;
    std::int32_t id = 0;
    std::string name;
    // This fails when the value has no leading number. The id is not checked against the database
    // here, so an unknown one surfaces at the first lookup that uses the key.
    ORVA_REQUIRE(ParseIdAndName(value, id, name), "Symbol for id not found");
    key = orva::marketdata::ContractKey(id, name);
    return true;
}

std::size_t BarOnOrAfter(const std::vector<orva::marketdata::VDataRecInterval>& bars,
                         const orva::marketdata::VDate& date) {
    // A binary search, so the bars must be in ascending date order. With bars on the 3rd, 5th and
    // 9th, the 5th gives 1, the 6th gives 2 and the 10th gives 3, which is the count and must not
    // be used as an index.
    return static_cast<std::size_t>(std::lower_bound(bars.begin(), bars.end(), date,
                                                     [](const orva::marketdata::VDataRecInterval& b,
                                                        const orva::marketdata::VDate& d) { return b.GetDate() < d; }) -
                                    bars.begin());
}

void UnpricedOptions::Say(const orva::marketdata::VDataSetOptions& series, const orva::marketdata::ContractKey& key,
                          const char* failure) {
    // The insert both tests and marks: it reports false for a series already in the set. Series
    // are told apart by address, not by strike or contract.
    if (!said_.insert(&series).second) return;
    const orva::marketdata::OptionStrikeKey& option = series.GetOptionKey();
    orva::platform::LogOnceLine() << "Account: the option " << key.BuildTextA() << " " << option.strike << " "
                                  << (option.IsCall() ? "Call" : "Put") << " cannot be priced (" << failure
                                  << "): an order fills at its premium limit, a position is valued at its entry "
                                     "premium and an order's mark is left as it was";
}

std::optional<double> PricedOptionPrice(orva::marketdata::VDataSetOptions& series, std::size_t index,
                                        const orva::marketdata::ContractKey& key, UnpricedOptions& unpriced) {
    const char* failure = nullptr;
    // Pricing is tried first, and failure receives the reason that Say logs if the quote below
    // cannot help either.
    if (const orva::marketdata::VDataRecOption* record = series.FindPriced(static_cast<int>(index), &failure))
        return record->GetPrice();
    // A quote is the price, whether or not the rest of its record can be worked out.
    if (index < series.Records().size() && series.Records()[index].HasQuote())
        return series.Records()[index].GetPrice();
    unpriced.Say(series, key, failure);
    return std::nullopt;
}

}  // namespace orva::trading
