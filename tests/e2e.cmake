# The real executable on private desktop sessions, played with real input;
# see e2e/README.md. Needs the end-to-end packages of
# scripts/need-packages.sh. What a test read and saw goes to
# e2e-report/<name> when it is given --report.

# quarvel_e2e_test(NAME SCRIPT TIMEOUT [LABELS ...] [ARGS ...]): the script
# of e2e/ run on the program, with the arguments after it. Every one is
# labelled e2e and nosan: under the sanitizers a leak report at exit would
# change the exit code and the terminal output, which are checked here. No
# compiled copies of the scripts go into the source tree. A script that
# does not apply to the machine ends with 77 and is counted as skipped.
function(quarvel_e2e_test name script timeout)
  cmake_parse_arguments(PARSE_ARGV 3 test "" "" "LABELS;ARGS")
  add_test(NAME ${name}
           COMMAND ${QUARVEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${script} $<TARGET_FILE:quarvel> ${test_ARGS})
  set(labels e2e nosan ${test_LABELS})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
                       SKIP_RETURN_CODE 77 ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endfunction()

set(quarvel_desktop_file ${PROJECT_SOURCE_DIR}/data/org.example.Quarvel.desktop)
set(quarvel_e2e_report ${CMAKE_CURRENT_BINARY_DIR}/e2e-report)

# A game to a win, a draw, the alert and the quit, and close requests, under
# openbox; the same script tests an installed game (quarvel_e2e.py alone).
quarvel_e2e_test(e2e_game quarvel_e2e.py 300)
quarvel_e2e_test(e2e_scaling quarvel_e2e.py 300 ARGS --scale 2 --scale 1.25)
quarvel_e2e_test(e2e_activation activation_e2e.py 300)

# The game as a desktop program under each window manager of X11 and on
# each Wayland session, through XWayland: taskbar entries, dialogs,
# activation, minimising, the accessibility tree and the alert sound; on
# the shells' sessions with the game installed.
foreach(session openbox xfwm4 kwin mutter kwin-wayland mutter-wayland gnome-shell plasma)
  quarvel_e2e_test(e2e_desktop_${session} desktop_e2e.py 300
                   ARGS --window-manager ${session} --desktop-file ${quarvel_desktop_file}
                        --report ${quarvel_e2e_report}/${session})
endforeach()

# What GNOME Shell and Plasma show of the game: its name and icon, with its
# desktop file and, as the check's control, without it.
foreach(shell gnome-shell plasma)
  quarvel_e2e_test(e2e_shell_${shell} shell_e2e.py 300
                   ARGS --shell ${shell} --desktop-file ${quarvel_desktop_file}
                        --report ${quarvel_e2e_report}/shell-${shell})
endforeach()

# The game in the whole Xfce session, a client of its session manager: a
# save of the session leaves it playing, the user's logout ends it at once
# with exit code 0 and no question.
quarvel_e2e_test(e2e_logout logout_e2e.py 150)

# The program on Wayland itself, as a user may choose it: a game played to
# the end on KWin's Wayland session with QT_QPA_PLATFORM=wayland.
quarvel_e2e_test(e2e_wayland_native wayland_native_e2e.py 200 ARGS --report ${quarvel_e2e_report}/wayland-native)

# The game by ear: Orca on openbox through a whole game played with the
# keys, what it says at each step checked against a table, and a reader
# switched on during a game.
quarvel_e2e_test(e2e_screen_reader screen_reader_e2e.py 300 ARGS --report ${quarvel_e2e_report}/screen-reader)

# The real program beside a sound server that stops answering, started
# with no name. Labelled with the desktop tests too, as it tests the program
# as one part of a desktop among others.
quarvel_e2e_test(desktop_neighbour neighbour_e2e.py 120 LABELS desktop)
