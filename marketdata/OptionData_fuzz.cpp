// Fuzz target for option contract data with its pricing: the input is the
// symbol's ".opt" file, beside a sound ".sym" and ".fut" and the interest
// rates of the sample data; every option chain of its index is loaded,
// aligned to its futures bars and priced (Black-76 and implied volatility on
// first read of each quote).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "testsupport/FuzzSupport.h"

namespace {

struct Setup {
    std::filesystem::path folder;
    orva::marketdata::VSymbolDatabase database;
    Setup() {
        orva::fuzz::Silence();
        const auto data = orva::fuzz::PrivateFolder() / "data";
        orva::fuzz::CopySampleDatabase(data, [](const std::string& name) { return name == "vdb.ird"; });
        folder = data / "VSIDB";
        for (const char* ext : {".sym", ".fut"})
            std::filesystem::copy_file(std::filesystem::path(ORVA_SOURCE_DIR) / "marketdata/testdata" / ("4242" + std::string(ext)),
                                       folder / ("4242" + std::string(ext)));
        database.Init(data);
        database.Load();
        database.InstallOptionPricing();
    }
};

Setup& Once() {
    static Setup setup;
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& setup = Once();
    orva::fuzz::WriteFile(setup.folder / "4242.opt", std::string_view(reinterpret_cast<const char*>(data), size));
    orva::marketdata::VSymbolFutures symbol(&setup.database, setup.folder.string(), 4242);
    if (!symbol.LoadSymbolFile()) return 0;
    symbol.LoadFuturesIndex();
    try {
        if (!symbol.LoadOptionsContracts()) return 0;
    } catch (const std::exception&) {
        return 0;
    }
    std::vector<std::string> codes;
    for (const auto& [code, month] : symbol.OptionsContracts()) codes.push_back(code);
    for (const std::string& code : codes) {
        try {
            orva::marketdata::FuturesDataHandle futures = symbol.FindContract(code);
            orva::marketdata::OptionsDataHandle chain = symbol.GetOptionsContracts(code);
            if (!chain) continue;
            auto [first, last] = chain->GetStrikes();
            for (auto it = first; it != last; ++it) {
                auto& strike = it->second;
                for (int i = 0; i < strike.Count(); ++i) {
                    orva::marketdata::VDataRecOption* record = strike.GetAt(i);
                    if (record != nullptr && record->HasQuote()) (void)record->GetQuote().price;
                }
            }
        } catch (const std::exception&) {
            // "Not found" and the like
        }
    }
    symbol.UnloadOptionsData();
    symbol.UnloadFuturesData();
    return 0;
}
