# Read by CTest: one test per suite of the test executable, taken from its own list of tests.
# A process per suite rather than per test: each start of the sanitized executable spends
# about a second loading and checking for leaks, which for most tests is longer than the test.
#
# Expects TEST_EXECUTABLE, TEST_ENVIRONMENT and TEST_TIMEOUT.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  # Shows up as a failing test instead of an empty run that passes.
  add_test(ListingTheTests "${TEST_EXECUTABLE}" --gtest_list_tests)
  return()
endif()
# Suite lines start in the first column ("Suite." or "Prefix/Suite."); test lines are indented.
string(REGEX MATCHALL "\n[A-Za-z0-9_/]+\\." suites "\n${listing}")
foreach(suite IN LISTS suites)
  string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${suite}")
  add_test("${suite}" "${TEST_EXECUTABLE}" "--gtest_filter=${suite}.*")
  set_tests_properties("${suite}" PROPERTIES TIMEOUT ${TEST_TIMEOUT}
                       ENVIRONMENT "${TEST_ENVIRONMENT}")
endforeach()
