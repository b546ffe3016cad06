# The forms layer alone: window rules, dispatch, timers, conversions, keys.
set(forms_test_dir ${CMAKE_CURRENT_LIST_DIR}/forms)
add_executable(forms_test
  ${forms_test_dir}/ApplicationTest.cpp
  ${forms_test_dir}/WindowRulesTest.cpp
  ${forms_test_dir}/DispatchTest.cpp
  ${forms_test_dir}/TimerTest.cpp
  ${forms_test_dir}/ConversionsTest.cpp
  ${forms_test_dir}/KeyboardTest.cpp
  ${forms_test_dir}/ControlsTest.cpp
  ${forms_test_dir}/PictureTest.cpp
)
target_include_directories(forms_test PRIVATE ${forms_test_dir})
target_link_libraries(forms_test PRIVATE quarvel_recording quarvel_manual_time quarvel_assets GTest::gtest_main)
gtest_discover_tests(forms_test PROPERTIES LABELS forms)
