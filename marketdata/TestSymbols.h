#pragma once
// Test helpers: a symbol directory with a hedging switch and registered symbols.
#include <map>
#include <stdexcept>

#include "marketdata/SymbolDirectory.h"
#include "marketdata/VSymbol.h"
#include "platform/Error.h"
#include "testsupport/ScopedGlobal.h"

namespace orva::marketdata::testing {

class FakeDirectory : public SymbolDirectory {
public:
    VSymbol* FindSymbol(int id) const override {
        const auto it = symbols.find(id);
        return it == symbols.end() ? nullptr : it->second;
    }
    bool IsHedgingEnabled() const override { return hedging; }

    bool hedging = false;
    std::map<int, VSymbol*> symbols;
};

/// Installs a directory for the lifetime of the object.
class ScopedDirectory : public orva::test::ScopedGlobal {
public:
    explicit ScopedDirectory(SymbolDirectory* d) : ScopedGlobal(&SetSymbolDirectory, d) {}
};

}  // namespace orva::marketdata::testing
