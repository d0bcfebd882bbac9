# Scripted and recorded runs, the virtual clock and frame pacing around the
# race loop.
add_library(tavo_script STATIC
  ${CMAKE_CURRENT_LIST_DIR}/run_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_pacer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/race_session.cpp)
target_include_directories(tavo_script PUBLIC ${TAVO_SRC})
# The race provides the hooks the session installs.
target_link_libraries(tavo_script PUBLIC tavo_console tavo_race)
