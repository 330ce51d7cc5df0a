#pragma once
// The program's version: the About box, the problem report page and the
// update check name it.
namespace orva::app {

inline constexpr const char* kProgramVersion = "5.0.0.1";

}  // namespace orva::app
