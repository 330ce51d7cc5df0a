# Fails when a source file includes a header of a folder that comes later in
# the folder order (a lower layer reaching up into a higher one).
#
#   cmake -DROOT=<source dir> -DLAYERS="platform;settings;..." [-DSTAMP=<file>] -P CheckLayers.cmake
#
# Every *.h, *.cpp and *.inc file under a listed folder (testdata folders
# aside) is read for quoted includes whose first path part names a listed
# folder. A folder may include itself and the folders before it. Includes of
# folders outside the list (testsupport/, the system's headers) are not checked.
if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayers: ROOT and LAYERS are required")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(upward "")
set(checked 0)
set(rank 0)
foreach(dir IN LISTS LAYERS)
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.inc")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${ROOT}" "${file}")
    if(shown MATCHES "(^|/)testdata/")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z_]+)/.*$" "\\1" target "${line}")
      list(FIND LAYERS "${target}" targetRank)
      if(targetRank GREATER rank)
        string(STRIP "${line}" line)
        string(APPEND upward "  ${shown}: ${line} (${target}/ comes after ${dir}/)\n")
      endif()
    endforeach()
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()
if(upward)
  string(REPLACE ";" " " order "${LAYERS}")
  message(FATAL_ERROR "Includes that go up the folder order (${order}):\n${upward}"
                      "A folder may include only itself and the folders before it.")
endif()
message(STATUS "Folder order kept by ${checked} files")
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
