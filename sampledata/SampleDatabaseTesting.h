#pragma once
// Tests on the shipped sample data: the process-wide symbol database loaded
// once per test program from a private copy of the folder the build wrote
// (loading writes "index.htm", which must not touch the build's folder). The
// copy lives until the program ends, because charts load their contract
// months from its files on demand.
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "testsupport/TempDir.h"

namespace orva::sampledata::test {

using namespace orva::marketdata;

/// The corn symbol of the sample database.
inline constexpr int kCorn = 1134;

/// The loaded process-wide database; null (with a test failure) when it cannot be loaded.
inline VSymbolDatabase* SharedSampleDatabase() {
    static std::unique_ptr<orva::test::TempDir> copy;
    static bool loaded = false;
    VSymbolDatabase& db = TheSymbolDatabase();
    if (!copy) {
        copy = std::make_unique<orva::test::TempDir>();
        std::filesystem::copy(std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB", *copy / "VSIDB",
                              std::filesystem::copy_options::recursive);
        loaded = db.Init(copy->Path()) == 1 && db.Load();
    }
    return loaded ? &db : nullptr;
}

/// The code of the n-th contract month of a symbol of the shared database, oldest first.
inline std::string NthContract(int symbolId, int n) {
    auto* symbol = dynamic_cast<VSymbolFutures*>(TheSymbolDatabase().GetSymbol(symbolId));
    if (symbol == nullptr) return {};
    auto it = symbol->ContractsBegin();
    for (int i = 0; i < n && it != symbol->ContractsEnd(); ++i) ++it;
    return it != symbol->ContractsEnd() ? it->first : std::string();
}

}  // namespace orva::sampledata::test
