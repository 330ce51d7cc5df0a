// Fuzz target for the settings store opening a foreign file: the input
// becomes the store's database file (any bytes: a damaged, truncated or
// foreign SQLite file, or none at all), which is opened, read, written and
// opened again as the program does with the user's registry.db.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Registry.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (orva::fuzz::Silence(), true);
    (void)quiet;
    const auto folder = orva::fuzz::PrivateFolder() / "store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "registry.db";
    orva::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    using namespace orva::platform;
    for (int pass = 0; pass < 2; ++pass) {
        auto store = SqliteRegistry::Open(file);
        if (!store) return 0;
        const char* path = "Software\\Velmor Software\\QVN5\\Settings";
        RegValue value;
        store->OpenKey(RegRoot::CurrentUser, path);
        store->GetValue(RegRoot::CurrentUser, path, "CHART_HEIGHT", value);
        store->GetValue(RegRoot::CurrentUser, "Software", "", value);
        const std::uint32_t number = 7;
        store->CreateKey(RegRoot::CurrentUser, path);
        store->SetValue(RegRoot::CurrentUser, path, "FUZZ", RegType::Binary, &number, sizeof number);
        store->GetValue(RegRoot::CurrentUser, path, "FUZZ", value);
        store->DeleteValue(RegRoot::CurrentUser, path, "FUZZ");
    }
    return 0;
}
