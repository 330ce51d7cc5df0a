#pragma once
// The one way in which windows, dialogs and the main frame reach the book
// document. The program has one document at a time; the main frame installs
// it when the frame is built and removes it when the frame goes. The document
// belongs to the main thread: other threads, and every caller before the main
// window exists or after it is gone, get null.
namespace orva::chart {
class OrvaChart;
}

namespace orva::document {

class COrvaDoc;

/// The active book document, or null (no main window, no document, or a
/// thread other than the one that installed it). Every caller handles null.
COrvaDoc* GetActiveChartDoc();

/// The chart object of the active document's current chart, or null.
orva::chart::OrvaChart* ActiveChartObject();

/// Installs the active document (null: none) for the calling thread, which
/// must be the main thread; returns the previous one.
COrvaDoc* SetActiveChartDoc(COrvaDoc* doc);

}  // namespace orva::document
