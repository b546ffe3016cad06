# The whole program under random events in virtual time. A short run belongs
# to the game's tests; the million-event run has a label of its own, soak
# (about 3 s optimised, a minute under the sanitizers).
set(soak_dir ${CMAKE_CURRENT_LIST_DIR}/soak)
add_executable(soak_test
  ${soak_dir}/Invariants.cpp
  ${soak_dir}/InvariantsTest.cpp
  ${soak_dir}/SoakEvents.cpp
  ${soak_dir}/SoakRun.cpp
  ${soak_dir}/SoakTest.cpp
)
target_include_directories(soak_test PRIVATE ${soak_dir})
target_link_libraries(soak_test PRIVATE quarvel_harness GTest::gmock GTest::gtest_main)

add_test(NAME soak_short COMMAND soak_test)
set_tests_properties(soak_short PROPERTIES LABELS game ENVIRONMENT "QUARVEL_SOAK_EVENTS=20000")
add_test(NAME soak_million COMMAND soak_test --gtest_filter=Soak.*)
# Started first, so that a parallel run does the other tests meanwhile.
set_tests_properties(soak_million PROPERTIES LABELS soak TIMEOUT 1800 COST 1000
                     ENVIRONMENT "QUARVEL_SOAK_EVENTS=1000000")
