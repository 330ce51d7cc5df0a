#include "marketdata/SymbolDirectory.h"

#include <atomic>
#include <stdexcept>

namespace orvadb {
namespace {
std::atomic<SymbolDirectory*> g_directory{nullptr};
}

int SymbolDirectory::GetIdBySymbol(const std::string& text) const {
    if (text.empty()) throw std::runtime_error("empty symbol");
    throw std::runtime_error("No such symbol");
}

SymbolDirectory* GetSymbolDirectory() { return g_directory.load(); }

SymbolDirectory* SetSymbolDirectory(SymbolDirectory* directory) { return g_directory.exchange(directory); }

}  // namespace orvadb
