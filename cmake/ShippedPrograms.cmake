# How the Windows world builds what it ships: small programs that two builds
# of the same source, in any two folders, make byte for byte alike.
#
# Every object of the world is compiled into sections of its own and with
# debug information; the linker keeps only the sections a program reaches and
# writes no time stamp. dvr_shipped_program() then strips a program: the
# debug information stays beside it in the build folder, for crash analysis.
# The windows preset builds MinSizeRel (-Os): built Release (-O3), setup.exe
# comes out about 140 KB larger, over its size limit (tests/release).
include_guard(GLOBAL)

set(_dvr_compiled $<COMPILE_LANGUAGE:C,CXX>)

# One section per function and per object: what nothing calls goes at link.
add_compile_options($<${_dvr_compiled}:-ffunction-sections> $<${_dvr_compiled}:-fdata-sections>)
# Debug information does not change the code; the shipped programs lose it
# again (dvr_shipped_program).
add_compile_options($<${_dvr_compiled}:-g>)
# No folder of this build in an object (debug information, __FILE__): the
# source folder reads as "src", the build folder as "build", libarchive's
# prefix (its cache lies below the home folder) as "libarchive". The build
# folder comes last as it may lie inside the source folder, and the compiler
# tries the last mapping first.
include(${CMAKE_CURRENT_LIST_DIR}/LibArchive.cmake)
add_compile_options(
  $<${_dvr_compiled}:-ffile-prefix-map=${DVR_LIBARCHIVE_PREFIX}=libarchive>
  $<${_dvr_compiled}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=src>
  $<${_dvr_compiled}:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>)

add_link_options(-Wl,--gc-sections -Wl,--no-insert-timestamp)

# Hardening: a canary in every function with an array or an address-taken
# local (-fstack-protector-strong), and the checked variants of memcpy,
# strcpy, sprintf and their kin where the compiler knows the size of the
# destination (_FORTIFY_SOURCE, which mingw-w64's headers implement with
# __builtin___*_chk). Both need the stack-protector library (libssp); on the
# link line -fstack-protector-strong makes the compiler link it, statically
# here like the rest of the runtime. A kernel driver of the test fixtures
# opts out (it has no C library to call).
# The linker already marks every program and DLL DYNAMIC_BASE, NX_COMPAT and,
# in the 64-bit world, HIGH_ENTROPY_VA, and keeps its relocations;
# tests/release checks all of it in the shipped files.
add_compile_options($<${_dvr_compiled}:-fstack-protector-strong>)
add_compile_definitions($<${_dvr_compiled}:_FORTIFY_SOURCE=2>)
add_link_options(-fstack-protector-strong)

# Static libraries without owners, dates or modes of their members.
foreach(_dvr_lang C CXX)
  set(CMAKE_${_dvr_lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_dvr_lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_dvr_lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()

# Makes the target file of the program `target` the one that ships: stripped,
# with a link (name and checksum) to `<file>.debug` beside it, which keeps the
# debug information. The linker's map of the program is `<target>.map` in
# the same folder: what each library and object adds to it. Called from the
# folder that defines the program, whose build folder holds it.
function(dvr_shipped_program target)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}${CMAKE_EXECUTABLE_SUFFIX})
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  target_link_options(${target} PRIVATE -Wl,-Map=${map})
  # objcopy and strip write the header of the file anew, with the time of day
  # unless SOURCE_DATE_EPOCH says otherwise: 0, as the linker leaves it.
  set(tool ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${tool} ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
    COMMAND ${tool} ${CMAKE_STRIP} --strip-all ${file}
    COMMAND ${tool} ${CMAKE_OBJCOPY} --add-gnu-debuglink=${file}.debug ${file}
    BYPRODUCTS ${map} ${file}.debug
    COMMENT "Stripping ${target}, its debug information beside it"
    VERBATIM)
endfunction()
