#include "trading/ContractLookup.h"

#include <stdexcept>

#include "marketdata/SpreadNotation.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolSpreads.h"
#include "platform/Error.h"
#include "settings/TagScanner.h"
#include "trading/TagText.h"

namespace orva::trading {

orvadb::VSymbolFutures& FuturesSymbolOf(std::int32_t symbolId) {
    auto* symbol = dynamic_cast<orvadb::VSymbolFutures*>(orvadb::TheSymbolDatabase().GetSymbol(symbolId));
    ORVA_REQUIRE(symbol != nullptr, "Symbol for id not found");
    return *symbol;
}

orvadb::VSymbolFutures& FuturesSymbolByText(const std::string& text) {
    auto* symbol = dynamic_cast<orvadb::VSymbolFutures*>(orvadb::TheSymbolDatabase().FindBySymbol(text));
    ORVA_REQUIRE(symbol != nullptr, "No such symbol");
    return *symbol;
}

orvadb::FuturesDataHandle FindFuturesMonth(std::int32_t symbolId, const std::string& code) {
    return FuturesSymbolOf(symbolId).FindContract(code);
}

orvadb::OptionsDataHandle FindOptionChain(std::int32_t symbolId, const std::string& code) {
    orvadb::VSymbolFutures& symbol = FuturesSymbolOf(symbolId);
    // The chain's quotes are placed on the bars its futures month holds when
    // they load: the month is loaded first and kept as long as the chain.
    orvadb::FuturesDataHandle underlying = symbol.FindContract(code);
    orvadb::OptionsDataHandle chain = symbol.GetOptionsContracts(code);
    return orvadb::OptionsDataHandle(chain.get(), [chain, underlying](orvadb::VContractMonthOptions*) {});
}

orvadb::FuturesDataHandle BuildSpreadMonth(const orvadb::ContractKey& spreadKey) {
    const orvadb::ParsedSpread parsed = orvadb::SpreadParsedFromSymbol(spreadKey);
    auto* spread = dynamic_cast<orvadb::VSymbolSpreads*>(orvadb::TheSymbolDatabase().CreateSpreadSymbol(spreadKey));
    ORVA_REQUIRE(spread != nullptr, "Failed to create spread symbol");
    orvadb::FuturesDataHandle month = spread->BuildSpreadContracts(parsed.months);
    ORVA_REQUIRE(month, "Unable to insert new spread contract");
    return month;
}

ContractText ResolveContractText(const std::string& text) {
    ContractText result;
    result.code = orvadb::ContractSuffix(text);
    result.symbolId = FuturesSymbolByText(orvadb::SymbolRoot(text)).GetId();
    return result;
}

bool ParseIdAndName(const std::string& value, std::int32_t& id, std::string& name) {
    settings::TagScanner scan(value);
    if (!scan.Int(id)) return false;
    std::size_t p = scan.Position();
    while (p < value.size() && (value[p] == ' ' || value[p] == '\t' || value[p] == '\r' || value[p] == '\n')) ++p;
    std::size_t end = p;
    while (end < value.size() && value[end] != ' ' && value[end] != '\t' && value[end] != '\r' && value[end] != '\n')
        ++end;
    name = value.substr(p, end - p);
    return true;
}

bool ReadContractElement(int version, TagReader& r, orvadb::ContractKey& key) {
    std::string value;
    if (version < 22) {
        if (!r.Find("<CHART_ID>", value)) return false;
        const ContractText ct = ResolveContractText(value);
        key = orvadb::ContractKey(ct.symbolId, ct.code);
        return true;
    }
    if (!r.Find("<CHART_ID_YEARMON>", value)) return false;
    std::int32_t id = 0;
    std::string name;
    ORVA_REQUIRE(ParseIdAndName(value, id, name), "Symbol for id not found");
    key = orvadb::ContractKey(id, name);
    return true;
}

}  // namespace orva::trading
