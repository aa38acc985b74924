# cmake -P DistVariant.cmake: a copy of the distribution folder, changed for
# one journey (a planted DLL, a payload without the driver's INF or with
# over-long texts, a missing or unreadable payload archive).
#
#   -DDIST=<dist folder> -DSTAGE=<its staged payload> -DOUT=<new dist folder>
#       OUT.payload becomes the staged payload of the copy: what its journey
#       expects to be unpacked
#   -DDROP_INF=ON -DRARPACK=<packer>
#       the payload is packed again without "driver\VID1204.inf" (the driver
#       file stays)
#   -DLONG_TEXTS=ON -DRARPACK=<packer>
#       the payload is packed again with a catalog "info" whose install page
#       texts (the keys below, in every language) are each the key, a blank
#       and 300 digits "0123456789..." : longer than any buffer they are read
#       into, so every page shows them cut to its capacity
#   -DCOMPRESS=ON -DRARPACK=<packer>
#       the payload is packed again solid and compressed (rarpack --compress)
#   -DNO_ARCHIVE=ON
#       no "data\data.rar" (the data folder stays, empty)
#   -DTEXT_ARCHIVE=ON
#       a plain text file as "data\data.rar"
#   -DPLANT=<dll>
#       the DLL is put beside setup.exe, where a careless program would load it
foreach(var DIST STAGE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "DistVariant.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}" "${OUT}.payload")
file(MAKE_DIRECTORY "${OUT}/data" "${OUT}/logo")
file(COPY "${DIST}/setup.exe" "${DIST}/version" DESTINATION "${OUT}")
if(EXISTS "${DIST}/logo/logo.bmp")
  file(COPY "${DIST}/logo/logo.bmp" DESTINATION "${OUT}/logo")
endif()

if(NOT EXISTS "${STAGE}/info")
  message(FATAL_ERROR "${STAGE} has no info: build the dist target first")
endif()
file(COPY "${STAGE}/" DESTINATION "${OUT}.payload")

if(DROP_INF)
  if(NOT EXISTS "${OUT}.payload/driver/VID1204.inf")
    message(FATAL_ERROR "${STAGE} has no driver/VID1204.inf to leave out")
  endif()
  file(REMOVE "${OUT}.payload/driver/VID1204.inf")
  execute_process(COMMAND "${RARPACK}" "${OUT}/data/data.rar" "${OUT}.payload" data RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "rarpack failed: ${packed}")
  endif()
elseif(LONG_TEXTS)
  set(info "${OUT}.payload/info")
  execute_process(COMMAND iconv -f UTF-16 -t UTF-8 "${info}" OUTPUT_VARIABLE text RESULT_VARIABLE decoded)
  if(NOT decoded EQUAL 0)
    message(FATAL_ERROR "cannot read ${info} as UTF-16: ${decoded}")
  endif()
  string(REPEAT "0123456789" 30 digits)
  foreach(key DVR_install_directory Destination_folder Choose_folder Record_driver Driver_for_record COPY_FILE
              Processing_completed Setup_finish Run_DVR)
    if(NOT text MATCHES "\n${key}=")
      message(FATAL_ERROR "${info} has no key ${key}")
    endif()
    string(REGEX REPLACE "\n${key}=[^\r\n]*" "\n${key}=${key} ${digits}" text "${text}")
  endforeach()
  file(WRITE "${OUT}.info.utf8" "${text}")
  execute_process(COMMAND iconv -f UTF-8 -t UTF-16 "${OUT}.info.utf8" OUTPUT_FILE "${info}" RESULT_VARIABLE encoded)
  file(REMOVE "${OUT}.info.utf8")
  if(NOT encoded EQUAL 0)
    message(FATAL_ERROR "cannot write ${info} as UTF-16: ${encoded}")
  endif()
  execute_process(COMMAND "${RARPACK}" "${OUT}/data/data.rar" "${OUT}.payload" data RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "rarpack failed: ${packed}")
  endif()
elseif(COMPRESS)
  execute_process(COMMAND "${RARPACK}" --compress "${OUT}/data/data.rar" "${OUT}.payload" data
                  RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "rarpack failed: ${packed}")
  endif()
elseif(NO_ARCHIVE)
  # The data folder stays empty.
elseif(TEXT_ARCHIVE)
  file(WRITE "${OUT}/data/data.rar" "A plain text file where the payload archive belongs.\r\n")
else()
  file(COPY "${DIST}/data/data.rar" DESTINATION "${OUT}/data")
endif()

if(DEFINED PLANT)
  file(COPY "${PLANT}" DESTINATION "${OUT}")
endif()
message(STATUS "distribution variant: ${OUT}")
