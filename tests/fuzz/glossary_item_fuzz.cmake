# The glossary item's reader and the merge of a page's glossary: both sit
# on the object store and the method layer, so the target compiles the
# program's subsystems and the platform beneath them.
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets PrintSupport)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLOSSARY_FUZZ_HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
set(GLOSSARY_FUZZ_SOURCES)
foreach(dir platform store shell engine method idef0 idef1x dictionary exchange exports resources)
  file(GLOB_RECURSE found ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND GLOSSARY_FUZZ_SOURCES ${found})
endforeach()
quorvel_fuzz_target(glossary_item_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/glossary_item_fuzz.cpp
                    ${GLOSSARY_FUZZ_SOURCES})
target_link_libraries(glossary_item_fuzz PRIVATE Qt6::Gui Qt6::Widgets Qt6::PrintSupport
                      PkgConfig::GLOSSARY_FUZZ_HUNSPELL)
set_target_properties(glossary_item_fuzz PROPERTIES AUTOMOC ON)
