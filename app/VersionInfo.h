#pragma once
// The program's version: the About box, the problem report page and the
// update check name it.
namespace orva::app {

#define ORVA_PROGRAM_VERSION "5.0.0.1"
inline constexpr const char* kProgramVersion = ORVA_PROGRAM_VERSION;

}  // namespace orva::app
