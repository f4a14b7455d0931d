# With QEL_UNITY_BUILD the sources of a target are compiled in batches:
# headers (Qt, GoogleTest) and the inline functions and templates they bring
# are then parsed and compiled once per batch instead of once per file, which
# halves a clean build. Under the sanitizers that compile of header code is
# most of a file's cost: the libraries are compiled 16 files to a batch (a
# sixth less CPU time than 8), the test programs, whose files share more of
# it, 32 (a sixth less than 24; a compile then holds about 1.6 GB). Names at
# file scope must therefore be unique within a target: give file-local
# helpers names that say what they do, or share them through a fixture
# header.
#
#   qel_batch_sources(<target> <files per batch>)
function(qel_batch_sources target batch_size)
  if(QEL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
    # A test fixture in an anonymous namespace is no fault in a batch file.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# Precompiled headers. The library headers most sources include (cmake/pch/)
# are parsed once for a whole family of targets instead of once per batch:
# with clang that saves a third of a library's clean build and half of a
# one-file program's. A family shares one header, built by a target of its own (its
# donor) with the family's compile options; clang refuses a precompiled
# header built with other optimisation, sanitizer or position-independence
# options, so each directory with options of its own has its own donor.
#
#   qel_add_precompiled_headers(<donor> HEADERS <header>... LINK <target>...)
#   qel_precompile_headers(<target> FROM <donor>)
function(qel_add_precompiled_headers donor)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINK" ${ARGN})
  if(QEL_PRECOMPILE_HEADERS)
    add_library(${donor} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/donor.cpp)
    target_link_libraries(${donor} PRIVATE ${ARG_LINK})
    target_precompile_headers(${donor} PRIVATE ${ARG_HEADERS})
  endif()
endfunction()
function(qel_precompile_headers target)
  cmake_parse_arguments(ARG "" "FROM" "" ${ARGN})
  if(QEL_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${ARG_FROM})
  endif()
endfunction()

# Qt's code generator (moc) for a target's Q_OBJECT classes
# (cmake/QtMoc.cmake).
#
#   qel_automoc(<target>)
include(${CMAKE_CURRENT_LIST_DIR}/QtMoc.cmake)
function(qel_automoc target)
  # The macros moc is given (cmake/QtMoc.cmake) hold the compiler's own.
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOMOC_EXECUTABLE ${QEL_MOC} AUTOMOC_COMPILER_PREDEFINES OFF)
endfunction()

# One static library per source folder: every .cpp of the folder (not of its
# sub-folders unless listed) goes in, so adding a file needs no CMake edit.
# QT_FREE: a module whose own code uses no Qt gets only the standard headers
# precompiled, so that Qt's keyword macros (slots, emit) do not reach its names.
# Each module gets a link check (qel_check_links) unless it is BACK_END_OPEN:
# it calls a drawing back end that only the program linking it brings.
#
#   qel_add_module(<target> FOLDERS <dir>... [LINK <target>...] [QT_FREE] [BACK_END_OPEN])
function(qel_add_module target)
  cmake_parse_arguments(ARG "QT_FREE;BACK_END_OPEN" "" "FOLDERS;LINK" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_FOLDERS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(${target} STATIC ${sources})
  qel_batch_sources(${target} 16)
  if(ARG_QT_FREE)
    qel_precompile_headers(${target} FROM qel_pch_std)
  else()
    qel_precompile_headers(${target} FROM qel_pch_qt)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
  if(NOT ARG_BACK_END_OPEN)
    qel_check_links(${target})
  endif()
endfunction()

# A static library leaves its undefined symbols to the program that links
# it, so a call from a lower library into a higher one links as long as the
# program holds both. The link check of a library links all of it (every
# object, called or not) with only what it links itself into a program that
# runs nothing: a symbol that only a library above defines stays undefined
# and fails the build. The programs share one compiled main().
#
#   qel_check_links(<target>)
function(qel_check_links target)
  if(NOT TARGET qel_link_check_main)
    add_library(qel_link_check_main OBJECT ${PROJECT_SOURCE_DIR}/cmake/link_check_main.cpp)
  endif()
  add_executable(${target}_links $<TARGET_OBJECTS:qel_link_check_main>)
  set_target_properties(${target}_links PROPERTIES LINKER_LANGUAGE CXX)
  target_link_libraries(${target}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()

# One ctest test per GoogleTest suite of a test program, or per run of light
# suites: the cases share one process (one start of Qt and of the sanitizer
# runtime instead of one per case; light suites together, up to
# QEL_SUITE_BATCH_CASES cases, see cmake/GTestSuiteDiscovery.cmake), and a
# failing case is named in the output. The fixtures reset the program-wide
# tables, so cases do not depend on their order. The suites are listed when
# ctest starts, from the built program.
#
#   qel_add_gtest_suites(<target> [ENVIRONMENT <VAR=value>...])
# A variable the program's own environment sets overrides the common one.
set(QEL_GTEST_SUITE_DISCOVERY ${CMAKE_CURRENT_LIST_DIR}/GTestSuiteDiscovery.cmake)
set(QEL_SUITE_BATCH_CASES 40)
function(qel_add_gtest_suites target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(environment ${QEL_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"include([==[${QEL_GTEST_SUITE_DISCOVERY}]==])
qel_discover_gtest_suites([==[${target}]==] [==[$<TARGET_FILE:${target}>]==]
  [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suite_cases.cmake]==] [==[${CMAKE_BINARY_DIR}]==] [==[${environment}]==] ${QEL_SUITE_BATCH_CASES})
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# One GoogleTest executable per test folder.
#
#   qel_add_test_suite(<target> FOLDERS <dir>... LINK <target>... [GUI]
#                      [ENVIRONMENT <VAR=value>...])
# GUI suites get the offscreen Qt platform and the main() that creates the
# application object; the others a main() without one.
function(qel_add_test_suite target)
  cmake_parse_arguments(ARG "GUI" "" "FOLDERS;LINK;ENVIRONMENT" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_FOLDERS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_executable(${target} ${sources})
  qel_batch_sources(${target} 32)
  qel_precompile_headers(${target} FROM qel_pch_tests)
  # A test program starts once per suite. Linked at a fixed address it has
  # no relative relocations to apply at each start: under the sanitizers a
  # large one has over a million, a third of its start-up.
  target_link_options(${target} PRIVATE -no-pie)
  target_link_libraries(${target} PRIVATE ${ARG_LINK} qel_test_support GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE qel_gui_test_main)
  else()
    target_link_libraries(${target} PRIVATE qel_test_main)
  endif()
  qel_add_gtest_suites(${target} ENVIRONMENT ${ARG_ENVIRONMENT})
endfunction()
