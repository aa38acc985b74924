# cmake -P DistVariant.cmake: a copy of the distribution folder, changed for
# one journey (a planted DLL, a payload without the driver's INF or with
# over-long texts, a missing or unreadable payload archive).
#
#   -DDIST=<dist folder> -DSTAGE=<its staged payload> -DOUT=<new dist folder>
#   -DSETUP=<setup.exe as built>
#       OUT.payload becomes the staged payload of the copy: what its journey
#       expects to be unpacked. A copy whose archive is packed again here (not
#       by distbuild) gets setup.exe as built, which carries no record of the
#       distribution and so reads the files beside it as they are.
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
#   -DSWAP_ARCHIVE=ON -DRARPACK=<packer>
#       the distribution as distbuild made it, and beside it OUT.swap/data.rar:
#       a payload archive of someone else's (the staged payload with another
#       dvr\dvr.exe), which the journey puts in place of data\data.rar while
#       the language dialog is up
#   -DSWAP_VERSION=ON
#       the distribution as distbuild made it, but with a "version" catalog of
#       someone else's (other Portuguese texts) put in its place
#   -DUNICODE_LISTS=ON -DRARPACK=<packer>
#       the payload is packed again with both file lists in Unicode, each
#       naming files of Portuguese and Chinese names more: the client's in
#       UTF-8 with its byte-order mark, the recorder's in UTF-16 LE with its
#       byte-order mark; no single code page holds all those names
#   -DDEPENDENT_CONTROL=<ocx> -DHELPER=<dll> -DRARPACK=<packer>
#       the payload is packed again with <ocx> as the English browser control
#       and <dll>, the DLL it needs beside it, as "dvr\orvhelp.dll", named
#       in the recorder's list, so that the recorder's install puts it
#       beside the control (the 64-bit control, or the 32-bit one that the
#       64-bit setup must unregister without loading it)
#   -DPLANT=<dll>
#       the DLL is put beside setup.exe, where a careless program would load it
foreach(var DIST STAGE OUT SETUP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "DistVariant.cmake needs -D${var}=...")
  endif()
endforeach()

# pack(<archive> <folder> [rarpack options...]): <folder> packed as a
# payload archive.
function(pack archive folder)
  execute_process(COMMAND "${RARPACK}" ${ARGN} "${archive}" "${folder}" data RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "rarpack failed: ${packed}")
  endif()
endfunction()

# repack_payload([rarpack options...]): the copy's payload archive packed
# again from OUT.payload, with setup.exe as built, which reads it as it is.
function(repack_payload)
  pack("${OUT}/data/data.rar" "${OUT}.payload" ${ARGN})
  file(COPY_FILE "${SETUP}" "${OUT}/setup.exe")
endfunction()

# write_utf16(<file> <text>): <text> as iconv's UTF-16, the byte-order mark
# FF FE and little-endian after it, as the catalogs and a Unicode file list
# hold their text. The UTF-8 text waits beside the file meanwhile.
function(write_utf16 file text)
  file(WRITE "${file}.utf8" "${text}")
  execute_process(COMMAND iconv -f UTF-8 -t UTF-16 "${file}.utf8" OUTPUT_FILE "${file}" RESULT_VARIABLE encoded)
  file(REMOVE "${file}.utf8")
  if(NOT encoded EQUAL 0)
    message(FATAL_ERROR "cannot write ${file} as UTF-16: ${encoded}")
  endif()
endfunction()

file(REMOVE_RECURSE "${OUT}" "${OUT}.payload" "${OUT}.swap")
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
  repack_payload()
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
  write_utf16("${info}" "${text}")
  repack_payload()
elseif(UNICODE_LISTS)
  set(portuguese "informação.txt")
  set(chinese "说明.txt")
  foreach(pair "lumaris;UTF-8;${portuguese};${chinese}" "dvr;UTF-16;${portuguese};help\\${chinese}")
    list(GET pair 0 product)
    list(GET pair 1 encoding)
    list(GET pair 2 first)
    list(GET pair 3 second)
    set(list "${OUT}.payload/${product}/file")
    file(READ "${list}" lines)
    foreach(name IN ITEMS "${first}" "${second}")
      string(REPLACE "\\" "/" host_name "${name}")
      file(WRITE "${OUT}.payload/${product}/${host_name}" "${product}: ${name}\r\n")
      string(APPEND lines "${name}\r\n")
    endforeach()
    if(encoding STREQUAL "UTF-8")
      # EF BB BF, then the text.
      execute_process(COMMAND printf "\\357\\273\\277" OUTPUT_FILE "${list}" RESULT_VARIABLE encoded)
      if(NOT encoded EQUAL 0)
        message(FATAL_ERROR "cannot write ${list} as UTF-8: ${encoded}")
      endif()
      file(APPEND "${list}" "${lines}")
    else()
      write_utf16("${list}" "${lines}")
    endif()
  endforeach()
  repack_payload()
elseif(DEFINED DEPENDENT_CONTROL)
  file(COPY_FILE "${DEPENDENT_CONTROL}" "${OUT}.payload/orvanta/English/orvanta.ocx")
  file(COPY_FILE "${HELPER}" "${OUT}.payload/dvr/orvhelp.dll")
  file(READ "${OUT}.payload/dvr/file" list)
  file(WRITE "${OUT}.payload/dvr/file" "orvhelp.dll\r\n${list}")
  repack_payload()
elseif(COMPRESS)
  repack_payload(--compress)
elseif(NO_ARCHIVE)
  # The data folder stays empty.
elseif(TEXT_ARCHIVE)
  file(WRITE "${OUT}/data/data.rar" "A plain text file where the payload archive belongs.\r\n")
  file(COPY_FILE "${SETUP}" "${OUT}/setup.exe")
elseif(SWAP_ARCHIVE)
  file(COPY "${DIST}/data/data.rar" DESTINATION "${OUT}/data")
  set(foreign "${OUT}.swap/payload")
  file(COPY "${STAGE}/" DESTINATION "${foreign}")
  file(WRITE "${foreign}/dvr/dvr.exe" "someone else's program")
  pack("${OUT}.swap/data.rar" "${foreign}")
  file(REMOVE_RECURSE "${foreign}")
elseif(SWAP_VERSION)
  file(COPY "${DIST}/data/data.rar" DESTINATION "${OUT}/data")
  write_utf16("${OUT}/version" "[Portuguese]\r\nSetup=Instale isto\r\nSelect_language=Escolha\r\nNext=Clique >\r\n")
else()
  file(COPY "${DIST}/data/data.rar" DESTINATION "${OUT}/data")
endif()

if(DEFINED PLANT)
  file(COPY "${PLANT}" DESTINATION "${OUT}")
endif()
message(STATUS "distribution variant: ${OUT}")
