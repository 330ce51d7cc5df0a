# The tests run Python as "python3" from the PATH (the CSV checks of the
# program tests, the local data service of the download tests). Where that
# is a version manager's shim (pyenv), every call first runs the manager's
# chain of shell scripts that picks the version: about half a CPU-second a
# call on our machine, ten times the interpreter's own start. The interpreter
# the PATH's python3 stands for is therefore looked up once, when the build
# is configured, and the tests find "python3" in a folder of the build tree
# that starts that interpreter (orva_test_python(<test>) puts the folder
# first on a test's PATH). Without a python3 the tests' PATH stays as it is.

set(ORVA_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/test-bin)
find_program(ORVA_PATH_PYTHON3 python3 NO_CACHE)
set(orva_test_python)
if(ORVA_PATH_PYTHON3)
  execute_process(COMMAND ${ORVA_PATH_PYTHON3} -c "import sys; print(sys.executable)"
                  OUTPUT_VARIABLE orva_test_python RESULT_VARIABLE orva_python_result
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT orva_python_result EQUAL 0 OR NOT EXISTS "${orva_test_python}")
    set(orva_test_python)
  endif()
endif()
file(REMOVE_RECURSE ${ORVA_TEST_BIN_DIR})
if(orva_test_python)
  # A starter script rather than a link: a virtual environment's interpreter
  # finds its environment through the path it was started as.
  file(MAKE_DIRECTORY ${ORVA_TEST_BIN_DIR})
  file(WRITE ${ORVA_TEST_BIN_DIR}/python3 "#!/bin/sh\nexec '${orva_test_python}' \"$@\"\n")
  file(CHMOD ${ORVA_TEST_BIN_DIR}/python3 PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

function(orva_test_python test)
  if(EXISTS ${ORVA_TEST_BIN_DIR}/python3)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT_MODIFICATION "PATH=path_list_prepend:${ORVA_TEST_BIN_DIR}")
  endif()
endfunction()
