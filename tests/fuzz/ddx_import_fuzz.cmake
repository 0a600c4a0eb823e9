# The dictionary import (DDX): the reader sits on the record store, the
# type table and the object store, so the target compiles the program's
# subsystems and the platform beneath them.
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets PrintSupport)
find_package(PkgConfig REQUIRED)
pkg_check_modules(DDX_FUZZ_HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
set(DDX_FUZZ_SOURCES)
foreach(dir platform store shell engine method idef0 idef1x dictionary exchange exports resources)
  file(GLOB_RECURSE found ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND DDX_FUZZ_SOURCES ${found})
endforeach()
quorvel_fuzz_target(ddx_import_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/ddx_import_fuzz.cpp
                    ${DDX_FUZZ_SOURCES})
target_link_libraries(ddx_import_fuzz PRIVATE Qt6::Gui Qt6::Widgets Qt6::PrintSupport
                      PkgConfig::DDX_FUZZ_HUNSPELL)
set_target_properties(ddx_import_fuzz PROPERTIES AUTOMOC ON)
