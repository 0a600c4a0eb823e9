# The arrow network item's reader: its own source only.
quorvel_fuzz_target(arrow_network_fuzz
  ${CMAKE_CURRENT_SOURCE_DIR}/arrow_network_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/idef0/arrow_network_item.cpp)
