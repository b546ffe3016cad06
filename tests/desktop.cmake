# The program on a real desktop: its alert sound, its desktop files and its
# Debian package. The files themselves are checked by the validators the
# distribution uses.

# src/sound is built here too, so its test needs no Qt.
if(NOT TARGET quarvel_sound)
  add_subdirectory(${PROJECT_SOURCE_DIR}/src/sound ${PROJECT_BINARY_DIR}/src/sound)
endif()
add_executable(sound_test e2e/SoundTest.cpp)
target_link_libraries(sound_test PRIVATE quarvel_sound GTest::gtest_main)
gtest_discover_tests(sound_test PROPERTIES LABELS desktop)
