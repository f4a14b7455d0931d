# moc, Qt's code generator, reads every header a header includes, though
# only macros (Q_OBJECT, signals, Qt's export and attribute macros) and
# Qt's Q_MOC_INCLUDE lines decide what it writes. Following the includes of
# one of our headers parses about 400 headers of Qt and the standard library
# each time, three quarters of its time. So moc is run without the
# compiler's and Qt's include folders and given instead, once per build
# folder, the macros those headers define as moc sees them (Q_MOC_RUN) and
# Qt's Q_MOC_INCLUDE lines: it writes the same code, in a third of the time.
# The Q_MOC_INCLUDE lines of a module reach the targets that use the module.
#
# QEL_MOC: the moc command for AUTOMOC_EXECUTABLE.
get_target_property(qel_moc Qt6::moc IMPORTED_LOCATION)
set(qel_moc_dir ${CMAKE_BINARY_DIR}/moc)
set(qel_qt_include_dirs)
set(qel_qt_umbrellas)
set(qel_qt_moc_includes)
foreach(module Core Gui Widgets PrintSupport)
  if(NOT TARGET Qt6::${module})
    continue()
  endif()
  get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
  list(APPEND qel_qt_include_dirs ${dirs})
  string(APPEND qel_qt_umbrellas "#include <Qt${module}>\n")
  string(TOUPPER ${module} upper)
  foreach(dir IN LISTS dirs)
    file(GLOB headers ${dir}/Qt${module}/*.h)
    foreach(header IN LISTS headers)
      file(STRINGS ${header} lines REGEX "^[ \t]*Q_MOC_INCLUDE[ \t]*\\(")
      foreach(line IN LISTS lines)
        string(APPEND qel_qt_moc_includes "#ifdef QT_${upper}_LIB\n${line}\n#endif\n")
      endforeach()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES qel_qt_include_dirs)

file(WRITE ${qel_moc_dir}/qt_umbrellas.cpp "${qel_qt_umbrellas}")
list(TRANSFORM qel_qt_include_dirs PREPEND -I OUTPUT_VARIABLE qel_qt_include_flags)
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++${CMAKE_CXX_STANDARD} -dM -E -DQ_MOC_RUN ${qel_qt_include_flags} ${qel_moc_dir}/qt_umbrellas.cpp
  OUTPUT_VARIABLE qel_qt_macros
  ERROR_VARIABLE qel_qt_macros_error
  RESULT_VARIABLE qel_qt_macros_result)
if(NOT qel_qt_macros_result EQUAL 0)
  message(FATAL_ERROR "Could not list the macros of Qt's headers for moc:\n${qel_qt_macros_error}")
endif()
set(qel_moc_macros ${qel_moc_dir}/qt_macros.h)
file(WRITE ${qel_moc_macros} "${qel_qt_macros}${qel_qt_moc_includes}")

set(qel_moc_skipped)
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES qel_qt_include_dirs)
  string(APPEND qel_moc_skipped "    '-I${dir}') ;;\n")
endforeach()
set(QEL_MOC ${qel_moc_dir}/moc_with_qt_macros.sh)
file(CONFIGURE OUTPUT ${QEL_MOC} @ONLY CONTENT [=[#!/bin/sh
# moc with the macros of Qt's headers in place of the headers themselves (cmake/QtMoc.cmake).
for arg; do
  shift
  case $arg in
@qel_moc_skipped@    *) set -- "$@" "$arg" ;;
  esac
done
exec '@qel_moc@' --include '@qel_moc_macros@' "$@"
]=])
file(CHMOD ${QEL_MOC} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
