# The built-in pictures, icons and glyph, and the JPEG decoder that reads
# them: checks of every asset, damaged data, the fuzz corpus as a regression
# test, and a check that the drawing script still makes the committed files.

add_executable(assets_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/AssetFormatTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/JpegDamageTest.cpp)
target_link_libraries(assets_tests PRIVATE quarvel_assets forms GTest::gtest_main)
gtest_discover_tests(assets_tests)

# Re-draws every asset into a scratch folder and compares the bytes, so a
# change to the script cannot go in without the files it makes.
add_test(NAME assets_reproducible
  COMMAND ${CMAKE_COMMAND}
    -DPYTHON=${QUARVEL_PYTHON3}
    -DASSETS=${PROJECT_SOURCE_DIR}/assets
    -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/assets_redrawn
    -P ${CMAKE_CURRENT_SOURCE_DIR}/assets/Reproducible.cmake)
# Python under the sanitizer build's environment proves nothing more.
set_tests_properties(assets_reproducible PROPERTIES LABELS nosan TIMEOUT 300)

# The fuzz targets of the decoder and of the bitmap reader, built with the
# ordinary compiler and run once over their corpora; fuzz/run.sh does the
# fuzzing itself.
set(quarvel_jpeg_decoder forms)
if(TARGET quarvel_dib_reader)
  set(quarvel_dib_reader quarvel_dib_reader)
endif()
add_subdirectory(${PROJECT_SOURCE_DIR}/fuzz ${CMAKE_CURRENT_BINARY_DIR}/fuzz)

