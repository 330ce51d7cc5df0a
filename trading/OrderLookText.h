#pragma once
// The marker-look elements of the order blocks: the eight "<PREF_ORDER_...>"
// elements of futures and physical orders and the seven
// "<PREF_OPTION_...>" elements of option orders (tag names as books have
// always spelled them, "OUTLINT" included), and the contract lines that
// every order block starts with.
#include <string>

#include "marketdata/ContractKey.h"
#include "marketdata/VContractMonth.h"
#include "trading/OrderEntryDefaults.h"
#include "trading/TagText.h"

namespace orva::trading {

std::string WriteOrderLook(const OrderEntryDefaults& look);
/// Reads the elements present; an unreadable colour keeps its value.
void ReadOrderLook(TagReader& r, OrderEntryDefaults& look);

std::string WriteOptionLook(const OrderEntryDefaults& look);
void ReadOptionLook(TagReader& r, OrderEntryDefaults& look);

/// "<CHART_ID>" and "<CHART_ID_YEARMON>" of the bound contract month. An
/// order that is not bound writes its key's own text and, for a single
/// contract, the key's symbol id and code; a spread or empty key has no
/// "<CHART_ID_YEARMON>" then.
std::string WriteChartId(const orva::marketdata::VContractMonth* month, const orva::marketdata::ContractKey& key);

}  // namespace orva::trading
