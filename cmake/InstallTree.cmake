# The installation tree inside the build directory, so that the programs run
# from the build without installing: ${QEL_INSTALL_TREE} receives everything
# below the repository's data/ folder as it is laid out there (include/,
# coast/, doc/, data/, and bin_lx/ for the files of the program folder such as
# the PostScript prolog and the logo), and the executables are built into
# ${QEL_PROGRAM_DIR}. The copy is generic: whatever data/ holds is copied, and
# files already up to date are skipped. The installation files too large to
# keep in the repository are made by the build itself from the Debian
# packages the set-up installs (the 5-minute bathymetry grid).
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
    # A grid the build makes is never replaced by a copy a checkout may hold.
    file(COPY ${SOURCE}/ DESTINATION ${DESTINATION} PATTERN ${MADE} EXCLUDE)
  endif()
  return()
endif()

# The global 5-minute bathymetry grid (18.7 MB), made from ETOPO5 of the
# Debian package ferret-datasets.
set(QEL_ETOPO5_SOURCE /usr/share/ferret-vis/data/etopo5.cdf CACHE FILEPATH
    "ETOPO5 relief (netCDF) the installation's bathymetry grid is made from")
if(NOT EXISTS ${QEL_ETOPO5_SOURCE})
  message(FATAL_ERROR "${QEL_ETOPO5_SOURCE} is missing: install the Debian package ferret-datasets "
          "(make deps), or name the file with -DQEL_ETOPO5_SOURCE=")
endif()
set(QEL_ETOPO5_GRID ${QEL_INSTALL_TREE}/include/etopo5.bin)
add_custom_command(OUTPUT ${QEL_ETOPO5_GRID}
  COMMAND ${QEL_PYTHON} -B ${PROJECT_SOURCE_DIR}/tools/make_bathymetry_grids.py global5
          ${QEL_ETOPO5_SOURCE} ${QEL_ETOPO5_GRID}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_bathymetry_grids.py ${PROJECT_SOURCE_DIR}/tools/ncread.py
          ${QEL_ETOPO5_SOURCE}
  COMMENT "Making the bathymetry grid ${QEL_ETOPO5_GRID} from ${QEL_ETOPO5_SOURCE}"
  VERBATIM)
add_custom_target(qel_bathymetry_grid DEPENDS ${QEL_ETOPO5_GRID})

add_custom_target(qel_install_tree ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/data -DDESTINATION=${QEL_INSTALL_TREE}
          -DMADE=etopo5.bin -P ${CMAKE_CURRENT_LIST_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QEL_PROGRAM_DIR}
  COMMENT "Assembling the installation tree in ${QEL_INSTALL_TREE}"
  VERBATIM)
add_dependencies(qel_install_tree qel_bathymetry_grid)

add_custom_target(qel_programs)

function(qel_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QEL_PROGRAM_DIR})
  add_dependencies(${target} qel_install_tree)
  add_dependencies(qel_programs ${target})
endfunction()
