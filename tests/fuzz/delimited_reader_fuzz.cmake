# The delimited-field reader: its own source, with the file layer and the
# memory calls it makes stood in for by the target itself.
quorvel_fuzz_target(delimited_reader_fuzz
  ${CMAKE_CURRENT_SOURCE_DIR}/delimited_reader_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/exchange/delimited_reader.cpp)
