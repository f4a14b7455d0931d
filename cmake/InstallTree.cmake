# The installation tree inside the build directory, so that the programs run
# from the build without installing: ${QEL_INSTALL_TREE} receives everything
# below the repository's data/ folder as it is laid out there (include/,
# coast/, doc/, data/, and bin_lx/ for the files of the program folder such as
# the PostScript prolog and the logo), and the executables are built into
# ${QEL_PROGRAM_DIR}. The copy is generic: whatever data/ holds is copied, and
# files already up to date are skipped.
#
# Targets that generate files into data/ during the build should run first:
#   add_dependencies(qel_install_tree <generator target>)
# Executables of the installation (the target qel_programs builds them all,
# so that every program a menu starts is there when the main program runs):
#   qel_program(<target>)

if(CMAKE_SCRIPT_MODE_FILE)
  # cmake -DSOURCE=<data dir> -DDESTINATION=<tree> -P InstallTree.cmake
  file(MAKE_DIRECTORY ${DESTINATION})
  if(IS_DIRECTORY ${SOURCE})
    file(COPY ${SOURCE}/ DESTINATION ${DESTINATION})
  endif()
  return()
endif()

add_custom_target(qel_install_tree ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/data -DDESTINATION=${QEL_INSTALL_TREE}
          -P ${CMAKE_CURRENT_LIST_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QEL_PROGRAM_DIR}
  COMMENT "Assembling the installation tree in ${QEL_INSTALL_TREE}"
  VERBATIM)

add_custom_target(qel_programs)

function(qel_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QEL_PROGRAM_DIR})
  add_dependencies(${target} qel_install_tree)
  add_dependencies(qel_programs ${target})
endfunction()
