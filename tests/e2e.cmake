# The real executable on its own X server with a window manager, played with
# real input. Needs the end-to-end packages of scripts/need-packages.sh.
# The same script tests an installed game: tests/e2e/quarvel_e2e.py alone.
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
# No compiled copies of the scripts in the source tree.
set_tests_properties(e2e_game e2e_scaling e2e_activation PROPERTIES LABELS "e2e;nosan" TIMEOUT 300
                     ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)

# The game as a desktop program under each window manager of X11 and on
# the Wayland sessions of KWin and mutter, through XWayland: taskbar
# entries, dialogs, activation, minimising, the accessibility tree and
# the alert sound. What it read and saw goes to e2e-report/<session>.
foreach(manager openbox xfwm4 kwin mutter kwin-wayland mutter-wayland)
  add_test(NAME e2e_desktop_${manager}
           COMMAND ${QUARVEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/desktop_e2e.py
                   $<TARGET_FILE:quarvel> --window-manager ${manager}
                   --desktop-file ${PROJECT_SOURCE_DIR}/data/org.example.Quarvel.desktop
                   --report ${CMAKE_CURRENT_BINARY_DIR}/e2e-report/${manager})
  set_tests_properties(e2e_desktop_${manager} PROPERTIES LABELS "e2e;nosan" TIMEOUT 300
                       ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endforeach()

# The game in the whole Xfce session, a client of its session manager: a
# save of the session leaves it playing, the user's logout ends it at once
# with exit code 0 and no question.
add_test(NAME e2e_logout
         COMMAND ${QUARVEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/logout_e2e.py $<TARGET_FILE:quarvel>)
set_tests_properties(e2e_logout PROPERTIES LABELS "e2e;nosan" TIMEOUT 150
                     ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)

# The program on Wayland itself, as a user may choose it: a game played to
# the end on KWin's Wayland session with QT_QPA_PLATFORM=wayland.
add_test(NAME e2e_wayland_native
         COMMAND ${QUARVEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wayland_native_e2e.py
                 $<TARGET_FILE:quarvel> --report ${CMAKE_CURRENT_BINARY_DIR}/e2e-report/wayland-native)
set_tests_properties(e2e_wayland_native PROPERTIES LABELS "e2e;nosan" TIMEOUT 200
                     ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)

# The game by ear: Orca on openbox through a whole game played with the
# keys, what it says at each step checked against a table, and a reader
# switched on during a game. What Orca said goes to e2e-report/screen-reader.
add_test(NAME e2e_screen_reader
         COMMAND ${QUARVEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/screen_reader_e2e.py
                 $<TARGET_FILE:quarvel> --report ${CMAKE_CURRENT_BINARY_DIR}/e2e-report/screen-reader)
set_tests_properties(e2e_screen_reader PROPERTIES LABELS "e2e;nosan" TIMEOUT 300
                     ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)

# The real program beside a sound server that stops answering, started
# with no name, on a private X server with openbox and PulseAudio. Named
# and labelled with the desktop tests too, as it tests the program as one
# part of a desktop among others.
add_test(NAME desktop_neighbour
         COMMAND ${QUARVEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/neighbour_e2e.py $<TARGET_FILE:quarvel>)
set_tests_properties(desktop_neighbour PROPERTIES LABELS "desktop;e2e;nosan" TIMEOUT 120
                     ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
