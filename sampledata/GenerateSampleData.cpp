// Writes the sample data folder the program ships, with its sample book:
// orva_sampledata <data folder>.
#include <filesystem>
#include <iostream>
#include <string>

#include "marketdata/VSymbolDatabase.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orva_sampledata <data folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!orva::sampledata::WriteSampleData(folder, orva::sampledata::SampleDataOptions{}, error)) {
        std::cerr << "sample data: " << error << "\n";
        return 1;
    }
    // The book is built from the folder just written, as the program reads it.
    orva::marketdata::VSymbolDatabase& database = orva::marketdata::TheSymbolDatabase();
    if (database.Init(folder) != 1 || !database.Load()) {
        std::cerr << "sample data: the folder just written cannot be loaded\n";
        return 1;
    }
    if (!orva::sampledata::WriteSampleBook(folder / orva::sampledata::kSampleBookName, error)) {
        std::cerr << "sample book: " << error << "\n";
        return 1;
    }
    if (!orva::sampledata::WriteSampleToolBook(folder / orva::sampledata::kToolBookName, error)) {
        std::cerr << "tool book: " << error << "\n";
        return 1;
    }
    return 0;
}
