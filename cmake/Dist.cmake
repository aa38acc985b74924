# The distribution folder a vendor ships, built from the demo payload:
#   setup.exe, the setup catalog "version", data\data.rar, logo\logo.bmp.
# Programs of this build that belong in the payload (the uninstaller, the test
# products, the card driver) replace the demo's placeholders in a staged copy,
# which the host's distribution builder (cmake/HostPacker.cmake) checks and
# packs. The staged copy stays: the journeys hold what they see against it.
#
# Signing (unsigned unless set): DVR_SIGN_PKCS12 with DVR_SIGN_PASSWORD_FILE,
# or DVR_SIGN_CERT with DVR_SIGN_KEY; DVR_SIGN_TIMESTAMP names a timestamp
# server. See docs/building.md.
include(${CMAKE_CURRENT_LIST_DIR}/HostPacker.cmake)
set(DVR_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(DVR_PAYLOAD_STAGE ${CMAKE_BINARY_DIR}/payload)

set(DVR_SIGN_PKCS12 "" CACHE FILEPATH "Sign setup.exe and the uninstallers with this PKCS#12 file")
set(DVR_SIGN_CERT "" CACHE FILEPATH "Sign with this PEM certificate (with DVR_SIGN_KEY)")
set(DVR_SIGN_KEY "" CACHE FILEPATH "The PEM key of DVR_SIGN_CERT")
set(DVR_SIGN_PASSWORD_FILE "" CACHE FILEPATH "File holding the password of the signing key")
set(DVR_SIGN_TIMESTAMP "" CACHE STRING "RFC 3161 timestamp server for the signatures")
set(sign_options)
foreach(pair "PKCS12;--sign-pkcs12" "CERT;--sign-cert" "KEY;--sign-key" "PASSWORD_FILE;--sign-password-file"
             "TIMESTAMP;--sign-timestamp")
  list(GET pair 0 name)
  list(GET pair 1 option)
  if(DVR_SIGN_${name})
    list(APPEND sign_options ${option} ${DVR_SIGN_${name}})
  endif()
endforeach()

file(GLOB_RECURSE DVR_DEMO_PAYLOAD CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/demo/payload/*)

# Staging commands for every file registered with dvr_payload_file().
set(stage_commands)
set(stage_depends)
get_property(overlays GLOBAL PROPERTY DVR_PAYLOAD_OVERLAY)
foreach(overlay IN LISTS overlays)
  string(REPLACE "|" ";" fields "${overlay}")
  list(GET fields 0 source)
  list(GET fields 1 destination)
  if(TARGET ${source})
    set(source_file $<TARGET_FILE:${source}>)
    list(APPEND stage_depends ${source})
  else()
    set(source_file ${source})
    list(APPEND stage_depends ${source})
  endif()
  get_filename_component(destination_folder ${DVR_PAYLOAD_STAGE}/${destination} DIRECTORY)
  list(APPEND stage_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${destination_folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${source_file} ${DVR_PAYLOAD_STAGE}/${destination})
endforeach()

add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DVR_DIST_DIR} ${DVR_PAYLOAD_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/demo/payload ${DVR_PAYLOAD_STAGE}
  ${stage_commands}
  # Every warning is an error but the one the test driver earns: it has no
  # signed catalog, as no real card's driver lacks.
  COMMAND $<TARGET_FILE:DvrHost::distbuild> ${sign_options} --arch ${DVR_WINDOWS_ARCH} -W -Wno-driver-catalog
          --setup $<TARGET_FILE:setup> --version-catalog ${PROJECT_SOURCE_DIR}/demo/version
          --logo ${PROJECT_SOURCE_DIR}/demo/logo/logo.bmp ${DVR_PAYLOAD_STAGE} ${DVR_DIST_DIR}
  # A new distbuild (a check more, a fix) makes the folder again.
  DEPENDS setup ${stage_depends} ${DVR_DISTBUILD} ${PROJECT_SOURCE_DIR}/demo/version ${PROJECT_SOURCE_DIR}/demo/logo/logo.bmp
          ${DVR_DEMO_PAYLOAD}
  COMMENT "Distribution folder ${DVR_DIST_DIR}"
  VERBATIM
)
