# The clipboard block reader sits on the native reader: its target is built
# from the native reader target's sources and libraries, once that target
# exists (the parts of this folder are read in name order).
function(quorvel_native_clipboard_fuzz)
  get_target_property(sources fuzz_native_reader SOURCES)
  list(FILTER sources EXCLUDE REGEX "fuzz_native_reader\\.cpp$")
  quorvel_fuzz_target(native_clipboard_fuzz
                      ${CMAKE_CURRENT_SOURCE_DIR}/native_clipboard_fuzz.cpp ${sources})
  get_target_property(libraries fuzz_native_reader LINK_LIBRARIES)
  target_link_libraries(native_clipboard_fuzz PRIVATE ${libraries})
  set_target_properties(native_clipboard_fuzz PROPERTIES AUTOMOC ON)
  add_dependencies(fuzz_all native_clipboard_fuzz)
endfunction()
cmake_language(DEFER CALL quorvel_native_clipboard_fuzz)
