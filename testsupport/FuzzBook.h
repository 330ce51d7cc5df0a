#pragma once
// The sample book as the fuzz targets of the book and the panel read it
// (header only, like FuzzSupport.h): opened over the symbol database of a
// private copy of the sample data folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "sampledata/SampleBook.h"
#include "testsupport/FuzzSupport.h"

namespace orva::fuzz {

/// The sample book opened over the database copy, and its charts that hold data.
struct SampleBookCopy : SampleDatabaseCopy {
    orva::document::COrvaDoc book;
    std::vector<orva::document::BookChart*> charts;
    SampleBookCopy() {
        book.SetSymbolDatabase(database);
        if (!book.OpenBookFile(SampleDataFolder() / orva::sampledata::kSampleBookName)) {
            std::fprintf(stderr, "The sample book could not be opened.\n");
            std::exit(2);
        }
        for (orva::document::BookChart* c : book.Charts())
            if (orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(c); chart && chart->HasData())
                charts.push_back(c);
        if (charts.empty()) {
            std::fprintf(stderr, "The sample book has no chart with data.\n");
            std::exit(2);
        }
    }
    /// The chart an input's byte chooses.
    orva::document::BookChart* Chart(std::uint8_t choice) const { return charts[choice % charts.size()]; }
};

}  // namespace orva::fuzz
