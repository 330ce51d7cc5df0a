/*
 * Keeps a list of the picture files in one folder and connects it with the stamp the user is
 * working on. Reload fills the list and clears the selection, LoadControls then selects the
 * stamp's picture, and Click sends a chosen entry to the stamp. The selection is an index into the
 * list, so whatever refills the list has to set it again; Fill does both. Actions on a stamp ask
 * Target first and do nothing without one, and those that change a picture set its path, load it
 * and then ask for a redraw.
 */
#include "prefs/FlagPage.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <span>
#include <string>
#include <system_error>

#include "chart/OrvaChart.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "prefs/PageServices.h"
#include "prefs/ToolPageFrame.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolStamp.h"

namespace orva::prefs {

namespace fs = std::filesystem;

namespace {

constexpr int kFlagPageTypes[] = {orva::tools::tooltype::kStamp};
// Searched as one string with a four-character tail, so a longer ending matches without its dot:
// "b.Jpeg" is found as "JPEG". The endings here and in the families below have to stay the same
// set, or the chooser would offer files that the list leaves out.
constexpr std::string_view kFlagPictureEndings = ".BMP.RLE.DIB.GIF.JPG.JPEG.WMF.EMF.PNG";

/// The families of picture files the import chooser offers, with their endings.
struct FlagPictureFamily {
    std::string_view caption;
    std::initializer_list<std::string_view> endings;
};
const FlagPictureFamily kFlagPictureFamilies[] = {
    {"Bitmap Files (*.BMP;*.RLE;*.DIB)", {"BMP", "RLE", "DIB"}},
    {"Graphics Interchange Format (*.GIF)", {"GIF"}},
    {"Joint Picture Experts Group (*.JPG;*.JPEG)", {"JPG", "JPEG"}},
    {"Windows Metafile (*.WMF;*.EMF)", {"WMF", "EMF"}},
    {"PNG Pictures (*.PNG)", {"PNG"}},
};

/// "*.BMP;*.RLE;...;*.bmp;*.rle;..." for the endings of the families.
std::string FlagPicturePatterns(std::span<const FlagPictureFamily> families) {
    // Collected side by side and joined at the end, upper case first: the GIF family alone gives
    // "*.GIF;*.gif".
    std::string upper, lower;
    for (const FlagPictureFamily& family : families)
        for (std::string_view ending : family.endings) {
            for (std::string* out : {&upper, &lower}) {
                if (!out->empty()) *out += ';';
                *out += "*.";
            }
            upper += ending;
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which a plain char can hold.
            for (char c : ending) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    return upper + ";" + lower;
}

}  // namespace

std::string FlagPage::ImportFilter() {
    // The filter is a chain of caption and pattern pairs separated by bars, so each caption must
    // be followed by exactly one pattern list.
    std::string filter = "All Graphics Formats |" + FlagPicturePatterns(kFlagPictureFamilies);
    for (const FlagPictureFamily& family : kFlagPictureFamilies)
        filter += "|" + std::string(family.caption) + "|" + FlagPicturePatterns({&family, 1});
    return filter + "|All Files (*.*)|*";
}

bool FlagPage::IsPictureName(std::string_view name) {
    // Shorter names have no four-character tail, and the subtraction below would wrap around.
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return kFlagPictureEndings.find(tail) != std::string_view::npos;
}

std::vector<fs::path> FlagPage::PictureFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code error;
    // A missing folder sets the error at construction and the loop never starts. An entry whose
    // type cannot be read is skipped; the increment then sets the error anew, so only a failure to
    // advance ends the scan.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        if (IsPictureName(it->path().filename().string())) out.push_back(it->path());
    }
    // Directory order is unspecified. Sorting gives entries a stable index from one fill to the
    // next as long as the folder does not change.
    std::sort(out.begin(), out.end());
    return out;
}

fs::path FlagPage::Import(const fs::path& source, const fs::path& folder) {
    // Only the file's own name goes into the folder: no folder part of it can lead elsewhere.
    const fs::path name = source.filename();
    if (name.empty() || name == "." || name == ".." || folder.empty()) return {};
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path target = folder / name;
    // A picture picked from the flags folder itself counts as imported; copying a file onto itself
    // would fail.
    if (fs::equivalent(source, target, error)) return target;
    // The comparison can leave an error when the target does not exist yet, which is the normal
    // case for a new picture.
    error.clear();
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    return error ? fs::path() : target;
}

// Yields null for any target that is not an actual tool, and for a tool that is no stamp, so
// callers have to check the result.
orva::tools::ToolStamp* FlagPage::Target() const {
    const ToolTarget t = FindToolTarget(services_.TargetChart(), kFlagPageTypes, services_.DrawingState(), false);
    return t.kind == ToolTarget::Kind::Tool ? dynamic_cast<orva::tools::ToolStamp*>(t.tool) : nullptr;
}

bool FlagPage::IsFileInFolder(const fs::path& file, const fs::path& folder) {
    if (file.empty() || folder.empty()) return false;
    const fs::path name = file.filename();
    if (name.empty() || name == "." || name == "..") return false;
    std::error_code error;
    // The status is taken without following a link, so a link is seen as a link even when its
    // target is gone.
    const fs::file_type type = fs::symlink_status(file, error).type();
    // A link is a file of the folder too: removing it leaves what it points to.
    if (error || (type != fs::file_type::regular && type != fs::file_type::symlink)) return false;
    // Only the folder part is resolved. Resolving the whole path would follow a link in the folder
    // and judge the place it points to.
    const fs::path parent = fs::weakly_canonical(file.parent_path(), error);
    if (error) return false;
    const fs::path base = fs::weakly_canonical(folder, error);
    return !error && parent == base;
}

// The longer side fills the square and the shorter one is scaled and rounded: 64 by 32 in a square
// of 32 gives (32 * 32 + 32) / 64 = 16 rows, placed from 8 to 24. The product is taken in long
// long so large pictures cannot overflow, and at least one pixel remains.
orva::platform::Rect FlagPage::ThumbnailRect(int width, int height, int side) {
    if (width <= 0 || height <= 0 || side <= 0) return {};
    int w = side, h = side;
    if (width >= height)
        h = std::max(1, static_cast<int>((static_cast<long long>(height) * side + width / 2) / width));
    else
        w = std::max(1, static_cast<int>((static_cast<long long>(width) * side + height / 2) / height));
    const int left = (side - w) / 2, top = (side - h) / 2;
    return {left, top, left + w, top + h};
}

void FlagPage::Fill(const fs::path& folder) {
    entries_ = PictureFiles(folder);
    selection_ = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] == flagPath_) selection_ = static_cast<int>(i);
}

void FlagPage::Reload() {
    // With the folder itself as the path, no entry can match it in Fill, which is what leaves
    // nothing selected.
    flagPath_ = orva::tools::ToolStamp::FlagsFolder();
    Fill(flagPath_);
}

bool FlagPage::DeleteEntry(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return false;
    // A copy, because Fill replaces the entries further down.
    const fs::path file = entries_[static_cast<std::size_t>(index)];
    if (orva::platform::ShowMessageBox(kDeleteQuestion, kDeleteCaption,
                                       orva::platform::kMbYesNo | orva::platform::kMbIconWarning) !=
        orva::platform::kIdYes)
        return false;
    // The list only ever holds the flags folder's files; a path that would
    // lead elsewhere (the folder changed under the list) is not touched.
    std::error_code error;
    // The folder test comes first, so remove is not reached when it fails. A file that has already
    // gone makes the result false, and the list is refilled either way.
    const bool deleted =
        IsFileInFolder(file, orva::tools::ToolStamp::FlagsFolder()) && fs::remove(file, error) && !error;
    flagPath_ = file.parent_path();
    Fill(flagPath_);
    return deleted;
}

// Compares whole paths and has to run after Reload, which clears the selection.
void FlagPage::LoadControls() {
    const orva::tools::ToolStamp* stamp = Target();
    if (stamp == nullptr) return;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] == stamp->GetPicturePath()) {
            selection_ = static_cast<int>(i);
            return;
        }
}

void FlagPage::Click(int index) {
    orva::tools::ToolStamp* stamp = Target();
    if (stamp == nullptr) return;
    // An index outside the list clears the selection and leaves the stamp's picture as it is.
    selection_ = index >= 0 && index < static_cast<int>(entries_.size()) ? index : -1;
    flagPath_ = selection_ >= 0 ? entries_[static_cast<std::size_t>(selection_)] : fs::path();
    if (flagPath_.empty()) return;
    stamp->SetPicturePath(flagPath_);
    stamp->LoadPicture();
    services_.Hint(orva::document::hint::kRedraw);
}

bool FlagPage::ImportPicture(const fs::path& source) {
    const bool copied = !Import(source, orva::tools::ToolStamp::FlagsFolder()).empty();
    Reload();
    return copied;
}

void FlagPage::OnQvnDefaults() {
    orva::tools::ToolStamp* stamp = Target();
    if (stamp == nullptr) return;
    // The picture is loaded last because the default flag file only names it.
    stamp->LoadFactoryDefaults();
    stamp->SetDefaultFlagFile();
    stamp->LoadPicture();
    LoadControls();
    services_.Hint(orva::document::hint::kRedraw);
}

void FlagPage::OnMyDefaults() {
    orva::tools::ToolStamp* stamp = Target();
    if (stamp == nullptr) return;
    std::wstring path;
    orva::settings::GetProgValString(orva::settings::setting::TOOL_PATH, path);
    flagPath_ = fs::path(orva::platform::WideToUtf8(path));
    // An empty stored path means that no default was saved, so the stamp keeps its picture.
    if (flagPath_.empty()) return;
    stamp->SetPicturePath(flagPath_);
    stamp->LoadPicture();
    LoadControls();
    services_.Hint(orva::document::hint::kRedraw);
}

void FlagPage::OnSaveAsMyDefault() {
    if (Target() == nullptr) return;
    // Takes the list's selection, not the stamp's path. Saving with nothing selected stores an
    // empty path, which OnMyDefaults treats as no default.
    flagPath_ = selection_ >= 0 ? entries_[static_cast<std::size_t>(selection_)] : fs::path();
    // The whole path is kept, however long.
    orva::settings::SetProgValString(orva::settings::setting::TOOL_PATH,
                                     orva::platform::Utf8ToWide(flagPath_.string()));
}

void FlagPage::OnApplyToAllCharts() {
    orva::tools::ToolStamp* source = Target();
    if (source == nullptr) return;
    for (orva::chart::OrvaChart* chart : services_.BookCharts()) {
        if (chart == nullptr) continue;
        for (const auto& tool : chart->GetTools()) {
            auto* stamp = dynamic_cast<orva::tools::ToolStamp*>(tool.get());
            if (stamp == nullptr || stamp == source) continue;
            // A fresh copy for each stamp, since the receiver's own values are put into it. They
            // have to be read before SetStyle replaces them.
            orva::settings::ToolStyle copy = source->GetStyle();
            const orva::settings::ToolStyle& kept = stamp->GetStyle();
            copy.optional[2] = kept.optional[2];
            copy.optional[3] = kept.optional[3];
            copy.finalWord = kept.finalWord;
            stamp->SetStyle(copy);
            stamp->SetPicturePath(source->GetPicturePath());
            stamp->LoadPicture();
        }
    }
    services_.Hint(orva::document::hint::kRedraw);
}

}  // namespace orva::prefs
