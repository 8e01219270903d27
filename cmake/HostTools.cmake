# Data the kit draws with, made on the build machine while building: the
# fonts, rasterised from DejaVu with FreeType, and the menus' bitmaps, drawn
# with cairo from menu/resources/Bitmaps.table into four shared libraries. A
# cross-build gets exactly the same data as a native one, because the
# generators always run on the host.

set(TIRNEL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(DEJAVU_DIR /usr/share/fonts/truetype/dejavu)

if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  # A project of its own, configured without the cross toolchain, so that it
  # builds with the host's compiler. Its own build is asked every time (a
  # no-op when nothing changed), so that an edited generator is rebuilt
  # here as in a native build.
  ExternalProject_Add(host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/gui/tools
    BINARY_DIR ${CMAKE_BINARY_DIR}/host-tools
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/host-tools/FontGenerator ${CMAKE_BINARY_DIR}/host-tools/BitmapGenerator)
  set(FONT_GENERATOR ${CMAKE_BINARY_DIR}/host-tools/FontGenerator)
  set(FONT_GENERATOR_TARGET host_tools)
  set(BITMAP_GENERATOR ${CMAKE_BINARY_DIR}/host-tools/BitmapGenerator)
  set(BITMAP_GENERATOR_TARGET host_tools)
else()
  add_subdirectory(${CMAKE_SOURCE_DIR}/gui/tools ${CMAKE_BINARY_DIR}/host-tools)
  set(FONT_GENERATOR $<TARGET_FILE:FontGenerator>)
  set(FONT_GENERATOR_TARGET FontGenerator)
  set(BITMAP_GENERATOR $<TARGET_FILE:BitmapGenerator>)
  set(BITMAP_GENERATOR_TARGET BitmapGenerator)
endif()

add_custom_command(
  OUTPUT ${TIRNEL_GENERATED_DIR}/GuiFonts.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TIRNEL_GENERATED_DIR}
  COMMAND ${FONT_GENERATOR} ${TIRNEL_GENERATED_DIR}/GuiFonts.cpp ${DEJAVU_DIR}/DejaVuSans.ttf ${DEJAVU_DIR}/DejaVuSans-Bold.ttf
  DEPENDS ${FONT_GENERATOR_TARGET} ${CMAKE_SOURCE_DIR}/gui/tools/FontGenerator.cpp
  COMMENT "Rasterising the window kit's fonts"
  VERBATIM)
target_sources(tirnel_core PRIVATE ${TIRNEL_GENERATED_DIR}/GuiFonts.cpp)

set(BITMAP_TABLE ${CMAKE_SOURCE_DIR}/menu/resources/Bitmaps.table)
set(BITMAP_DIR ${TIRNEL_GENERATED_DIR}/resources)
set(BITMAP_LIBRARIES Resource SpecialResource Mainmenu Quickset)
set(BITMAP_SOURCES)
foreach(library ${BITMAP_LIBRARIES})
  list(APPEND BITMAP_SOURCES ${BITMAP_DIR}/${library}.cpp)
endforeach()
add_custom_command(
  OUTPUT ${BITMAP_SOURCES} ${BITMAP_DIR}/MenuBitmaps.h ${BITMAP_DIR}/contact-sheet.png
  COMMAND ${BITMAP_GENERATOR} ${BITMAP_TABLE} ${BITMAP_DIR}
  DEPENDS ${BITMAP_GENERATOR_TARGET} ${BITMAP_TABLE} ${CMAKE_SOURCE_DIR}/gui/tools/BitmapGenerator.cpp
          ${CMAKE_SOURCE_DIR}/menu/framework/WidgetGeometry.h
  COMMENT "Drawing the menus' bitmaps"
  VERBATIM)
add_custom_target(menu_bitmaps DEPENDS ${BITMAP_SOURCES} ${BITMAP_DIR}/MenuBitmaps.h)
# Each library holds its bitmaps as exported GUI_BITMAP objects named as in
# the table; the program is linked against all four and loads them at start.
foreach(library ${BITMAP_LIBRARIES})
  add_library(${library} SHARED ${BITMAP_DIR}/${library}.cpp)
  set_target_properties(${library} PROPERTIES PREFIX "" OUTPUT_NAME ${library}
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  target_include_directories(${library} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(tirnel_core PUBLIC ${library})
  # The sources are drawn once, by menu_bitmaps, before any library builds
  # (otherwise parallel builds would run the generator once per library).
  add_dependencies(${library} menu_bitmaps)
endforeach()
add_dependencies(tirnel_core menu_bitmaps)
target_include_directories(tirnel_core PUBLIC ${TIRNEL_GENERATED_DIR})
