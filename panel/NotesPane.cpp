/*
 * Reads and writes the NOTES string of a book's current chart, looking the chart up afresh on each
 * call so that the text belongs to whichever chart is current at that moment.
 */
#include "panel/NotesPane.h"

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"

namespace orva::panel {

std::wstring NotesOf(const document::COrvaDoc* book) {
    if (!book) return {};
    const chart::OrvaChart* chart = document::ChartObjectOf(book->GetCurrentChart());
    return chart ? chart->NOTES : std::wstring();
}

bool StoreNotes(document::COrvaDoc* book, const std::wstring& text) {
    if (!book) return false;
    chart::OrvaChart* chart = document::ChartObjectOf(book->GetCurrentChart());
    if (!chart) return false;
    // Storing the same text succeeds without marking the book modified.
    if (chart->NOTES == text) return true;
    chart->NOTES = text;
    // Typed notes are book content like any other: closing asks about them.
    book->SetModifiedFlag(true);
    return true;
}

}  // namespace orva::panel
