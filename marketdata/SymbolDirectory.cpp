#include "marketdata/SymbolDirectory.h"

#include <atomic>

namespace orvadb {
namespace {
std::atomic<SymbolDirectory*> g_directory{nullptr};
}

SymbolDirectory* GetSymbolDirectory() { return g_directory.load(); }

SymbolDirectory* SetSymbolDirectory(SymbolDirectory* directory) { return g_directory.exchange(directory); }

}  // namespace orvadb
