# Every warning is an error in both builds: the Windows build is never run by a
# developer's eye before a user's, so the compiler is our first reviewer.
#
# The flags travel with the INTERFACE target dvr_warnings, which each of our
# targets links PRIVATE; code of others that a build compiles never sees them.
# Resource scripts are compiled by windres, which knows none of them.
include_guard(GLOBAL)

add_library(dvr_warnings INTERFACE)
target_compile_options(dvr_warnings INTERFACE "$<$<COMPILE_LANGUAGE:C,CXX>:-Wall;-Wextra;-Werror>")

# dvr_check_warnings(<folder>...)
# Stops the configure when a target compiled in one of the folders (or below)
# does not link dvr_warnings: a new target must not lose the compiler's review
# because its author forgot one line.
function(dvr_check_warnings)
  foreach(folder IN LISTS ARGN)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        get_target_property(links ${target} LINK_LIBRARIES)
        if(NOT "dvr_warnings" IN_LIST links)
          message(FATAL_ERROR "${target} (${folder}) does not link dvr_warnings: "
                              "target_link_libraries(${target} PRIVATE dvr_warnings)")
        endif()
      endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    dvr_check_warnings(${subfolders})
  endforeach()
endfunction()
