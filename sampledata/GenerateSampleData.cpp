// Writes the sample data folder the program ships: orva_sampledata <data folder>.
#include <filesystem>
#include <iostream>
#include <string>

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
    if (!orvadb::sample::WriteSampleData(folder, orvadb::sample::SampleDataOptions{}, error)) {
        std::cerr << "sample data: " << error << "\n";
        return 1;
    }
    return 0;
}
