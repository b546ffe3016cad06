# Drawing and input on the Qt backend, under Qt's offscreen platform: the
# program's real windows, grabbed to images and driven by real key and mouse
# events, in virtual time.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_library(quarvel_qt_testing STATIC qt/Offscreen.cpp)
target_include_directories(quarvel_qt_testing PUBLIC qt)
target_link_libraries(quarvel_qt_testing PUBLIC Qt6::Core)

add_executable(qt_backend_test
  qt/QtTestMain.cpp
  qt/BackendTest.cpp
  qt/BellTest.cpp
  qt/PlatformTest.cpp
  qt/QtManualTime.cpp
  qt/QtTimerTest.cpp
)
# The timer host runs the test scheduler's cases (forms/TimerSuite.h) and the
# idle scripts of the whole program (game/IdleScripts.h).
target_include_directories(qt_backend_test PRIVATE forms game)
target_link_libraries(qt_backend_test PRIVATE forms_qt quarvel_harness quarvel_assets quarvel_qt_testing Qt6::Test
                      GTest::gtest)
gtest_discover_tests(qt_backend_test
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS qt
  DISCOVERY_MODE PRE_TEST)

# The whole program on the offscreen platform, in virtual time: the tests
# below and the drawing tools of tools/ use it.
add_library(quarvel_qt_program STATIC qt/QtProgram.cpp)
target_link_libraries(quarvel_qt_program PUBLIC forms_qt quarvel_units quarvel_manual_time quarvel_qt_testing Qt6::Test)

add_executable(qt_program_test
  qt/QtTestMain.cpp
  qt/DrawingTest.cpp
  qt/KeyboardTest.cpp
  qt/AccessibilityTest.cpp
  qt/AccessibilityEventsTest.cpp
  qt/DesktopTest.cpp
)
target_link_libraries(qt_program_test PRIVATE quarvel_qt_program GTest::gtest)
gtest_discover_tests(qt_program_test
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS qt
  DISCOVERY_MODE PRE_TEST)

add_test(NAME qt_scaled_screen COMMAND qt_program_test --gtest_filter=ScaledScreen.*)
set_tests_properties(qt_scaled_screen PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2" LABELS qt)

# The command line, read by the real program before any display is needed.
add_executable(command_line_test qt/CommandLineTest.cpp)
target_link_libraries(command_line_test PRIVATE quarvel_command_line GTest::gtest_main)
target_compile_definitions(command_line_test PRIVATE
  QUARVEL_EXE="$<TARGET_FILE:quarvel>" QUARVEL_MANUAL="${PROJECT_BINARY_DIR}/data/quarvel.6")
add_dependencies(command_line_test quarvel)
gtest_discover_tests(command_line_test PROPERTIES LABELS qt DISCOVERY_MODE PRE_TEST)

