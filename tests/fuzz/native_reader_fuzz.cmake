# The native file reader reaches most of the store, so the target compiles
# the program's subsystems and the platform beneath them.
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets PrintSupport)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
set(NATIVE_FUZZ_SOURCES)
foreach(dir platform store shell engine method idef0 idef1x dictionary exchange exports resources)
  file(GLOB_RECURSE found ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND NATIVE_FUZZ_SOURCES ${found})
endforeach()
quorvel_fuzz_target(fuzz_native_reader ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_native_reader.cpp
                    ${NATIVE_FUZZ_SOURCES})
target_link_libraries(fuzz_native_reader PRIVATE Qt6::Gui Qt6::Widgets Qt6::PrintSupport
                      PkgConfig::FUZZ_HUNSPELL)
set_target_properties(fuzz_native_reader PROPERTIES AUTOMOC ON)
