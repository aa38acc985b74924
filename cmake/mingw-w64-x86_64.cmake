# Cross toolchain for the Windows world: x86-64 mingw-w64 from Debian.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_dvr_triplet x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
