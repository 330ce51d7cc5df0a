// Fuzz target for the whole book reader with real charts: the input is a book
// file (the current container, the version-0 container or the old binary
// form) read by the program's book over a private copy of the sample data, so
// each chart block builds a real chart on real contract months; the account
// block and the check for commodities the user has not selected run as when a
// book is opened. The book read is then written again.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "document/COrvaDoc.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Registry.h"
#include "testsupport/FuzzSupport.h"

namespace {

struct Setup {
    orva::platform::ScopedMemoryRegistry registry;
    orva::marketdata::VSymbolDatabase* database = nullptr;
    std::set<std::int32_t> active;
    Setup() {
        orva::fuzz::Silence();
        const auto data = orva::fuzz::PrivateFolder() / "data";
        orva::fuzz::CopySampleDatabase(data, [](const std::string&) { return true; });
        database = &orva::marketdata::TheSymbolDatabase();
        if (database->Init(data) != 1 || !database->Load()) {
            std::fprintf(stderr, "The sample database could not be loaded.\n");
            std::exit(2);
        }
        active = database->GetActiveSet();
    }
};

Setup& Once() {
    static Setup setup;
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& setup = Once();
    {
        orva::document::COrvaDoc book;
        book.SetSymbolDatabase(setup.database);
        if (book.ReadBookText(std::string(reinterpret_cast<const char*>(data), size))) {
            const std::string written = book.WriteBookText();
            (void)written.size();
        }
    }
    // The commodity check selects what the book named: start the next input
    // from the same choice.
    if (setup.database->GetActiveSet() != setup.active) setup.database->SetActiveSet(setup.active);
    return 0;
}
