# The executable: the seven windows on the Qt backend.
if(TARGET forms_qt AND TARGET quarvel_units AND NOT TARGET quarvel)
  add_executable(quarvel ${CMAKE_CURRENT_LIST_DIR}/Project1.cpp)
  target_link_libraries(quarvel PRIVATE forms_qt quarvel_units quarvel_assets quarvel_command_line)
  # Where the README's play command finds it.
  set_target_properties(quarvel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endif()
