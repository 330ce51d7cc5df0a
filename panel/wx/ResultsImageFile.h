#pragma once
// Saving a picture of the Autopilot results: the format follows the file's
// extension (PNG, JPEG, BMP, TIFF, TGA); the file is written whole or not at
// all, and what went wrong is said.
#include <filesystem>
#include <string>

class wxImage;

namespace orva::panel {

/// The save dialog's filter of the results picture.
extern const char* const kResultsImageFilter;

/// Writes `image` to `file` in the format of its extension (compared without
/// regard to case). False with the reason in `error` for an extension of no
/// format this program writes (PSD among them) or a failed write.
bool SaveResultsImage(const wxImage& image, const std::filesystem::path& file, std::wstring* error);

}  // namespace orva::panel
