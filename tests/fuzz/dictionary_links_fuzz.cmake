# The link items a document file brings (its objects' and its own links to
# a dictionary): the readers sit on the object store, so the target
# compiles the program's subsystems and the platform beneath them.
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets PrintSupport)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LINKS_FUZZ_HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
set(LINKS_FUZZ_SOURCES)
foreach(dir platform store shell engine method idef0 idef1x dictionary exchange exports resources)
  file(GLOB_RECURSE found ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND LINKS_FUZZ_SOURCES ${found})
endforeach()
quorvel_fuzz_target(dictionary_links_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/dictionary_links_fuzz.cpp
                    ${LINKS_FUZZ_SOURCES})
target_link_libraries(dictionary_links_fuzz PRIVATE Qt6::Gui Qt6::Widgets Qt6::PrintSupport
                      PkgConfig::LINKS_FUZZ_HUNSPELL)
set_target_properties(dictionary_links_fuzz PROPERTIES AUTOMOC ON)
