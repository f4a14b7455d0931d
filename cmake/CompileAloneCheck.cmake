# Every header of ours compiles alone and every source outside its unity
# batch (tools/check_compiles_alone.py): clang, syntax only, without the
# sanitizers, each unit starting from precompiled headers that hold only
# what the unit includes itself, so that removing an include a file of ours
# needs fails the build. The library headers (Qt's, the standard ones) come
# precompiled whole; a missing one of those is the include check's to find
# (cmake/IncludeCheck.cmake). The units are split into slots, one build step
# each, so the build's job count holds; a unit whose files have not changed
# since it last compiled is not compiled again. The first source of each
# unity batch is left to the build's own compile of the batch, so the check
# holds for the whole build (`make test` turns it on), not for its
# target built alone.
find_program(QEL_CLANG_CHECK NAMES clang-check clang-check-14)
option(QEL_CHECK_COMPILES_ALONE "Fail the build when a header does not compile alone or a source outside its batch"
       OFF)
if(QEL_CHECK_COMPILES_ALONE)
  if(NOT QEL_CLANG_CHECK)
    message(FATAL_ERROR "QEL_CHECK_COMPILES_ALONE needs clang-check (Debian package clang-tools)")
  endif()
  set(folders platform bromlet qelmp tintra tests bench fuzz)
  set(globs)
  foreach(folder IN LISTS folders)
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h
         ${PROJECT_SOURCE_DIR}/${folder}/*.inc)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  set(checker ${PROJECT_SOURCE_DIR}/tools/check_compiles_alone.py)
  set(work ${CMAKE_BINARY_DIR}/compile_alone)
  set(slots 4)
  set(common --build-dir ${CMAKE_BINARY_DIR} --clang-check ${QEL_CLANG_CHECK})
  add_custom_command(OUTPUT ${work}/planned.stamp
    COMMAND ${QEL_PYTHON} ${checker} plan ${common} --slots ${slots} --stamp ${work}/planned.stamp
            ${PROJECT_SOURCE_DIR} ${folders}
    DEPENDS ${checker} ${sources} ${CMAKE_BINARY_DIR}/compile_commands.json
    COMMENT "Planning the compile of each header alone and each source outside its batch"
    VERBATIM)
  set(stamps)
  math(EXPR last "${slots} - 1")
  foreach(slot RANGE ${last})
    add_custom_command(OUTPUT ${work}/slot${slot}.stamp
      COMMAND ${QEL_PYTHON} ${checker} run ${common} --slot ${slot} --stamp ${work}/slot${slot}.stamp
      DEPENDS ${work}/planned.stamp
      COMMENT "Compiling headers alone and sources outside their batch (part ${slot} of ${slots})"
      VERBATIM)
    list(APPEND stamps ${work}/slot${slot}.stamp)
  endforeach()
  add_custom_target(qel_check_compiles_alone ALL DEPENDS ${stamps})
endif()
