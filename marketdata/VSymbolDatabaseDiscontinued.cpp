// The symbol database's clean-up of discontinued symbols.
#include "marketdata/DiscontinuedSymbols.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"

namespace orvadb {

bool VSymbolDatabase::HasDiscontinuedSymbols() const {
    for (const auto& entry : symbols_)
        if (IsDiscontinuedSymbol(entry.first))
            return true;
    return false;
}

void VSymbolDatabase::RemoveDiscontinuedSymbols() {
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

}  // namespace orvadb
