/*
 * Joins the chosen rows into one text by walking the index list, so an index given twice repeats
 * its row and a row without cells still adds an empty line.
 */
#include "panel/RowsText.h"

namespace orva::panel {

std::wstring RowsAsText(const std::vector<TextRow>& rows, const std::vector<long>& indices) {
    std::wstring text;
    for (long i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= rows.size()) continue;
        const TextRow& row = rows[static_cast<std::size_t>(i)];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) text += L'\t';
            text += row[c];
        }
        text += L"\r\n";
    }
    return text;
}

}  // namespace orva::panel
