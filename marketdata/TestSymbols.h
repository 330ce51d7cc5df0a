#pragma once
// Test helpers: a symbol directory with a hedging switch and registered symbols.
#include <map>
#include <stdexcept>

#include "marketdata/SymbolDirectory.h"
#include "marketdata/VSymbol.h"

namespace orvadb::testing {

class FakeDirectory : public SymbolDirectory {
public:
    VSymbol* GetSymbol(int id) const override {
        const auto it = symbols.find(id);
        if (it == symbols.end()) throw std::runtime_error("Symbol for id not found");
        return it->second;
    }
    bool IsHedgingEnabled() const override { return hedging; }

    bool hedging = false;
    std::map<int, VSymbol*> symbols;
};

/// Installs a directory for the lifetime of the object.
class ScopedDirectory {
public:
    explicit ScopedDirectory(SymbolDirectory* d) : previous_(SetSymbolDirectory(d)) {}
    ~ScopedDirectory() { SetSymbolDirectory(previous_); }
    ScopedDirectory(const ScopedDirectory&) = delete;
    ScopedDirectory& operator=(const ScopedDirectory&) = delete;

private:
    SymbolDirectory* previous_;
};

}  // namespace orvadb::testing
