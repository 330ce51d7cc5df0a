#pragma once
// The sample book and data that are installed with the program
// (<prefix>/share/quorvane/sample). The installed folder is never written:
// on a start with an empty data folder the user is offered a copy of it in
// the data folder, where the book opens with its charts and is the user's own.
#include <filesystem>
#include <string>
#include <vector>

namespace orva::app {

inline constexpr const wchar_t* kSampleOfferCaption = L"Sample Data";

/// The installed sample folder beside the program's bin folder (empty for an empty path).
std::filesystem::path InstalledSampleFolder(const std::filesystem::path& executable);

/// True when the data folder holds no market data yet: its symbol database
/// folder is missing or has no file in it.
bool DataFolderHasNoData(const std::filesystem::path& dataFolder);

/// True when `sample` holds a sample book and its symbol database.
bool IsSampleFolder(const std::filesystem::path& sample);

/// The question that offers the sample copied into `dataFolder`.
std::wstring SampleOfferText(const std::filesystem::path& dataFolder);

/// What a book without charts tells the user to do next, a line each: open
/// the sample book where one is (in `dataFolder`, else in `sampleFolder`,
/// named by its path), and when the data folder has no market data, where
/// that data comes from. The picture shortens a line too long for it in the middle.
std::vector<std::string> NoChartLines(const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& sampleFolder, bool noMarketData);

/// The question asked when a download finds no data service set: where the
/// address comes from, and the sample book to practise on without one.
std::wstring NoDataServiceText(const std::filesystem::path& dataFolder, const std::filesystem::path& sampleFolder);

/// Copies every file of `sample` into `dataFolder` (created when missing),
/// keeping a file that is already there; the copies are writable by their
/// owner. Returns the copied book's path, or an empty path with `error` set.
std::filesystem::path CopySampleInto(const std::filesystem::path& sample, const std::filesystem::path& dataFolder,
                                     std::string& error);

}  // namespace orva::app
