/*
 * Keeps the process-wide directory in an atomic pointer and builds the throwing lookup on the
 * virtual one.
 */
#include "marketdata/SymbolDirectory.h"

#include <atomic>
#include <stdexcept>

#include "platform/Error.h"

namespace orva::marketdata {
namespace {
std::atomic<SymbolDirectory*> g_directory{nullptr};
}

VSymbol* SymbolDirectory::GetSymbol(int id) const {
    VSymbol* symbol = FindSymbol(id);
    ORVA_REQUIRE(symbol != nullptr, "Symbol for id not found");
    return symbol;
}

int SymbolDirectory::GetIdBySymbol(const std::string& text) const {
    ORVA_REQUIRE(!text.empty(), "empty symbol");
    ORVA_FAIL("No such symbol");
}

SymbolDirectory* GetSymbolDirectory() { return g_directory.load(); }

// The exchange is one atomic step, so no other install can slip in between; a caller can later put
// the returned directory back.
SymbolDirectory* SetSymbolDirectory(SymbolDirectory* directory) { return g_directory.exchange(directory); }

}  // namespace orva::marketdata
