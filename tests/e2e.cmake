# The real executable on its own X server with a window manager, played with
# real input. Needs xvfb, openbox, xdotool, wmctrl, imagemagick, x11-utils.
# The same script tests an installed game: tests/e2e/quarvel_e2e.py alone.
if(TARGET quarvel)
  find_program(QUARVEL_PYTHON3 python3 HINTS /usr/bin REQUIRED)
  add_test(NAME e2e_game
           COMMAND ${QUARVEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/quarvel_e2e.py
                   $<TARGET_FILE:quarvel>)
  add_test(NAME e2e_scaling
           COMMAND ${QUARVEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/quarvel_e2e.py
                   $<TARGET_FILE:quarvel> --scale 2 --scale 1.25)
  add_test(NAME e2e_activation
           COMMAND ${QUARVEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/activation_e2e.py
                   $<TARGET_FILE:quarvel>)
  # Not under the sanitizers: a leak report at exit would change the exit
  # code and the terminal output, which are checked here.
  set_tests_properties(e2e_game e2e_scaling e2e_activation PROPERTIES LABELS "e2e;nosan" TIMEOUT 300)
endif()
