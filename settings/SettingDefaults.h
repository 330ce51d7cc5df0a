#pragma once
// Factory defaults of the numbered settings: what a setting reads as while the
// user has never saved it, and what the "defaults" buttons restore.
#include <string>
#include <vector>

namespace orva::settings {

/// Copies the factory default of `id` into `buffer` (`size` bytes of room):
/// the first `size` bytes of the default, zeros behind a shorter default. A
/// text default is copied with its zero, cut to size - 1 bytes of text;
/// "USERS_ANSWERS" sets all `size` bytes to 1; "TOOL_PATH" and the "MARKER_"
/// texts write nothing. An id without a default is logged ("unhandled") and
/// the buffer is left alone. Always returns 0.
int GetProgDefault(int id, void* buffer, int size);

/// Whether `id` has a factory default (possibly one that writes nothing).
bool HasProgDefault(int id);

/// Width in bytes of the default of `id` (the stored width of its kind); -1
/// for text defaults and ids without one.
int ProgDefaultWidth(int id);

/// Faults found while building the table (names that are not in the settings
/// table, values whose width does not fit the setting's kind); empty when sound.
const std::vector<std::string>& DefaultTableProblems();

}  // namespace orva::settings
