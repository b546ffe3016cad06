# The seven windows of the game: on the forms layer only, no Qt.
add_library(quarvel_units STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/Program.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit1.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit2.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit3.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit4.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit5.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit6.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit7.cpp
)
target_include_directories(quarvel_units PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quarvel_units PUBLIC forms PRIVATE quarvel_assets)
