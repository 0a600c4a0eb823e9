# The layout-string record converter: the converter's own source only.
quorvel_fuzz_target(fuzz_layout_converter
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_layout_converter.cpp
  ${CMAKE_SOURCE_DIR}/store/layout_converter.cpp)
