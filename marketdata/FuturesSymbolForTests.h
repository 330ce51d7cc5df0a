#pragma once
// Test helper: futures symbols with data files in a temporary folder, filled
// the way the data service client fills them.
#include <memory>
#include <string>
#include <vector>

#include "marketdata/VSymbolFutures.h"

namespace orva::marketdata::test {

struct Bar {
    std::string code;
    int date;
    float close;
    float volume = 100;
};

inline SymbolTerms Terms(int id, std::string code, std::string name, std::string group, float pointValue,
                                float tick = 0.25f) {
    SymbolTerms terms;
    terms.id = id;
    terms.code = std::move(code);
    terms.name = std::move(name);
    terms.group = std::move(group);
    terms.exchange = "CBOT";
    terms.pointValue = pointValue;
    terms.tickSize = tick;
    terms.contractSize = 5000;
    terms.initialMargin = 1000;
    terms.maintenanceMargin = 900;
    return terms;
}

/// A new symbol in `folder` whose ".sym" and ".fut" files hold the bars.
inline std::shared_ptr<VSymbolFutures> MakeSymbolWithBars(SymbolDirectory* directory, const std::string& folder,
                                                          const SymbolTerms& terms,
                                                          const std::vector<Bar>& bars) {
    auto symbol = std::make_shared<VSymbolFutures>(directory, terms);
    symbol->SetFolder(folder);
    symbol->LoadFuturesData();
    for (const Bar& b : bars)
        symbol->AddFuturesContract(b.code, b.date, b.date, b.close, b.close + 1, b.close - 1, b.close, b.volume,
                                   b.volume * 10);
    symbol->WriteFuturesFile();
    symbol->WriteSymbolFile();
    symbol->UnloadFuturesData();
    return symbol;
}

}  // namespace orva::marketdata::test
