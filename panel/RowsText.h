#pragma once
// The text that a list's Copy command places on the clipboard: the chosen
// rows in list order, each row's cells joined by tab characters and ended by
// a carriage return and a line feed.
#include <string>
#include <vector>

namespace orva::panel {

using TextRow = std::vector<std::wstring>;

/// The rows whose indices are given (in the order given; indices out of
/// range are passed over); empty when none is given.
std::wstring RowsAsText(const std::vector<TextRow>& rows, const std::vector<long>& indices);

}  // namespace orva::panel
