// Fuzz target for the symbol database's own files. The first byte chooses the
// file ("active.dbi", "vdb.dbi" read when "active.dbi" is missing, "vdb.ird",
// "vdb.siz"); the rest becomes that file in a private copy of the sample
// database's symbols, which the database then loads and uses as the program
// does at start-up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "marketdata/VSymbolDatabase.h"
#include "testsupport/FuzzSupport.h"

namespace {

const std::filesystem::path& DataFolder() {
    static const std::filesystem::path folder = [] {
        orva::fuzz::Silence();
        const auto data = orva::fuzz::PrivateFolder() / "data";
        // The symbols' terms only: the data files are never opened here.
        orva::fuzz::CopySampleDatabase(data, [](const std::string& name) {
            return name.size() > 4 && name.compare(name.size() - 4, 4, ".sym") == 0;
        });
        return data;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& folder = DataFolder();
    const auto root = folder / "VSIDB";
    static const char* const kFiles[] = {"active.dbi", "vdb.dbi", "vdb.ird", "vdb.siz"};
    for (const char* name : kFiles) std::filesystem::remove(root / name);
    const char* file = kFiles[data[0] % 4];
    orva::fuzz::WriteFile(root / file, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    orva::marketdata::VSymbolDatabase database;
    database.Init(folder);
    database.Load();
    (void)database.GetActiveSet().size();
    for (const auto& [id, sizes] : database.LoadSizes()) (void)(static_cast<std::int64_t>(id) + sizes.first + sizes.second);
    const auto& rates = database.GetInterestRates();
    (void)rates.Count();
    database.SaveSymbolLists();
    database.SaveInterestRates();
    return 0;
}
