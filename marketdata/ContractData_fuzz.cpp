// Fuzz target for a symbol's contract-month bars and date records: the input
// is the symbol's ".fut" file (beside a sound ".sym"); every contract month
// of its index is loaded with its bars and date records, and the long-term
// daily, weekly and monthly series are built from them.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "marketdata/VSymbolFutures.h"
#include "testsupport/FuzzSupport.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        orva::fuzz::Silence();
        auto p = orva::fuzz::PrivateFolder() / "VSIDB";
        std::filesystem::create_directories(p);
        std::filesystem::copy_file(std::filesystem::path(ORVA_SOURCE_DIR) / "marketdata/testdata/4242.sym",
                                   p / "4242.sym");
        return p;
    }();
    return folder;
}

template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        // a lookup that finds nothing is reported by an exception
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& folder = Folder();
    orva::fuzz::WriteFile(folder / "4242.fut", std::string_view(reinterpret_cast<const char*>(data), size));
    orva::marketdata::VSymbolFutures symbol(nullptr, folder.string(), 4242);
    if (!symbol.LoadSymbolFile()) return 0;
    symbol.LoadFuturesIndex();
    std::vector<std::string> codes;
    for (auto it = symbol.ContractsBegin(); it != symbol.ContractsEnd(); ++it) codes.push_back(it->first);
    std::vector<orva::marketdata::FuturesDataHandle> held;
    for (const std::string& code : codes) {
        Guarded([&] {
            orva::marketdata::FuturesDataHandle month = symbol.FindContract(code);
            if (!month) return;
            float sum = 0;
            for (const auto& bar : month->GetRecords()) sum += bar.GetClose();
            (void)month->GetLastTradingDay();
            (void)sum;
            held.push_back(std::move(month));
        });
    }
    for (const char* code : {"$LD", "$LW", "$LM"}) {
        Guarded([&] {
            orva::marketdata::FuturesDataHandle series = code[2] == 'D'   ? symbol.GetDailyData(code, 0)
                                               : code[2] == 'W' ? symbol.GetWeeklyData(code, 3)
                                                                : symbol.GetMonthlyData(code, 0);
            if (series) (void)series->GetRecords().size();
        });
    }
    held.clear();
    symbol.UnloadFuturesData();
    return 0;
}
