# The distribution folder a vendor ships: setup.exe with the setup catalog
# "version" beside it, built from the demo payload.
set(DVR_DIST_DIR ${CMAKE_BINARY_DIR}/dist)

add_custom_target(dist ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DVR_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DVR_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:setup> ${DVR_DIST_DIR}/setup.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/demo/version ${DVR_DIST_DIR}/version
  DEPENDS setup ${PROJECT_SOURCE_DIR}/demo/version
  COMMENT "Distribution folder ${DVR_DIST_DIR}"
  VERBATIM
)
