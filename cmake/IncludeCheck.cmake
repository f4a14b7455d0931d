# Every source and header must include the headers of the names it uses,
# ours as Qt's and the standard library's, so that each compiles on its own.
# Unity batches and precompiled headers hand a source the headers of other
# sources, so the compiler cannot tell; tools/check_includes.py judges each
# file by its own text. It runs as a step of every build with the tests, and
# again only when a source or the checker changes; a missing or unused
# include fails the build, and the failure prints the command that adds
# and removes them (--fix).
# The compile of each header alone and each source outside its batch
# (cmake/CompileAloneCheck.cmake) starts from the library headers
# precompiled, so for Qt's and the standard names this check is the one
# that fails the build.
option(QEL_CHECK_INCLUDES "Fail the build when a source uses a name it does not include" ${QEL_BUILD_TESTS})
if(QEL_CHECK_INCLUDES)
  set(qel_checked_folders platform bromlet qelmp tintra tests bench fuzz)
  set(qel_checked_globs)
  foreach(folder IN LISTS qel_checked_folders)
    list(APPEND qel_checked_globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE qel_checked_sources CONFIGURE_DEPENDS ${qel_checked_globs})
  set(qel_checker ${PROJECT_SOURCE_DIR}/tools/check_includes.py)
  # The folder that holds Qt's module folders (QtCore/, QtWidgets/, ...).
  get_target_property(qel_qt_core_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS qel_qt_core_dirs)
    if(EXISTS ${dir}/QtCore/QString)
      set(qel_qt_headers ${dir})
    endif()
  endforeach()
  set(qel_check_command ${QEL_PYTHON} ${qel_checker} --qt-include-dir ${qel_qt_headers}
      ${PROJECT_SOURCE_DIR} ${qel_checked_folders})
  set(stamp ${CMAKE_BINARY_DIR}/includes_checked.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${qel_check_command} --stamp ${stamp}
    DEPENDS ${qel_checker} ${PROJECT_SOURCE_DIR}/tools/project_declarations.py ${qel_checked_sources}
    COMMENT "Checking that every source includes what it uses"
    VERBATIM)
  add_custom_target(qel_check_includes ALL DEPENDS ${stamp})
endif()
