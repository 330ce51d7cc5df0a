#pragma once
// The window that shows a long search's progress (the candle-pattern page's
// Q-Calc) with a Cancel button; while it is up the program's other windows
// take no input, so the book and its chart stay as the search found them.
#include <cstdint>

namespace orva::prefs {

/// Shows `done` of `total` (opening the window at the first call); -1 closes
/// it. False once the user has pressed Cancel.
bool ShowSearchProgress(std::int64_t done, std::int64_t total);

}  // namespace orva::prefs
