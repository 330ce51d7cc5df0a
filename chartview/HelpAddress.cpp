/*
 * Builds the address a help page opens at. HelpPageAddress asks StoredHelpSite for a base address
 * on every call and appends the page path to it; when that comes back empty, it joins
 * ManualFolderOf and ManualFileOf into a file address instead.
 */
#include "chartview/HelpAddress.h"

#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/HttpClient.h"

namespace orva::chartview {

std::string StoredHelpSite() {
    platform::RegValue value;
    if (platform::GetRegistry().GetValue(platform::RegRoot::CurrentUser, kHelpKey, kHelpSiteValue, value) != 0 ||
        value.type != platform::RegType::Text)
        return {};
    std::string text = value.data;
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (text.empty() || !platform::IsAllowedServiceAddress(text)) return {};
    if (text.back() != '/') text += '/';
    return text;
}

std::filesystem::path ManualFolderOf(const std::filesystem::path& executable) {
    if (executable.empty() || !executable.has_parent_path()) return {};
    return executable.parent_path().parent_path() / "share" / "quorvane" / "manual";
}

std::string ManualFileOf(std::string_view path) {
    // The dot is not accepted, so a path such as "../x" cannot climb out of the manual folder.
    const bool plain = !path.empty() && path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                               "0123456789/-_") == std::string_view::npos;
    if (!plain || path == kManualFirstPage) return "index.html";
    std::string file(path);
    for (char& c : file)
        if (c == '/') c = '-';
    return file + ".html";
}

std::string HelpPageAddress(std::string_view path) {
    const std::string page(path.empty() ? std::string_view(kManualFirstPage) : path);
    if (const std::string site = StoredHelpSite(); !site.empty()) return site + page;
    return "file://" + (ManualFolderOf(platform::ExecutablePath()) / ManualFileOf(page)).string();
}

}  // namespace orva::chartview
