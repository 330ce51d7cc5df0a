// Writes the sample data folder the program ships, with its sample book:
// orva_sampledata <data folder> [<last day>]. The data ends on the last day
// (yyyymmdd; the day the tests are written for when none is given), and the
// files depend on nothing else.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "marketdata/VDate.h"

#include "marketdata/VSymbolDatabase.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleData.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: orva_sampledata <data folder> [<last day yyyymmdd>]\n";
        return 2;
    }
    orva::sampledata::SampleDataOptions options;
    if (argc == 3) {
        char* end = nullptr;
        const long day = std::strtol(argv[2], &end, 10);
        // A real day after the first contract year, written back the same.
        const bool valid = end != argv[2] && *end == '\0' && day > 20110101 && day < 30000101 &&
                           orva::marketdata::VDate::FromYyyymmdd(static_cast<int>(day)).GetYyyymmdd() == day;
        if (!valid) {
            std::cerr << "sample data: the last day \"" << argv[2] << "\" is not a day written yyyymmdd\n";
            return 2;
        }
        options.lastDay = static_cast<int>(day);
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!orva::sampledata::WriteSampleData(folder, options, error)) {
        std::cerr << "sample data: " << error << "\n";
        return 1;
    }
    // The book is built from the folder just written, as the program reads it.
    orva::marketdata::VSymbolDatabase& database = orva::marketdata::TheSymbolDatabase();
    if (database.Init(folder) != 1 || !database.Load()) {
        std::cerr << "sample data: the folder just written cannot be loaded\n";
        return 1;
    }
    if (!orva::sampledata::WriteSampleBook(folder / orva::sampledata::kSampleBookName, error, options.lastDay)) {
        std::cerr << "sample book: " << error << "\n";
        return 1;
    }
    if (!orva::sampledata::WriteSampleToolBook(folder / orva::sampledata::kToolBookName, error, options.lastDay)) {
        std::cerr << "tool book: " << error << "\n";
        return 1;
    }
    return 0;
}
