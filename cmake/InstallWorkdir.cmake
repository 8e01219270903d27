# Installs the starting working directory (presets and the wave catalogue
# from sample/) unless there is one at the destination already: the player's
# presets and settings are never overwritten by an install.
set(workdir "${CMAKE_INSTALL_PREFIX}/${TIRNEL_WORKDIR_DESTINATION}")
if(EXISTS "$ENV{DESTDIR}${workdir}")
  message(STATUS "Kept: $ENV{DESTDIR}${workdir} (a working directory is there already; nothing is written to it)")
else()
  file(INSTALL "${TIRNEL_SAMPLE_DIR}/" DESTINATION "${workdir}")
endif()
