# Run by ctest (through the TEST_INCLUDE_FILES of qel_add_gtest_suites):
# registers one ctest test per GoogleTest suite of a test program, named
# <program>:<suite>. The suite list is read from the program's
# --gtest_list_tests (with the number of cases of each) and kept beside it
# until the program is rebuilt.
#
# Light suites run together: consecutive suites share one test, named
# <program>:<suite>+<suite>..., while their cases add up to at most
# batch_cases; a suite with more cases runs alone, as does each
# value-parameterized suite. Each process (sanitizer runtime, Qt, the first
# window, the allocator's first pages, the leak check at exit) costs up to a
# CPU-second or more, more than most of these suites' own cases.
#
#   qel_discover_gtest_suites(<target> <program> <list file> <working dir> <environment> <batch_cases>)

function(qel_discover_gtest_suites target program list_file working_dir environment batch_cases)
  if(NOT EXISTS "${program}")
    # Not built yet: ctest reports the missing program once.
    add_test("${target}_NOT_BUILT" "${program}")
    return()
  endif()
  if(NOT EXISTS "${list_file}" OR "${program}" IS_NEWER_THAN "${list_file}")
    # The GUI programs create their application object before listing.
    set(platform "$ENV{QT_QPA_PLATFORM}")
    set(ENV{QT_QPA_PLATFORM} offscreen)
    execute_process(
      COMMAND "${program}" --gtest_list_tests
      WORKING_DIRECTORY "${working_dir}"
      OUTPUT_VARIABLE listing
      RESULT_VARIABLE result
      TIMEOUT 120)
    if(platform STREQUAL "")
      unset(ENV{QT_QPA_PLATFORM})
    else()
      set(ENV{QT_QPA_PLATFORM} "${platform}")
    endif()
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${program} --gtest_list_tests failed (${result}):\n${listing}")
    endif()
    # Suite lines start in column one and end in "." (a comment may follow
    # for typed suites); case lines are indented and counted for the suite
    # above them.
    string(REGEX MATCHALL "[^\n]+" lines "${listing}")
    set(suites)
    set(suite "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^([^ #]+)\\.( *#.*)?$")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        set(count_${suite} 0)
      elseif(line MATCHES "^  [^ ]" AND NOT suite STREQUAL "")
        math(EXPR count_${suite} "${count_${suite}} + 1")
      endif()
    endforeach()
    set(content "set(suites ${suites})\n")
    foreach(suite IN LISTS suites)
      string(APPEND content "set(cases_${suite} ${count_${suite}})\n")
    endforeach()
    file(WRITE "${list_file}" "${content}")
  endif()
  include("${list_file}")
  # The batch of suites so far and their cases.
  set(batch)
  set(batch_count 0)
  foreach(suite IN LISTS suites)
    # A value-parameterized suite (Prefix/Suite) repeats its cases over a
    # table of settings, most often a sweep of the window: it runs alone, so
    # that two long sweeps never share one test.
    if(suite MATCHES "/")
      if(batch)
        qel_add_suite_test("${target}" "${program}" "${working_dir}" "${environment}" "${batch}" ${batch_count})
        set(batch)
        set(batch_count 0)
      endif()
      qel_add_suite_test("${target}" "${program}" "${working_dir}" "${environment}" "${suite}" ${cases_${suite}})
      continue()
    endif()
    math(EXPR with_suite "${batch_count} + ${cases_${suite}}")
    if(batch AND with_suite GREATER batch_cases)
      qel_add_suite_test("${target}" "${program}" "${working_dir}" "${environment}" "${batch}" ${batch_count})
      set(batch)
      set(with_suite ${cases_${suite}})
    endif()
    list(APPEND batch "${suite}")
    set(batch_count ${with_suite})
  endforeach()
  if(batch)
    qel_add_suite_test("${target}" "${program}" "${working_dir}" "${environment}" "${batch}" ${batch_count})
  endif()
endfunction()

# One ctest test running the suites (a list) in one process, named
# program:suites, as suite names may repeat between programs.
function(qel_add_suite_test target program working_dir environment suites cases)
  list(JOIN suites "+" joined)
  set(name "${target}:${joined}")
  list(TRANSFORM suites APPEND ".*")
  list(JOIN suites ":" filter)
  add_test("${name}" "${program}" "--gtest_filter=${filter}")
  # A test whose every case skipped (a missing public file) exits with 77.
  # Until ctest has timed a run, the tests with most cases start first, so
  # that a long one does not run alone at the end.
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${working_dir}"
    SKIP_RETURN_CODE 77
    COST "${cases}"
    ENVIRONMENT "${environment}")
endfunction()
