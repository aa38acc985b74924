# The distribution folder a vendor ships, built from the demo payload:
#   setup.exe, the setup catalog "version", data\data.rar, logo\logo.bmp.
# The payload is packed by rarpack, a host tool of the native build (the scripts
# build the native world first).
set(DVR_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(DVR_RARPACK ${PROJECT_SOURCE_DIR}/build/native/tools/rarpack
    CACHE FILEPATH "The host's payload packer, from the native build")

file(GLOB_RECURSE DVR_DEMO_PAYLOAD CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/demo/payload/*)

add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DVR_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DVR_DIST_DIR}/data ${DVR_DIST_DIR}/logo
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:setup> ${DVR_DIST_DIR}/setup.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/demo/version ${DVR_DIST_DIR}/version
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/demo/logo/logo.bmp ${DVR_DIST_DIR}/logo/logo.bmp
  COMMAND ${DVR_RARPACK} ${DVR_DIST_DIR}/data/data.rar ${PROJECT_SOURCE_DIR}/demo/payload data
  DEPENDS setup ${PROJECT_SOURCE_DIR}/demo/version ${DVR_DEMO_PAYLOAD}
  COMMENT "Distribution folder ${DVR_DIST_DIR}"
  VERBATIM
)
