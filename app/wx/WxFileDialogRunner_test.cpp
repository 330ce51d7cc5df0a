// The document manager's requests as wx file dialogs.
#include "app/wx/WxFileDialogRunner.h"

#include <wx/filedlg.h>

#include <gtest/gtest.h>

namespace orva::document {}

namespace orva::app {

// The dialogs serve the book document.
using namespace orva::document;
namespace {

// Checks the translation alone; no dialog is created. Each row gives a request and the style,
// wildcard and index expected from it.
TEST(WxFileDialogStyle, RequestsBecomeDialogStylesAndWildcards) {
    // Shared by several rows. The second entry's pattern must come out as "*", although its
    // description keeps the "(*.*)".
    const std::vector<FileFilterEntry> bookAndAll = {
        {L"Quorvane Commodities & Futures Files (*.qvn)", L"*.qvn"}, {kAllFilesDescription, kAllFilesPattern}};
    struct Case {
        const char* name;
        FileDialogRequest request;
        long style;
        const char* wildcard;
        int index;
    };
    // The rows cover both directions of the dialog, with and without their checks, and the index
    // rule at its edges: 1 gives 0, 2 of two entries gives 1, and both 0 and 9 fall back to 0.
    // kOfnHideReadOnly is set in two rows and must leave no trace in the style.
    const Case cases[] = {
        {"open a book", {true, L"Open", kOfnHideReadOnly | kOfnFileMustExist, "/books", bookAndAll, 1, L"qvn", ""},
         wxFD_OPEN | wxFD_FILE_MUST_EXIST, "Quorvane Commodities & Futures Files (*.qvn)|*.qvn|All Files (*.*)|*", 0},
        {"save a book", {false, L"Save As", kOfnHideReadOnly | kOfnOverwritePrompt, "", bookAndAll, 1, L"qvn", ""},
         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "Quorvane Commodities & Futures Files (*.qvn)|*.qvn|All Files (*.*)|*", 0},
        {"only every file, no default", {true, L"Open", 0, "", {{kAllFilesDescription, kAllFilesPattern}}, 0, L"", ""},
         wxFD_OPEN, "All Files (*.*)|*", 0},
        {"second entry the default", {false, L"Save As", 0, "", {{L"A (*.a)", L"*.a"}, {L"B (*.b)", L"*.b"}}, 2, L"b", ""},
         wxFD_SAVE, "A (*.a)|*.a|B (*.b)|*.b", 1},
        {"an index past the entries", {false, L"Save As", 0, "", bookAndAll, 9, L"", ""}, wxFD_SAVE,
         "Quorvane Commodities & Futures Files (*.qvn)|*.qvn|All Files (*.*)|*", 0},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.name);
        const WxFileDialogStyle s = WxFileDialogStyleFor(c.request);
        EXPECT_EQ(s.style, c.style);
        EXPECT_EQ(s.wildcard, wxString(c.wildcard));
        EXPECT_EQ(s.filterIndex, c.index);
        EXPECT_EQ(s.title.ToStdWstring(), c.request.title);
        // Comparing with initialFolder holds because every row leaves the proposed name empty. A
        // row with a folder in its name would need its own expected directory.
        EXPECT_EQ(s.directory.utf8_string(), c.request.initialFolder.string());
    }
}

TEST(WxFileDialogStyle, AProposedNameFillsTheNameFieldAndItsFolderIsWhereTheDialogOpens) {
    struct Case {
        const char* name;
        const char* folder;
        const char* proposed;
        const char* directory;
        const char* file;
    };
    // The folder "/last" is given in three rows, but only the first proposes a name with a folder
    // of its own, so only there does "/data" replace it. The last row checks that empty input
    // stays empty.
    const Case cases[] = {
        {"the book's path", "/last", "/data/SampleBook.qvn", "/data", "SampleBook.qvn"},
        {"a name without folder", "/last", "Grains", "/last", "Grains"},
        {"no name", "/last", "", "/last", ""},
        {"nothing at all", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogRequest request;
        request.open = false;
        request.initialFolder = c.folder;
        request.initialName = c.proposed;
        const WxFileDialogStyle s = WxFileDialogStyleFor(request);
        EXPECT_EQ(s.directory.utf8_string(), c.directory);
        EXPECT_EQ(s.file.utf8_string(), c.file);
    }
}

}  // namespace
}  // namespace orva::app
