# Virtual time and the recording backend alone serve the tests of the forms
# layer; the harness adds the whole program, for the game's tests, the soak
# test and the benchmarks. The GoogleTest fixture is a header on top
# (GameTest.h).
add_library(quarvel_manual_time STATIC ${CMAKE_CURRENT_LIST_DIR}/ManualScheduler.cpp)
target_include_directories(quarvel_manual_time PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quarvel_manual_time PUBLIC forms)

add_library(quarvel_recording STATIC ${CMAKE_CURRENT_LIST_DIR}/RecordingBackend.cpp)
target_include_directories(quarvel_recording PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quarvel_recording PUBLIC forms)

add_library(quarvel_harness STATIC ${CMAKE_CURRENT_LIST_DIR}/ProgramHarness.cpp)
target_include_directories(quarvel_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quarvel_harness PUBLIC quarvel_units quarvel_recording quarvel_manual_time)
