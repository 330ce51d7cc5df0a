#pragma once
// Test helper: futures symbols with data files in a temporary folder, filled
// the way the data service client fills them.
#include <memory>
#include <string>
#include <vector>

#include "marketdata/VSymbolFutures.h"

namespace orvadb::test {

struct Bar {
    std::string code;
    int date;
    float close;
    float volume = 100;
};

inline SymbolSpecification Spec(int id, std::string code, std::string name, std::string group, float pointValue,
                                float tick = 0.25f) {
    SymbolSpecification spec;
    spec.id = id;
    spec.code = std::move(code);
    spec.name = std::move(name);
    spec.group = std::move(group);
    spec.exchange = "CBOT";
    spec.pointValue = pointValue;
    spec.tickSize = tick;
    spec.contractSize = 5000;
    spec.initialMargin = 1000;
    spec.maintenanceMargin = 900;
    return spec;
}

/// A new symbol in `folder` whose ".sym" and ".fut" files hold the bars.
inline std::shared_ptr<VSymbolFutures> MakeSymbolWithBars(SymbolDirectory* directory, const std::string& folder,
                                                          const SymbolSpecification& spec,
                                                          const std::vector<Bar>& bars) {
    auto symbol = std::make_shared<VSymbolFutures>(directory, spec);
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

}  // namespace orvadb::test
