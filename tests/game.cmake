# The game's behaviour, on the whole program built headless.
set(game_dir ${CMAKE_CURRENT_LIST_DIR}/game)
add_executable(game_test
  ${game_dir}/StartupTest.cpp
  ${game_dir}/WindowRulesTest.cpp
  ${game_dir}/SessionEndTest.cpp
  ${game_dir}/LayoutSplashTest.cpp
  ${game_dir}/LayoutBoardTest.cpp
  ${game_dir}/LayoutDialogsTest.cpp
  ${game_dir}/MovesTest.cpp
  ${game_dir}/SplashTest.cpp
  ${game_dir}/DialogsTest.cpp
  ${game_dir}/KeyboardTest.cpp
  ${game_dir}/MatrixTest.cpp
  ${game_dir}/ClockTest.cpp
  ${game_dir}/JudgeTest.cpp
  ${game_dir}/Timer2SwitchTest.cpp
  ${game_dir}/MarqueeTest.cpp
  ${game_dir}/IdleTest.cpp
  ${game_dir}/ResultWindowsTest.cpp
  ${game_dir}/ErrorBoxTest.cpp
  ${game_dir}/WholeGameTest.cpp
  ${game_dir}/AccessibilityTest.cpp
)
target_link_libraries(game_test PRIVATE quarvel_harness GTest::gtest_main)
gtest_discover_tests(game_test PROPERTIES LABELS game)

# A column outside 1 to 7 does not compile: each of these targets must
# fail to build, with the column's own message.
foreach(column 0 8)
  add_library(column_outside_the_board_${column} OBJECT EXCLUDE_FROM_ALL ${game_dir}/ColumnOutsideTheBoard.cpp)
  target_compile_definitions(column_outside_the_board_${column} PRIVATE COLUMN=${column})
  target_link_libraries(column_outside_the_board_${column} PRIVATE quarvel_units)
  add_test(NAME DropDisc.RefusesColumn${column}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target column_outside_the_board_${column})
  set_tests_properties(DropDisc.RefusesColumn${column} PROPERTIES LABELS game RESOURCE_LOCK build_tree
                       PASS_REGULAR_EXPRESSION "a column of the board is numbered 1 to 7")
endforeach()
