# The layout-string record converter and the glossary conversion: their
# own sources only.
quorvel_fuzz_target(fuzz_layout_converter
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_layout_converter.cpp
  ${CMAKE_SOURCE_DIR}/store/layout_converter.cpp
  ${CMAKE_SOURCE_DIR}/store/layout_glossary.cpp)
