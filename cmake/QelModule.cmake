# With QEL_UNITY_BUILD the sources of a target are compiled in batches of
# eight: headers (Qt, GoogleTest) and the templates they instantiate are then
# compiled once per batch instead of once per file, which halves a clean
# build. Names at file scope must therefore be unique within a target: give
# file-local helpers names that say what they do, or share them through a
# fixture header.
function(qel_batch_sources target)
  if(QEL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A test fixture in an anonymous namespace is no fault in a batch file.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# One static library per source folder: every .cpp of the folder (not of its
# sub-folders unless listed) goes in, so adding a file needs no CMake edit.
#
#   qel_add_module(<target> FOLDERS <dir>... [LINK <target>...])
function(qel_add_module target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINK" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_FOLDERS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(${target} STATIC ${sources})
  qel_batch_sources(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINK})
endfunction()

# One GoogleTest executable per test folder, registered with ctest test by test.
#
#   qel_add_test_suite(<target> FOLDERS <dir>... LINK <target>... [GUI])
# GUI suites get the offscreen Qt platform and the main() that creates the
# application object; the others use gtest_main.
function(qel_add_test_suite target)
  cmake_parse_arguments(ARG "GUI" "" "FOLDERS;LINK" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_FOLDERS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  add_executable(${target} ${sources})
  qel_batch_sources(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} qel_test_support GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE qel_gui_test_main)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${QEL_TEST_ENVIRONMENT}")
endfunction()
