/*
 * Sorts a target string into a web address, a local file or a refusal, and words the message for a
 * target that was not opened. ClassifyUrlTarget tries the web schemes first and treats whatever is
 * left as a path, with LocalPathOf taking off the file scheme. NotOpenedText classifies the target
 * again, so its wording follows the file system at the moment of the call.
 */
#include "chartview/UrlTarget.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace orva::chartview {

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    // This form of std::equal reads as many characters of text as prefix has, so the length check
    // above must come first.
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool HasControlOrSpace(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || u == ' ';
    });
}

}  // namespace

std::string LocalPathOf(const std::string& target) {
    return StartsWithNoCase(target, "file://") ? target.substr(7) : target;
}

UrlTargetKind ClassifyUrlTarget(const std::string& target) {
    if (target.empty()) return UrlTargetKind::Refused;
    for (const char* scheme : {"http://", "https://"}) {
        if (StartsWithNoCase(target, scheme)) {
            const std::string rest = target.substr(std::string(scheme).size());
            if (rest.empty() || HasControlOrSpace(target)) return UrlTargetKind::Refused;
            return UrlTargetKind::WebAddress;
        }
    }
    const std::string path = LocalPathOf(target);
    // A std::string can hold a NUL, but system calls end a path there and would look at a
    // different, shorter name.
    if (path.empty() || path.find('\0') != std::string::npos) {
        return UrlTargetKind::Refused;
    }
    const std::filesystem::path p(path);
    std::error_code error;
    // With the error_code overload a missing or unreadable path yields false instead of throwing.
    if (!p.is_absolute() || !std::filesystem::is_regular_file(p, error)) return UrlTargetKind::Refused;
    return UrlTargetKind::LocalFile;
}

std::wstring NotOpenedText(const std::string& target) {
    const std::wstring shown = platform::Utf8ToWide(target);
    switch (ClassifyUrlTarget(target)) {
        case UrlTargetKind::WebAddress:
            return L"The web page could not be opened: no web browser could be started.\n\nThe page's address is\n" +
                   shown + L"\n\nOpen it in a web browser.";
        case UrlTargetKind::LocalFile:
            return L"The page could not be shown: no web browser could be started for it.\n\nThe page is the file\n" +
                   platform::Utf8ToWide(LocalPathOf(target)) + L"\n\nOpen it in a web browser.";
        case UrlTargetKind::Refused: break;
    }
    const std::string path = LocalPathOf(target);
    if (!path.empty() && path.front() == '/')
        return L"The page could not be shown: the file\n" + platform::Utf8ToWide(path) +
               L"\nis not there. The program's manual is installed with the program, in share/quorvane/manual.";
    return L"The address \"" + shown + L"\" is not opened: only web pages (http, https) and files on this computer are.";
}

}  // namespace orva::chartview
