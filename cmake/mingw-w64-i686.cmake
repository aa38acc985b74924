# Cross toolchain for the 32-bit Windows world: i686 mingw-w64 from Debian. Its
# programs start on 32-bit Windows 7 and later, where a PE32+ program does not.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(_dvr_triplet i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
