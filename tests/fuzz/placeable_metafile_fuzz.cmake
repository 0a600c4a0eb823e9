# The placeable metafile file's header check: its own source only (the
# metafile it admits is played by fuzz_metafile).
quorvel_fuzz_target(placeable_metafile_fuzz
  ${CMAKE_CURRENT_SOURCE_DIR}/placeable_metafile_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/shell/text_picture_exchange_placeable.cpp)
