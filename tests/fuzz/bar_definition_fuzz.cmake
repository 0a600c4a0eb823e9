# The bar definition reader: its own source only.
quorvel_fuzz_target(bar_definition_fuzz
  ${CMAKE_CURRENT_SOURCE_DIR}/bar_definition_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/shell/bar_definitions.cpp)
