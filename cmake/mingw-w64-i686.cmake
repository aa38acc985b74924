# Cross toolchain for the 32-bit Windows world: i686 mingw-w64 from Debian,
# posix thread model, like the x86-64 one (cmake/mingw-w64-x86_64.cmake), of
# which this is the 32-bit twin. Its programs start on 32-bit Windows 7 and
# later, where a PE32+ program does not.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(_dvr_triplet i686-w64-mingw32)
set(CMAKE_C_COMPILER ${_dvr_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_dvr_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_dvr_triplet}-windres)

# Libraries, headers and packages from the mingw sysroot only (see the x86-64
# toolchain file for why).
set(CMAKE_FIND_ROOT_PATH /usr/${_dvr_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static, so that the only imports are system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
