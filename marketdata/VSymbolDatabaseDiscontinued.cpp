// The symbol database's clean-up of discontinued symbols.
#include "marketdata/DiscontinuedSymbols.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"

namespace orva::marketdata {

bool VSymbolDatabase::HasDiscontinuedSymbols() const {
    for (const auto& entry : symbols_)
        if (IsDiscontinuedSymbol(entry.first))
            return true;
    return false;
}

void VSymbolDatabase::RemoveDiscontinuedSymbols() {
    // A spread symbol holds its legs and their contract months: the spreads on
    // a leg that goes are dropped first, while their legs still exist, so that
    // no spread is left pointing at a removed symbol.
    for (auto it = spreads_.begin(); it != spreads_.end();) {
        if (IsDiscontinuedSymbol(it->first.symbolId1) || IsDiscontinuedSymbol(it->first.symbolId2))
            it = spreads_.erase(it);
        else
            ++it;
    }
    for (auto it = symbols_.begin(); it != symbols_.end();) {
        const auto current = it++;
        const std::int32_t id = current->first;
        if (!IsDiscontinuedSymbol(id))
            continue;
        const VSymbol* symbol = current->second.get();
        if (symbol != nullptr) {
            auto code = codes_.find(symbol->GetCode());
            if (code != codes_.end() && code->second == id)
                codes_.erase(code);
            auto family = families_.equal_range(symbol->GetFamilyNumber());
            for (auto f = family.first; f != family.second;) {
                if (f->second == id)
                    f = families_.erase(f);
                else
                    ++f;
            }
            RemoveSymbolFile(symbol->GetFolder(), id);
        }
        optionsSet_.erase(id);
        activeSet_.erase(id);
        symbols_.erase(current);
    }
}

}  // namespace orva::marketdata
