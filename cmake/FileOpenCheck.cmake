# Every file a user names is opened by the one routine that refuses what is
# not a regular file and never waits (platform/regular_file.h);
# tools/check_file_opens.py finds every other way a program source opens a
# file by name, beside a short list of the program's own files. It runs as a
# step of every build with the tests, and again only when a source or the
# checker changes; an open it finds fails the build.
option(QEL_CHECK_FILE_OPENS "Fail the build when a source opens a file other than through the regular-file routine"
       ${QEL_BUILD_TESTS})
if(QEL_CHECK_FILE_OPENS)
  set(qel_open_checked_globs)
  foreach(folder platform bromlet qelmp tintra)
    list(APPEND qel_open_checked_globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE qel_open_checked_sources CONFIGURE_DEPENDS ${qel_open_checked_globs})
  set(qel_open_checker ${PROJECT_SOURCE_DIR}/tools/check_file_opens.py)
  set(stamp ${CMAKE_BINARY_DIR}/file_opens_checked.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${QEL_PYTHON} ${qel_open_checker} --stamp ${stamp} ${PROJECT_SOURCE_DIR}
    DEPENDS ${qel_open_checker} ${qel_open_checked_sources}
    COMMENT "Checking that every file is opened through the regular-file routine"
    VERBATIM)
  add_custom_target(qel_check_file_opens ALL DEPENDS ${stamp})
endif()
