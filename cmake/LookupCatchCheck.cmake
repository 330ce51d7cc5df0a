# The shipped code's catches around the throwing symbol lookups: each stands
# for a real failure named in cmake/LookupCatches.py, never for "not found"
# (a lookup that may miss has a Find... that answers null).
if(ORVA_BUILD_TESTS AND orva_test_python)
  add_test(NAME lookup_catch_check COMMAND ${orva_test_python} ${CMAKE_SOURCE_DIR}/cmake/LookupCatches.py ${CMAKE_SOURCE_DIR})
  # The check itself: a catch around a throwing lookup fails it, naming the file and line.
  add_test(NAME lookup_catch_check_rejects_catch_as_not_found
           COMMAND ${orva_test_python} ${CMAKE_SOURCE_DIR}/cmake/LookupCatches.py
                   ${CMAKE_SOURCE_DIR}/cmake/testdata/lookups/wrong)
  set_tests_properties(lookup_catch_check_rejects_catch_as_not_found PROPERTIES
    PASS_REGULAR_EXPRESSION "trading/Missing.cpp:3: a catch around FindContract")
endif()
