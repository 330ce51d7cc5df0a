#pragma once
// What the program's lists and grids share: Ctrl+A selects every row, Ctrl+C
// copies the selected rows, and the copy goes to the clipboard as plain text.
#include <functional>
#include <string>

class wxKeyEvent;

namespace orva::panel {

/// Places the text on the clipboard; false (the clipboard unchanged) for an
/// empty text or when the clipboard cannot be opened.
bool PutTextOnClipboard(const std::wstring& text);

/// Runs `selectAll` on Ctrl+A and `copy` on Ctrl+C and returns true; any
/// other key is left to the control (false).
bool HandleSelectCopyKeys(const wxKeyEvent& event, const std::function<void()>& selectAll,
                          const std::function<void()>& copy);

}  // namespace orva::panel
