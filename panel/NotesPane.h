#pragma once
// The Notes page: free notes about the current chart, kept by the chart
// itself and saved with the book. The page keeps no copy: it shows the
// current chart's notes and writes every change straight back.
#include <string>

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

/// The text the page shows for the book: its current chart's notes; empty
/// without a book or a current chart (or when the chart has no notes of its own).
std::wstring NotesOf(const document::COrvaDoc* book);

/// The user changed the text: it becomes the current chart's notes,
/// unaltered. False (nothing stored) without a book or a current chart.
/// A change marks the book modified, so closing asks before the notes are lost.
bool StoreNotes(document::COrvaDoc* book, const std::wstring& text);

}  // namespace orva::panel
