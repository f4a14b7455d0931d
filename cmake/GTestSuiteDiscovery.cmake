# Run by ctest (through the TEST_INCLUDE_FILES of qel_add_gtest_suites):
# registers one ctest test per GoogleTest suite of a test program, named
# <program>:<suite>. The suite list is read from the program's
# --gtest_list_tests and kept beside it until the program is rebuilt.
#
#   qel_discover_gtest_suites(<target> <program> <list file> <working dir> <environment>)

function(qel_discover_gtest_suites target program list_file working_dir environment)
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
    # for typed suites); case lines are indented.
    string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*" suite_lines "${listing}")
    set(suites)
    foreach(line IN LISTS suite_lines)
      string(STRIP "${line}" line)
      if(line MATCHES "^([^ #]+)\\.( *#.*)?$")
        list(APPEND suites "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    file(WRITE "${list_file}" "set(suites ${suites})\n")
  endif()
  include("${list_file}")
  # Named program:suite, as suite names may repeat between programs.
  foreach(suite IN LISTS suites)
    set(name "${target}:${suite}")
    add_test("${name}" "${program}" "--gtest_filter=${suite}.*")
    # A suite whose every case skipped (a missing public file) exits with 77.
    set_tests_properties("${name}" PROPERTIES
      WORKING_DIRECTORY "${working_dir}"
      SKIP_RETURN_CODE 77
      ENVIRONMENT "${environment}")
  endforeach()
endfunction()
