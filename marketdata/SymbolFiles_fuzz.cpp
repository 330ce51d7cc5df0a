// Fuzz target for the readers of the symbol data files.
// The first byte chooses the file
// kind; the rest becomes that file in a private folder, which every reader of
// that kind then reads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "marketdata/VSymbolFutures.h"
#include "platform/Log.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orva::fuzz::Silence();
    // Must come first: an empty input has no kind byte to read, and size - 1 would wrap around.
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    using orva::marketdata::VSymbolFutures;
    const char* const extensions[] = {".sym", ".fut", ".opt", ".cot"};
    // The remainder makes every byte value choose a kind; 5, for example, gives 1, the ".fut"
    // file.
    const int kind = data[0] % 4;
    const std::filesystem::path& folder = orva::fuzz::PrivateFolder();
    // Files of an earlier input are removed, so that symbol 7 finds only the kind chosen now.
    for (const char* ext : extensions) std::filesystem::remove(folder / (std::string("7") + ext));
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a reader opens the file.
    std::ofstream(folder / (std::string("7") + extensions[kind]), std::ios::binary) << bytes;

    VSymbolFutures symbol(nullptr, folder.string(), 7);
    switch (kind) {
        case 0: {
            std::istringstream in(bytes);
            symbol.ParseSymbolFile(in);
            // These calls work with whatever terms the parse left in the symbol.
            symbol.FormatPrice(123.456);
            symbol.ParsePrice("110-16");
            symbol.RoundToTick(1.2345);
            break;
        }
        case 1: {
            symbol.LoadFuturesIndex();
            symbol.OpenFuturesFile();
            std::vector<orva::marketdata::FuturesFileRecord> records;
            symbol.ReadFuturesRecords(records);
            break;
        }
        case 2: {
            try {
                symbol.LoadOptionsIndex();
            } catch (const std::exception&) {
            }
            symbol.OpenOptionsFile();
            symbol.ReadOptionRecords([](const orva::marketdata::OptionFileRecord&) {});
            break;
        }
        default: symbol.LoadCotFile(); break;
    }
    return 0;
}
