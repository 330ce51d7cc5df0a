// Fuzz target for the spread margin list: the first byte chooses
// "spreads.dat" or the older "Margins.TT"; the rest becomes that file, which
// the list loads, then writes back and loads again; what was written must
// read back to the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "marketdata/SpreadMarginList.h"
#include "marketdata/VSymbolDatabase.h"
#include "testsupport/FuzzSupport.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        orva::fuzz::Silence();
        // The legs of the older form name symbols by their codes: the sample
        // database's symbols are registered (their terms only).
        const auto data = orva::fuzz::PrivateFolder() / "data";
        orva::fuzz::CopySampleDatabase(data, [](const std::string& name) {
            return name.size() > 4 && name.compare(name.size() - 4, 4, ".sym") == 0;
        });
        orva::marketdata::TheSymbolDatabase().Init(data);
        orva::marketdata::TheSymbolDatabase().Load();
        auto p = orva::fuzz::PrivateFolder() / "margins";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& folder = Folder();
    std::filesystem::remove(folder / "spreads.dat");
    std::filesystem::remove(folder / "Margins.TT");
    const char* file = data[0] % 2 == 0 ? "spreads.dat" : "Margins.TT";
    orva::fuzz::WriteFile(folder / file, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    orva::marketdata::SpreadMarginList list;
    if (!list.Load(folder)) return 0;
    std::filesystem::remove(folder / "Margins.TT");
    if (!list.Save(folder)) return 0;
    const std::string once = orva::fuzz::ReadFile(folder / "spreads.dat");
    orva::marketdata::SpreadMarginList again;
    if (!again.Load(folder) || again.GetCount() != list.GetCount() || !again.Save(folder)) std::abort();
    if (orva::fuzz::ReadFile(folder / "spreads.dat") != once) std::abort();
    return 0;
}
