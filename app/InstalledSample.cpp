/*
 * Locates the sample installed with the program, tells whether a folder holds market data, words
 * the hints that lead a user to the sample, and copies it into the data folder. The hints and the
 * sample check build on the same folder tests, so they agree on what counts as a sample. File
 * system failures are taken as error codes and turned into a plain answer or an error text.
 * Nothing is kept between calls.
 */
#include "app/InstalledSample.h"

#include <system_error>

#include "platform/Utf8.h"
#include "platform/WavePlayer.h"
#include "sampledata/SampleBook.h"

namespace fs = std::filesystem;

namespace orva::app {
namespace {

constexpr const char* kDatabaseFolder = "VSIDB";

}  // namespace

fs::path InstalledSampleFolder(const fs::path& executable) {
    // The sample lies beside the program's sounds in its share folder.
    const fs::path sounds = platform::InstalledSoundFolder(executable);
    // Without the check, an empty sound folder would give the relative path "sample", looked up in
    // the current directory.
    return sounds.empty() ? fs::path() : sounds.parent_path() / "sample";
}

// Answers true only when the lack of data is certain; an empty path or a folder that cannot be
// read gives false. A database folder with only empty subfolders still counts as having no data.
bool DataFolderHasNoData(const fs::path& dataFolder) {
    if (dataFolder.empty()) return false;
    std::error_code ec;
    const fs::path database = dataFolder / kDatabaseFolder;
    // For a path that is merely missing, exists leaves the error code clear, so this gives true. A
    // failed lookup leaves it set and gives false.
    if (!fs::exists(database, ec)) return !ec;
    for (fs::recursive_directory_iterator it(database, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) return false;
    }
    return !ec;
}

bool IsSampleFolder(const fs::path& sample) {
    if (sample.empty()) return false;
    std::error_code ec;
    // The sample folder is passed as if it were a data folder, so a book beside an empty database
    // is refused.
    return fs::is_regular_file(sample / sampledata::kSampleBookName, ec) &&
           fs::is_directory(sample / kDatabaseFolder, ec) && !DataFolderHasNoData(sample);
}

std::wstring SampleOfferText(const fs::path& dataFolder) {
    return L"Your data folder has no market data yet.\n\n"
           L"Open the sample book with the sample data that came with the program? "
           L"They are copied into your data folder \"" +
           platform::Utf8ToWide(dataFolder.string()) + L"\"; a download of your own markets adds to them.";
}

namespace {

// The sample book to point a newcomer to: the data folder's own, else the
// sample that came with the program; empty when there is neither.
fs::path SampleBookToOpen(const fs::path& dataFolder, const fs::path& sampleFolder) {
    std::error_code ec;
    // Here the book file alone is enough; the program's sample below must also pass the check of
    // its database.
    if (!dataFolder.empty() && fs::is_regular_file(dataFolder / sampledata::kSampleBookName, ec))
        return dataFolder / sampledata::kSampleBookName;
    if (IsSampleFolder(sampleFolder)) return sampleFolder / sampledata::kSampleBookName;
    return {};
}

}  // namespace

// The caller decides noMarketData; it is not tested here. The result has two lines at least (data
// present, no book) and five at most (no data, a book found), with the book's path last on a line
// of its own.
std::vector<std::string> NoChartLines(const fs::path& dataFolder, const fs::path& sampleFolder, bool noMarketData) {
    std::vector<std::string> lines{"This book has no charts yet."};
    const fs::path book = SampleBookToOpen(dataFolder, sampleFolder);
    if (noMarketData) {
        lines.emplace_back("Your data folder has no market data yet:");
        lines.emplace_back("File > Download Data downloads it from your data service.");
    }
    if (book.empty()) {
        lines.emplace_back("Open a book with File > Open.");
    } else {
        lines.emplace_back("Open a book with File > Open, such as the sample book");
        lines.emplace_back(book.string());
    }
    return lines;
}

std::wstring NoDataServiceText(const fs::path& dataFolder, const fs::path& sampleFolder) {
    std::wstring text =
        L"No data service is set.\n\n"
        L"Market data is downloaded from an end-of-day data service; its address (https://...) and "
        L"your account key come with your subscription to it.\n\n";
    const fs::path book = SampleBookToOpen(dataFolder, sampleFolder);
    // Without a book to open, the text does not mention a sample at all.
    if (!book.empty())
        text += L"Without one, practise on the sample data: open the sample book " +
                platform::Utf8ToWide(book.string()) + L" with File > Open.\n\n";
    return text + L"Choose OK to enter the address of your data service.";
}

// Stops at the first failure and leaves what was copied so far. A later call passes over those
// files, since an existing target is never overwritten.
fs::path CopySampleInto(const fs::path& sample, const fs::path& dataFolder, std::string& error) {
    error.clear();
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (ec) {
        error = "The data folder " + dataFolder.string() + " could not be made: " + ec.message();
        return {};
    }
    for (fs::recursive_directory_iterator it(sample, ec), end; !ec && it != end; it.increment(ec)) {
        // The path below the sample is kept: sample/VSIDB/Corn.fut goes to VSIDB/Corn.fut in the
        // data folder.
        const fs::path target = dataFolder / fs::relative(it->path(), sample, ec);
        if (ec) break;
        if (it->is_directory(ec)) {
            // The walk meets a folder before its contents, so the target folder is there when its
            // files are copied. One that already exists is no error.
            fs::create_directories(target, ec);
        } else if (it->is_regular_file(ec) && !fs::exists(target, ec)) {
            // The installed files may be read-only; the user's copies are the user's to change.
            if (fs::copy_file(it->path(), target, ec))
                fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        }
        if (ec) {
            error = "The sample file " + it->path().string() + " could not be copied to " + target.string() + ": " +
                    ec.message();
            return {};
        }
    }
    // Reached with an error when the walk could not start or advance, or when a relative path
    // could not be formed.
    if (ec) {
        error = "The sample folder " + sample.string() + " could not be read: " + ec.message();
        return {};
    }
    // Names the book whether it was copied now or was already there.
    return dataFolder / sampledata::kSampleBookName;
}

}  // namespace orva::app
