# What both Windows toolchains share, included by cmake/mingw-w64-x86_64.cmake
# and cmake/mingw-w64-i686.cmake once each has named its processor and
# _dvr_triplet: mingw-w64 from Debian, posix thread model (std::thread and
# std::mutex need winpthread; the win32 flavour of g++ 12 has neither).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${_dvr_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_dvr_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_dvr_triplet}-windres)
# ar, ranlib, strip and objdump are found by CMake from the compiler's prefix.

# Libraries, headers and packages come from the mingw sysroot only. Debian also
# puts optional mingw builds there (libz-mingw-w64 and friends), so a project
# that finds a package must ask for it on purpose; host libraries never match.
set(CMAKE_FIND_ROOT_PATH /usr/${_dvr_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs must start on a bare Windows: libgcc, libstdc++ and winpthread are
# linked in, so the only imports left are system DLLs. The same holds for the
# DLLs we build (fixture controls): -static also keeps winpthread out of them.
# This is the one place that says so: every program and DLL of the Windows
# build, the robot included, links this way without asking for it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
