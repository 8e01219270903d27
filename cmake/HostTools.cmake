# Data the kit draws with, made on the build machine while building: the
# fonts, rasterised from DejaVu with FreeType. A cross-build gets exactly the
# same data as a native one, because the generator always runs on the host.

set(TIRNEL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(DEJAVU_DIR /usr/share/fonts/truetype/dejavu)

if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  # A project of its own, configured without the cross toolchain, so that it
  # builds with the host's compiler.
  ExternalProject_Add(host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/gui/tools
    BINARY_DIR ${CMAKE_BINARY_DIR}/host-tools
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS OFF
    BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/host-tools/FontGenerator)
  set(FONT_GENERATOR ${CMAKE_BINARY_DIR}/host-tools/FontGenerator)
  set(FONT_GENERATOR_TARGET host_tools)
else()
  add_subdirectory(${CMAKE_SOURCE_DIR}/gui/tools ${CMAKE_BINARY_DIR}/host-tools)
  set(FONT_GENERATOR $<TARGET_FILE:FontGenerator>)
  set(FONT_GENERATOR_TARGET FontGenerator)
endif()

add_custom_command(
  OUTPUT ${TIRNEL_GENERATED_DIR}/GuiFonts.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TIRNEL_GENERATED_DIR}
  COMMAND ${FONT_GENERATOR} ${TIRNEL_GENERATED_DIR}/GuiFonts.cpp ${DEJAVU_DIR}/DejaVuSans.ttf ${DEJAVU_DIR}/DejaVuSans-Bold.ttf
  DEPENDS ${FONT_GENERATOR_TARGET} ${CMAKE_SOURCE_DIR}/gui/tools/FontGenerator.cpp
  COMMENT "Rasterising the window kit's fonts"
  VERBATIM)
target_sources(tirnel_core PRIVATE ${TIRNEL_GENERATED_DIR}/GuiFonts.cpp)
