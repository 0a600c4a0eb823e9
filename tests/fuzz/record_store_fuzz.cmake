# The record store's reader and its crash recovery, and the dictionary's
# readers of the records it holds: the store reaches the
# memory blocks (and through them the settings and the message box), so the
# targets compile the program's subsystems and the platform beneath them.
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets PrintSupport)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STORE_FUZZ_HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
set(RECORD_STORE_FUZZ_SOURCES)
foreach(dir platform store shell engine method idef0 idef1x dictionary exchange exports resources)
  file(GLOB_RECURSE found ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND RECORD_STORE_FUZZ_SOURCES ${found})
endforeach()
foreach(target record_store_reader_fuzz record_store_recovery_fuzz dictionary_records_fuzz)
  quorvel_fuzz_target(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${target}.cpp
                      ${RECORD_STORE_FUZZ_SOURCES})
  target_link_libraries(${target} PRIVATE Qt6::Gui Qt6::Widgets Qt6::PrintSupport
                        PkgConfig::STORE_FUZZ_HUNSPELL)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endforeach()
