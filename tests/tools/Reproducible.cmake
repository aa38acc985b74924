# cmake -P Reproducible.cmake -DDISTBUILD=<distbuild> -DSOURCE=<source tree> -DWORK=<scratch folder>
#   -DMINIMAL_PROGRAM=<the tool that writes a stand-in setup.exe>
#
# Builds the distribution of the demo payload twice, from two copies in
# different folders whose files have different times and permissions, into
# two different folders: the two data.rar must be the same bytes, in RAR 4,
# RAR 5 and compressed RAR 5, with and without SOURCE_DATE_EPOCH.
foreach(var DISTBUILD SOURCE WORK MINIMAL_PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "Reproducible.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# A stand-in setup.exe with the record slot the builder fills.
execute_process(COMMAND "${MINIMAL_PROGRAM}" "${WORK}/setup.exe" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "minimal_program failed: ${made}")
endif()

# files_differ(<first> <second> <variable>): <variable> is true when the two
# files' bytes differ (or one cannot be read).
function(files_differ first second variable)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${first}" "${second}" RESULT_VARIABLE different)
  set(${variable} ${different} PARENT_SCOPE)
endfunction()

function(make_payload folder)
  file(COPY "${SOURCE}/demo/payload/" DESTINATION "${folder}")
  file(COPY "${SOURCE}/tests/fixtures/carddriver/VID1204.inf" DESTINATION "${folder}/driver")
  file(WRITE "${folder}/driver/VID1204.sys" "the card's driver")
endfunction()

make_payload("${WORK}/first/payload")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
make_payload("${WORK}/second/somewhere/else/payload")
# Host details that must not reach the archive: times, permissions.
execute_process(COMMAND touch -d "2001-02-03 04:05:06" "${WORK}/second/somewhere/else/payload/dvr/dvr.exe")
execute_process(COMMAND chmod a-w "${WORK}/second/somewhere/else/payload/lumaris/readme.txt")

set(runs "rar4" "rar5" "compress" "epoch")
foreach(run IN LISTS runs)
  set(options "")
  set(environment "")
  if(run STREQUAL "rar5")
    set(options --rar5)
  elseif(run STREQUAL "compress")
    set(options --compress)
  elseif(run STREQUAL "epoch")
    set(environment ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1700000000)
  endif()
  foreach(which first second/somewhere/else)
    execute_process(
      COMMAND ${environment} "${DISTBUILD}" ${options} --setup "${WORK}/setup.exe"
              --version-catalog "${SOURCE}/demo/version" --logo "${SOURCE}/demo/logo/logo.bmp"
              "${WORK}/${which}/payload" "${WORK}/${which}/${run}-dist"
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "distbuild (${run}, ${which}) ended with ${status}:\n${output}${errors}")
    endif()
  endforeach()
  # setup.exe carries the record of the distribution's files.
  foreach(file data/data.rar setup.exe)
    files_differ("${WORK}/first/${run}-dist/${file}" "${WORK}/second/somewhere/else/${run}-dist/${file}" different)
    if(different)
      message(FATAL_ERROR "${run}: the two builds made different ${file}")
    endif()
  endforeach()
  message(STATUS "${run}: the two builds made the same data.rar and setup.exe")
endforeach()

files_differ("${WORK}/first/rar4-dist/data/data.rar" "${WORK}/first/epoch-dist/data/data.rar" different)
if(NOT different)
  message(FATAL_ERROR "SOURCE_DATE_EPOCH did not change the archive's times")
endif()

# --compress really compresses: the demo payload packs to well under half.
file(SIZE "${WORK}/first/rar5-dist/data/data.rar" stored)
file(SIZE "${WORK}/first/compress-dist/data/data.rar" compressed)
math(EXPR half "${stored} / 2")
if(NOT compressed LESS half)
  message(FATAL_ERROR "--compress: ${compressed} bytes against ${stored} stored")
endif()
file(REMOVE_RECURSE "${WORK}")
