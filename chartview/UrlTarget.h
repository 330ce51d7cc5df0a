#pragma once
// Which targets the program hands to the user's browser or file opener:
// web addresses (http and https) and existing local files, nothing else (no
// other schemes, no command text). The window opens them with an argument
// vector, never through a shell.
#include <string>

namespace orva::chartview {

enum class UrlTargetKind { Refused, WebAddress, LocalFile };

/// The kind of a target: an "http://" or "https://" address (any letter
/// case; no spaces or control characters), a "file://" address or an
/// absolute path naming an existing regular file; anything else is refused.
UrlTargetKind ClassifyUrlTarget(const std::string& target);

/// The local path of a LocalFile target ("file://" removed).
std::string LocalPathOf(const std::string& target);

/// What the user is told when `target` could not be opened: which page, why,
/// and where it is, so that it can be opened by hand.
std::wstring NotOpenedText(const std::string& target);

}  // namespace orva::chartview
