# Graphics layer: our own rasteriser on an indexed framebuffer, the SDL
# window that shows it, the headless screen and PNG pictures.
add_library(tavo_graphics STATIC
  ${CMAKE_CURRENT_LIST_DIR}/pixel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/arc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font8x8.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphics_modes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphics_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_bell.cpp)
target_include_directories(tavo_graphics PUBLIC ${TAVO_SRC})
if(TARGET SDL2::SDL2)
  target_link_libraries(tavo_graphics PUBLIC SDL2::SDL2)
else()
  target_include_directories(tavo_graphics PUBLIC ${SDL2_INCLUDE_DIRS})
  target_link_libraries(tavo_graphics PUBLIC ${SDL2_LIBRARIES})
endif()
target_link_libraries(tavo_graphics PUBLIC PNG::PNG tavo_console)
