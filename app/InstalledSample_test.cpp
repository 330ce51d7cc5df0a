/*
 * Exercises the sample functions on small folder trees made in temporary directories: where the
 * sample is looked for, when a data folder counts as empty, what a copy keeps and changes, and
 * which hints are worded. Each test that touches files builds its own tree, so the tests do not
 * depend on their order. File contents are short marks that show which file survived.
 */
#include "app/InstalledSample.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/Utf8.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace orva::app {
namespace {

TEST(InstalledSample, LiesInTheShareFolderBesideTheProgramsBinFolder) {
    // The sample is found from the executable's path: bin/QVN5 is dropped and
    // share/quorvane/sample put in its place.
    EXPECT_EQ(InstalledSampleFolder("/opt/q/bin/QVN5"), fs::path("/opt/q/share/quorvane/sample"));
    EXPECT_EQ(InstalledSampleFolder(fs::path()), fs::path());
}

// One row of the table below: what is put into a fresh data folder, and the answer expected for
// it.
struct NoDataCase {
    const char* name;
    const char* file;  // written below the data folder, or empty
    bool makeDatabaseFolder;
    bool noData;
};

// Only files below VSIDB count, at whatever depth: error.log beside it changes nothing, while
// Corn.fut in a subfolder does.
TEST(InstalledSample, ADataFolderHasNoDataUntilItsDatabaseHoldsAFile) {
    const NoDataCase cases[] = {
        {"MissingDatabaseFolder", "", false, true},
        {"EmptyDatabaseFolder", "", true, true},
        {"OtherFilesOnly", "error.log", true, true},
        {"SymbolFile", "VSIDB/active.dbi", true, false},
        {"FileInASubfolder", "VSIDB/SYM/Corn.fut", true, false},
    };
    for (const NoDataCase& c : cases) {
        // Made anew for each row, so a file from one row cannot decide the next.
        orva::test::TempDir temp;
        // The SYM subfolder makes the empty database hold a directory entry, which must not be
        // taken for data.
        if (c.makeDatabaseFolder) fs::create_directories(temp / "VSIDB" / "SYM");
        if (*c.file != '\0') temp.Write(c.file, "x");
        EXPECT_EQ(DataFolderHasNoData(temp.Path()), c.noData) << c.name;
    }
    EXPECT_FALSE(DataFolderHasNoData(fs::path())) << "no data folder at all is not an empty one";
}

TEST(InstalledSample, TheCopyKeepsTheUsersFilesAndIsWritable) {
    orva::test::TempDir temp;
    temp.Write("sample/SampleBook.qvn", "book");
    fs::create_directories(temp / "sample" / "VSIDB");
    temp.Write("sample/VSIDB/active.dbi", "index");
    temp.Write("sample/VSIDB/Corn.fut", "corn");
    // An assertion that ends the test: without a valid sample the checks on the copy would mean
    // nothing.
    ASSERT_TRUE(IsSampleFolder(temp / "sample"));
    EXPECT_FALSE(IsSampleFolder(temp / "nothing"));
    // Installed files are often read-only for the user.
    for (const char* name : {"SampleBook.qvn", "VSIDB/active.dbi", "VSIDB/Corn.fut"})
        fs::permissions(temp / "sample" / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Clashes on purpose with the sample's Corn.fut. It also means that the data folder and its
    // VSIDB exist before the copy, so existing folders must not be an error.
    temp.Write("data/VSIDB/Corn.fut", "the user's corn");

    std::string error;
    const fs::path book = CopySampleInto(temp / "sample", temp / "data", error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(book, temp / "data" / "SampleBook.qvn");
    EXPECT_EQ(orva::test::ReadFileBytes(book), "book");
    EXPECT_EQ(orva::test::ReadFileBytes(temp / "data" / "VSIDB" / "active.dbi"), "index");
    // The user's text, not "corn", shows that the existing file was kept, while active.dbi beside
    // it was still copied.
    EXPECT_EQ(orva::test::ReadFileBytes(temp / "data" / "VSIDB" / "Corn.fut"), "the user's corn");
    // The sources were made read-only above and a copy takes over their mode, so the write
    // permission can only come from the step that adds it.
    EXPECT_NE(fs::status(book).permissions() & fs::perms::owner_write, fs::perms::none);

    // A data folder that cannot be made is reported.
    temp.Write("file", "x");
    // A regular file stands where a parent folder is needed, so making the folder fails whatever
    // rights the user running the test has.
    EXPECT_EQ(CopySampleInto(temp / "sample", temp / "file" / "data", error), fs::path());
    EXPECT_NE(error, "");
}

// What a book without charts says on each kind of data folder: where the
// sample book is, if anywhere, and where market data comes from when there is none.
TEST(InstalledSample, TheEmptyBookSaysWhatToDoNext) {
    // Four folders cover the combinations: a database without a book, a database with one,
    // neither, and the sample that plays the program's own.
    orva::test::TempDir temp;
    const fs::path withData = temp / "with-data";
    const fs::path withSample = temp / "with-sample";
    const fs::path empty = temp / "empty";
    const fs::path sample = temp / "share" / "sample";
    for (const fs::path& folder : {withData, withSample, sample}) {
        fs::create_directories(folder / "VSIDB");
        // One byte is enough, since only the presence of a file is tested. The temporary stream
        // closes at the end of the statement, so the file is complete before it is looked for.
        std::ofstream(folder / "VSIDB" / "active.dbi") << "x";
    }
    std::ofstream(withSample / "SampleBook.qvn") << "book";
    std::ofstream(sample / "SampleBook.qvn") << "book";
    fs::create_directories(empty);
    const std::string download = "File > Download Data downloads it from your data service.";
    const std::string open = "Open a book with File > Open.";
    const std::string openSample = "Open a book with File > Open, such as the sample book";
    // Holds the complete list of lines, so a missing, extra or misplaced line fails the row.
    struct Case {
        const char* name;
        fs::path data;
        fs::path sample;
        std::vector<std::string> lines;
    };
    // In the first row both folders offer a book and the data folder's own must win. The last row
    // names a sample folder that does not exist, which must read like having none.
    const Case cases[] = {
        {"TheDataFoldersOwnSample", withSample, sample,
         {"This book has no charts yet.", openSample, (withSample / "SampleBook.qvn").string()}},
        {"DataWithoutASample", withData, fs::path(), {"This book has no charts yet.", open}},
        {"NoDataTheProgramsSample", empty, sample,
         {"This book has no charts yet.", "Your data folder has no market data yet:", download, openSample,
          (sample / "SampleBook.qvn").string()}},
        {"NoDataNoSample", empty, temp / "nowhere",
         {"This book has no charts yet.", "Your data folder has no market data yet:", download, open}},
    };
    for (const Case& c : cases) {
        // The flag comes from the real folder test, so the two download lines appear just for the
        // folder without a database.
        const std::vector<std::string> lines = NoChartLines(c.data, c.sample, DataFolderHasNoData(c.data));
        EXPECT_EQ(lines, c.lines) << c.name;
    }
    const std::wstring ask = NoDataServiceText(empty, sample);
    EXPECT_NE(ask.find(L"come with your subscription"), std::wstring::npos);
    EXPECT_NE(ask.find(platform::Utf8ToWide((sample / "SampleBook.qvn").string())), std::wstring::npos);
    // With no book to name, the word "sample" must not occur anywhere in the text.
    EXPECT_EQ(NoDataServiceText(empty, fs::path()).find(L"sample"), std::wstring::npos);
}

}  // namespace
}  // namespace orva::app
