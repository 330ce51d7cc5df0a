// Fuzz target for the whole book reader with real charts: the input is a book
// file (the current container, the version-0 container or the old binary
// form) read by the program's book over a private copy of the sample data, so
// each chart block builds a real chart on real contract months; the account
// block and the check for commodities the user has not selected run as when a
// book is opened. The book read is then written again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/COrvaDoc.h"
#include "testsupport/FuzzBook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orva::fuzz::SampleDatabaseCopy& setup = orva::fuzz::Once<orva::fuzz::SampleDatabaseCopy>();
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
