/*
 * Holds one process-wide document pointer and the id of the thread that last set it, and hands the
 * pointer out only past a thread check and a main window check.
 */
#include "document/ActiveDocument.h"

#include <atomic>
#include <thread>

#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/UiHost.h"

namespace orva::document {

namespace {

std::atomic<COrvaDoc*> gActiveDoc{nullptr};
// The default id equals no running thread, so every read before the first install gives null.
std::atomic<std::thread::id> gOwnerThread{};

}  // namespace

COrvaDoc* GetActiveChartDoc() {
    if (std::this_thread::get_id() != gOwnerThread.load()) return nullptr;
    if (!orva::platform::HasMainWindow()) return nullptr;
    return gActiveDoc.load();
}

COrvaDoc* SetActiveChartDoc(COrvaDoc* doc) {
    gOwnerThread.store(std::this_thread::get_id());
    return gActiveDoc.exchange(doc);
}

orva::chart::OrvaChart* ActiveChartObject() {
    COrvaDoc* doc = GetActiveChartDoc();
    return doc ? ChartObjectOf(doc->GetCurrentChart()) : nullptr;
}

}  // namespace orva::document
