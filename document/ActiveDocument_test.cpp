// The active document is reached only on the thread that installed it and
// only while the main window exists.
#include "document/ActiveDocument.h"

#include <gtest/gtest.h>

#include <thread>

#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "platform/UiHost.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/FakeUiHost.h"

namespace orva::document {
namespace {

TEST(ActiveDocument, OnlyWhileTheMainWindowExistsAndOnlyOnItsThread) {
    test::FakeChartFactory factory;
    COrvaDoc doc(factory);
    orva::test::FakeUiHost host;
    orva::test::ScopedGlobal installedHost(&orva::platform::SetUiHost, &host);
    // Declared after doc and host, so both guards are destroyed first, while the objects they were
    // used with still exist.
    orva::test::ScopedGlobal installedDoc(&SetActiveChartDoc, nullptr);

    struct Step {
        const char* name;
        bool mainWindow;
        COrvaDoc* installed;
        COrvaDoc* expected;
    };
    // Window and document vary independently; the last row keeps the document installed, so only
    // the missing window can explain its null.
    const Step steps[] = {
        {"before the main frame and its document", false, nullptr, nullptr},
        {"document before the main window exists", false, &doc, nullptr},
        {"main window with its document", true, &doc, &doc},
        {"main window without a document", true, nullptr, nullptr},
        {"after the main window is gone", false, &doc, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        host.mainWindow = s.mainWindow;
        SetActiveChartDoc(s.installed);
        EXPECT_EQ(GetActiveChartDoc(), s.expected);
    }

    // The last step left the window off. Turning it on again makes the calling thread the only
    // difference between the two reads below.
    host.mainWindow = true;
    SetActiveChartDoc(&doc);
    // Starts non-null, so the null expected below can only have been written by the worker.
    COrvaDoc* seenByWorker = &doc;
    std::thread worker([&] { seenByWorker = GetActiveChartDoc(); });
    // The join has to come before the read of seenByWorker, which the worker writes without a
    // lock.
    worker.join();
    EXPECT_EQ(seenByWorker, nullptr);
    EXPECT_EQ(GetActiveChartDoc(), &doc);
}

}  // namespace
}  // namespace orva::document
