# The program on a real desktop: its alert sound, its desktop files and its
# Debian package. The files themselves are checked by the validators the
# distribution uses.

# The sound library needs no Qt, and neither do its tests: its thread and
# queue with a player of the test's own, then on the real sound stack.
add_executable(sound_test desktop/AlertQueueTest.cpp desktop/SoundTest.cpp)
target_link_libraries(sound_test PRIVATE quarvel_sound GTest::gtest_main)
gtest_discover_tests(sound_test PROPERTIES LABELS desktop)

# The desktop files, checked by the distribution's own validators; the
# metainfo and the manual page as the build fills in their version and
# date (data/, built with the Qt program).
set(quarvel_data_dir ${PROJECT_SOURCE_DIR}/data)
set(quarvel_built_data_dir ${PROJECT_BINARY_DIR}/data)
add_test(NAME desktop_file
         COMMAND sh -c "out=$(desktop-file-validate \"$1\" 2>&1); rc=$?; echo \"$out\"; [ $rc -eq 0 ] && [ -z \"$out\" ]"
                 sh ${quarvel_data_dir}/org.example.Quarvel.desktop)
add_test(NAME desktop_icons
         COMMAND ${QUARVEL_PYTHON3} ${quarvel_data_dir}/icons/draw_icons.py --check)
set_tests_properties(desktop_file desktop_icons PROPERTIES LABELS desktop)
if(QUARVEL_WITH_QT)
  add_test(NAME desktop_metainfo
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktop/validate_metainfo.sh validate
                   ${quarvel_built_data_dir}/org.example.Quarvel.metainfo.xml)
  add_test(NAME desktop_manual
           COMMAND sh -c "out=$(LC_ALL=C.UTF-8 man --warnings -l \"$1\" 2>&1 >/dev/null); echo \"$out\"; [ -z \"$out\" ]"
                   sh ${quarvel_built_data_dir}/quarvel.6)
  set_tests_properties(desktop_metainfo desktop_manual PROPERTIES LABELS desktop)
endif()

# The apt sources that a Debian root of another release gets from this
# machine's (the roots of continuous integration and of the install check).
add_test(NAME package_root_sources
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktop/debian_root_sources.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(package_root_sources PROPERTIES LABELS "package;nosan")

# The Debian package: built with cpack from this tree, then inspected.
if(QUARVEL_WITH_QT)
  add_test(NAME package_deb
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktop/check_package.sh ${PROJECT_BINARY_DIR})
  # A packager's flags, from dpkg-buildflags, on every compile and link, last.
  add_test(NAME package_flags
           COMMAND ${QUARVEL_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/desktop/check_packager_flags.py ${PROJECT_SOURCE_DIR})
  set_tests_properties(package_deb package_flags PROPERTIES LABELS "package;nosan" TIMEOUT 300)
endif()
