# Metafile playback: the drawing layer with the kernel beneath it.
find_package(Qt6 REQUIRED COMPONENTS Gui PrintSupport)
file(GLOB METAFILE_FUZZ_SOURCES ${CMAKE_SOURCE_DIR}/platform/gdi/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/kernel/*.cpp ${CMAKE_SOURCE_DIR}/platform/user/message_box.cpp)
quorvel_fuzz_target(fuzz_metafile ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_metafile.cpp
                    ${METAFILE_FUZZ_SOURCES})
target_link_libraries(fuzz_metafile PRIVATE Qt6::Gui Qt6::PrintSupport)
