# Helpers that let each folder add its sources and tests without listing them.
#
# orva_core_module(<name>)  adds every *.cpp of the calling folder except
#   *_test.cpp and *_fuzz.cpp to the core library, and builds the folder's
#   *_test.cpp files into one test program <name>_tests run by CTest.
# orva_tests(<name> <libs...>) builds the folder's tests against other libraries.
# orva_ui_module(<name>)  adds the calling folder's sources (as above) to the
#   user-interface library orva_ui (wxWidgets), and builds its *_test.cpp files
#   into <name>_tests, which CTest runs on a virtual display (xvfb-run).
# orva_fuzz_targets(<libs...>) builds each *_fuzz.cpp of the calling folder
#   into a libFuzzer program of the same name (ORVA_FUZZ builds only; the
#   core module does it with orva_core), and has CTest run it on its seed
#   corpus testdata/fuzz/<name>/ (scripts/fuzz runs them long, by hand).

# The standard headers nearly every unit of the core includes, compiled once
# per library (ORVA_PCH).
set(ORVA_STD_HEADERS <algorithm> <array> <cstdint> <cstring> <filesystem> <functional> <map> <memory>
    <optional> <set> <sstream> <string> <string_view> <utility> <vector>)

function(orva_precompile_std target)
  if(ORVA_PCH)
    target_precompile_headers(${target} PRIVATE ${ORVA_STD_HEADERS})
  endif()
endfunction()

# With ORVA_UNITY_BATCH the target's sources are compiled together in batches
# of that size (the test build: most of a unit's compile time goes to the
# templates and inline functions every unit instantiates again). Names at
# namespace scope, also in anonymous namespaces, must therefore differ between
# the sources of one library.
function(orva_unity target)
  if(ORVA_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVA_UNITY_BATCH})
  endif()
endfunction()

function(orva_collect_sources out)
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(result)
  foreach(f ${all})
    if(NOT f MATCHES "_(test|fuzz)\\.cpp$")
      list(APPEND result ${f})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A test program: its sources share one precompiled GoogleTest and standard
# header set, and take the extra options of ORVA_TEST_COMPILE_OPTIONS. The
# header set is compiled once per kind of test program (core or wx): the first
# program of a kind compiles it, the others reuse it. With ORVA_TEST_UNITY_BATCH
# the sources are compiled together in batches of that size: the templates and
# inline functions they share are instantiated and instrumented once per batch
# instead of once per file, which is most of a test file's compile time. Names
# at namespace scope in a folder's test files must therefore differ.
function(orva_test_build_options target kind)
  if(ORVA_PCH)
    get_property(owner GLOBAL PROPERTY ORVA_TEST_PCH_OWNER_${kind})
    if(owner)
      target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
      target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${ORVA_STD_HEADERS} ${ARGN})
      set_property(GLOBAL PROPERTY ORVA_TEST_PCH_OWNER_${kind} ${target})
    endif()
  endif()
  if(ORVA_TEST_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVA_TEST_UNITY_BATCH})
  endif()
  if(ORVA_TEST_COMPILE_OPTIONS)
    separate_arguments(options NATIVE_COMMAND "${ORVA_TEST_COMPILE_OPTIONS}")
    target_compile_options(${target} PRIVATE ${options})
  endif()
endfunction()

function(orva_tests name)
  if(NOT ORVA_BUILD_TESTS)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  orva_test_build_options(${name}_tests core)
  target_link_libraries(${name}_tests PRIVATE ${ARGN} orva_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ORVA_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  orva_test_python(${name})
endfunction()

function(orva_core_module name)
  orva_collect_sources(srcs)
  if(srcs)
    target_sources(orva_core PRIVATE ${srcs})
  endif()
  orva_tests(${name} orva_core)
  orva_fuzz_targets(orva_core)
endfunction()

# Tests of the user interface: a wx application is started before the tests
# (testsupport/WxTestMain.cpp); CTest runs them on a private virtual display
# through xvfb-run when it is installed (without GLX: nothing draws with
# OpenGL, and the toolkit would load the software OpenGL driver), with their
# sanitizer reports symbolized only when there is one
# (testsupport/with_sanitizer_reports.sh). Without any display the program
# reports the tests as skipped (exit code 77).
function(orva_ui_tests name)
  if(NOT ORVA_BUILD_TESTS)
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  orva_test_build_options(${name}_tests wx <wx/wx.h>)
  target_link_libraries(${name}_tests PRIVATE orva_ui orva_ui_testmain orva_testsupport GTest::gtest GTest::gmock)
  if(ORVA_XVFB_RUN)
    add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/testsupport/with_sanitizer_reports.sh
             ${ORVA_XVFB_RUN} -a -s "-screen 0 1280x1024x24 -extension GLX"
             $<TARGET_FILE:${name}_tests> --gtest_brief=1)
  else()
    add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
  endif()
  # Two processors: the tests and their X server (see orva_program_test).
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 PROCESSORS 2
    ENVIRONMENT "ORVA_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/testsupport/lsan-ui.supp")
  orva_test_python(${name})
endfunction()

function(orva_ui_module name)
  orva_collect_sources(srcs)
  if(srcs)
    target_sources(orva_ui PRIVATE ${srcs})
  endif()
  orva_ui_tests(${name})
endfunction()

# The fuzz targets share one precompiled standard header set of their own
# (libFuzzer's instrumentation keeps them from using the core library's): the
# first target compiles it, the others reuse it.
function(orva_fuzz_precompile_std target)
  if(NOT ORVA_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY ORVA_FUZZ_PCH_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${ORVA_STD_HEADERS})
    set_property(GLOBAL PROPERTY ORVA_FUZZ_PCH_OWNER ${target})
  endif()
endfunction()

# Fuzz targets: <folder>/<Name>_fuzz.cpp becomes the program <Name>_fuzz.
# CTest runs each on every one of its seeds, so a target that stops building
# or fails on a seed fails the suite; the seeds themselves are never changed. Targets find the generated sample data
# through ORVA_SAMPLE_DATA_DIR.
function(orva_fuzz_targets)
  if(NOT ORVA_FUZZ)
    return()
  endif()
  file(GLOB targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(source ${targets})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    # The toolkit's targets compile with the toolkit's definitions, which the
    # shared header set was not made with.
    if(NOT orva_ui IN_LIST ARGN)
      orva_fuzz_precompile_std(${name})
    endif()
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARGN})
    if(ORVA_FUZZ_DECODERS)
      # The picture decoders the toolkit calls (libpng, libjpeg), built from
      # their sources with the coverage instrumentation (scripts/fuzz): linked
      # whole into the program and exported, so the toolkit's calls reach
      # these copies in place of the uninstrumented shared libraries.
      target_link_options(${name} PRIVATE -Wl,--export-dynamic)
      target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${ORVA_FUZZ_DECODERS}/lib/libpng16.a
                            ${ORVA_FUZZ_DECODERS}/lib/libjpeg.a -Wl,--no-whole-archive z)
    endif()
    target_compile_definitions(${name} PRIVATE ORVA_SAMPLE_DATA_DIR="${ORVA_SAMPLE_DATA_DIR}"
                                               ORVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_dependencies(fuzz ${name})
    set_property(GLOBAL APPEND PROPERTY ORVA_FUZZ_TARGET_NAMES ${name})
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/testdata/fuzz/${name})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    if(ORVA_BUILD_TESTS)
      add_test(NAME ${name}
               COMMAND ${CMAKE_COMMAND} -E env ORVA_SAMPLE_DATA_DIR=${ORVA_SAMPLE_DATA_DIR}
                       bash ${CMAKE_SOURCE_DIR}/scripts/fuzz --brief $<TARGET_FILE:${name}> ${seeds} ${work})
      set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 120
        ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
  endforeach()
endfunction()
