# Fails when program code names a command or a tool type by its bare number
# where a name exists: a menu id asked of a literal command number
# (`MenuIdOf(32858)`), or a list of tool types written as digits
# (`In(type, {1, 17})`). The command ids live in app/FrameCommands.h
# (frame_cmd), the tool types in tools/Tool.h (tooltype). Tests may pin the
# numbers themselves and are not read.
#
#   cmake -DROOT=<source dir> -DLAYERS="platform;settings;..." -P CheckNamedIds.cmake
if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "CheckNamedIds: ROOT and LAYERS are required")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(found "")
set(checked 0)
foreach(dir IN LISTS LAYERS)
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.inc")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${ROOT}" "${file}")
    if(shown MATCHES "(^|/)testdata/" OR shown MATCHES "_test\\.cpp$")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${file}" lines REGEX "MenuIdOf\\([0-9]|In\\(type, \\{([^}]*[^A-Za-z0-9_])?[0-9]")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      string(APPEND found "  ${shown}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Command ids or tool types written as bare numbers:\n${found}"
                      "Use the names of frame_cmd (app/FrameCommands.h) and tooltype (tools/Tool.h).")
endif()
message(STATUS "No bare command id or tool type list in ${checked} files")
