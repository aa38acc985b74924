# The resources of a shipped program: its script res/<target>.rc, compiled by
# windres, names pictures and a manifest that CMake does not see; they are
# made dependencies of the script here, so a new picture builds the program
# again. The manifest names the processor the program is built for (it and
# the common controls it asks for must match it): it is made from
# res/<target>.manifest.in into res/ of the build folder, where windres finds
# it. Called from the folder that defines the program, with the pictures'
# names in its res/.
include_guard(GLOBAL)

function(dvr_program_resources target)
  set(resource_files ${ARGN})
  list(TRANSFORM resource_files PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/res/)
  configure_file(res/${target}.manifest.in res/${target}.manifest @ONLY)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/res)
  list(APPEND resource_files ${CMAKE_CURRENT_BINARY_DIR}/res/${target}.manifest)
  set_source_files_properties(res/${target}.rc PROPERTIES OBJECT_DEPENDS "${resource_files}")
endfunction()
