# Read by CTest: one test per suite of the test executable, taken from its own list of tests.
# A process per suite rather than per test: each start of the sanitized executable spends
# about a second loading and checking for leaks, which for most tests is longer than the test.
# The long suites (TEST_LONG_SUITES) are the exception: each of their tests is a test of its
# own, scheduled apart and timed out after TEST_LONG_TIMEOUT.
#
# Expects TEST_EXECUTABLE, TEST_ENVIRONMENT, TEST_TIMEOUT, TEST_LONG_SUITES and
# TEST_LONG_TIMEOUT.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  # Shows up as a failing test instead of an empty run that passes.
  add_test(ListingTheTests "${TEST_EXECUTABLE}" --gtest_list_tests)
  return()
endif()
# Suite lines start in the first column ("Suite." or "Prefix/Suite."); test lines are indented
# ("Test" or "Test/Param", a parameter's value may follow after "#").
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
function(add_suite_test name filter timeout)
  add_test("${name}" "${TEST_EXECUTABLE}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${TEST_ENVIRONMENT}")
endfunction()
set(long -1)  # the place of the current suite in TEST_LONG_SUITES
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(FIND TEST_LONG_SUITES "${suite}" long)
    if(long EQUAL -1)
      add_suite_test("${suite}" "${suite}.*" ${TEST_TIMEOUT})
    endif()
  elseif(NOT long EQUAL -1 AND line MATCHES "^  ([A-Za-z0-9_/]+)")
    add_suite_test("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}" ${TEST_LONG_TIMEOUT})
  endif()
endforeach()
