# What goes onto the instrument. `cmake --install BUILD --prefix P` installs
# the program and what it needs at run time, and nothing else:
#
#   P/bin/tirnel
#   P/lib/tirnel/   the four bitmap libraries, and tinyxml2 (the board's image
#                   is assumed to carry the C and C++ runtimes only)
#
# The program finds its libraries relative to itself ($ORIGIN), so the tree
# works wherever it is unpacked; nothing of the build tree is named in it.
# The working directory made from sample/ is a component of its own,
# installed only when asked for (--component workdir), at P/ap, and never
# over a working directory that is there already.
#
# `cpack` in the build directory packs both as tar.gz archives laid out as
# the board's file system (prefix /usr): unpacked with -C / they put the
# program at /usr/bin/tirnel and the working directory at /usr/ap, the one
# the program uses when started without an argument.

set(TIRNEL_LIB_DESTINATION lib/tirnel)
set(TIRNEL_WORKDIR_DESTINATION ap)

set_target_properties(tirnel PROPERTIES INSTALL_RPATH "$ORIGIN/../${TIRNEL_LIB_DESTINATION}")
install(TARGETS tirnel RUNTIME DESTINATION bin COMPONENT program)
install(TARGETS ${BITMAP_LIBRARIES} LIBRARY DESTINATION ${TIRNEL_LIB_DESTINATION} COMPONENT program)

# Debian has tinyxml2 only as a shared library, so it cannot be linked in;
# the library the program was linked with goes with it, under the name the
# program asks the loader for (its soname).
option(TIRNEL_SHIP_TINYXML2 "Install the tinyxml2 library beside the program" ON)
if(TIRNEL_SHIP_TINYXML2)
  # pkg-config names the directory; a cross-build's find root would hide it.
  find_library(TIRNEL_TINYXML2_LIBRARY NAMES tinyxml2 HINTS ${TINYXML2_LIBRARY_DIRS} NO_CMAKE_FIND_ROOT_PATH)
  if(NOT TIRNEL_TINYXML2_LIBRARY)
    message(FATAL_ERROR "tinyxml2's library file was not found (pkg-config: ${TINYXML2_LDFLAGS})")
  endif()
  set(tinyxml2_file ${TIRNEL_TINYXML2_LIBRARY})
  get_filename_component(tinyxml2_real ${tinyxml2_file} REALPATH)
  if(NOT CMAKE_READELF)
    message(FATAL_ERROR "readelf was not found; it reads tinyxml2's soname for the install")
  endif()
  execute_process(COMMAND ${CMAKE_READELF} -d ${tinyxml2_real} OUTPUT_VARIABLE tinyxml2_dynamic RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT tinyxml2_dynamic MATCHES "Library soname: \\[([^]]+)\\]")
    message(FATAL_ERROR "${tinyxml2_real} has no soname that readelf could read")
  endif()
  install(FILES ${tinyxml2_real} DESTINATION ${TIRNEL_LIB_DESTINATION} RENAME ${CMAKE_MATCH_1} COMPONENT program)
endif()

install(CODE "set(TIRNEL_SAMPLE_DIR \"${CMAKE_SOURCE_DIR}/sample\")
set(TIRNEL_WORKDIR_DESTINATION \"${TIRNEL_WORKDIR_DESTINATION}\")"
  COMPONENT workdir EXCLUDE_FROM_ALL)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallWorkdir.cmake COMPONENT workdir EXCLUDE_FROM_ALL)

# Installing and packing take what has been built and build nothing: the
# tests and tools need not be built to make the package.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME tirnel)
set(CPACK_PACKAGE_VENDOR tirnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(CPACK_PACKAGE_FILE_NAME tirnel-${PROJECT_VERSION}-${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(CPACK_PACKAGE_FILE_NAME tirnel-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# One archive per component: the program, and the starting working directory.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program workdir)
# The board's flash holds no debugging information.
set(CPACK_STRIP_FILES ON)
include(CPack)
