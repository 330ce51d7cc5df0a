#pragma once
// Opens a web address in the user's browser or a local file with its
// program: only http and https addresses and existing local files, handed
// over as one argument (never through a shell). Returns whether it was started.
#include <string>

namespace orva::chartview {

bool OpenUrl(const std::string& target);

}  // namespace orva::chartview
