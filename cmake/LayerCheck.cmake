# The build checks the folder order: a file that includes a header of a later
# folder in ORVA_LAYERS fails the build (cmake/CheckLayers.cmake). The check
# runs again whenever a source file changes, before the core library builds.
file(GLOB_RECURSE orva_layer_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/*.h ${CMAKE_SOURCE_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/*.inc)
list(FILTER orva_layer_sources EXCLUDE REGEX "/build[^/]*/|/testdata/")
set(orva_layer_stamp ${CMAKE_BINARY_DIR}/layer-order.ok)
add_custom_command(
  OUTPUT ${orva_layer_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} "-DLAYERS=${ORVA_LAYERS}" -DSTAMP=${orva_layer_stamp}
          -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  DEPENDS ${orva_layer_sources} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking the folder order of the includes"
  VERBATIM)
add_custom_target(orva_layer_check ALL DEPENDS ${orva_layer_stamp})
add_dependencies(orva_core orva_layer_check)

if(ORVA_BUILD_TESTS)
  # The check itself: a tree whose lower folder includes a higher one fails,
  # naming the file and the include; a tree that includes only downward passes.
  add_test(NAME layer_check_rejects_upward_include
           COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/cmake/testdata/layers/wrong "-DLAYERS=platform;chart"
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  set_tests_properties(layer_check_rejects_upward_include PROPERTIES
    PASS_REGULAR_EXPRESSION "platform/Low.h: #include \"chart/High.h\" \\(chart/ comes after platform/\\)"
    FAIL_REGULAR_EXPRESSION "chart/High.h: #include")
  add_test(NAME layer_check_rejects_upward_include_exit_code
           COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/cmake/testdata/layers/wrong "-DLAYERS=platform;chart"
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  set_tests_properties(layer_check_rejects_upward_include_exit_code PROPERTIES WILL_FAIL TRUE)
  add_test(NAME layer_check_accepts_downward_include
           COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/cmake/testdata/layers/right "-DLAYERS=platform;chart"
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
endif()

if(ORVA_BUILD_TESTS)
  # Command ids and tool types go by their names in the program's code; the
  # check passes on the tree and catches bare numbers in a tree that has them.
  add_test(NAME named_ids_check
           COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} "-DLAYERS=${ORVA_LAYERS}"
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckNamedIds.cmake)
  add_test(NAME named_ids_check_rejects_bare_numbers
           COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/cmake/testdata/namedids/bare -DLAYERS=app
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckNamedIds.cmake)
  set_tests_properties(named_ids_check_rejects_bare_numbers PROPERTIES
    PASS_REGULAR_EXPRESSION "app/Bare.cpp: int Revert\\(\\) { return MenuIdOf\\(32858\\); }.*app/Bare.cpp: bool TwoPoint")
  add_test(NAME named_ids_check_accepts_names
           COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/cmake/testdata/namedids/named -DLAYERS=app
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckNamedIds.cmake)
endif()
