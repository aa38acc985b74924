# dvr_payload_file(<target or file> <path below the payload folder>)
# Puts a program of this build (or a file) into the payload that the dist
# target packs, replacing the demo's placeholder of that name.
function(dvr_payload_file source destination)
  set_property(GLOBAL APPEND PROPERTY DVR_PAYLOAD_OVERLAY "${source}|${destination}")
endfunction()
