# The distribution folder a vendor ships, built from the demo payload:
#   setup.exe, the setup catalog "version", data\data.rar, logo\logo.bmp.
# Programs of this build that belong in the payload (the uninstaller, the test
# products, the card driver) replace the demo's placeholders in a staged copy
# before it is packed, by the host's packer (cmake/HostPacker.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/HostPacker.cmake)
set(DVR_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(DVR_PAYLOAD_STAGE ${CMAKE_BINARY_DIR}/payload)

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
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DVR_DIST_DIR}/data ${DVR_DIST_DIR}/logo
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:setup> ${DVR_DIST_DIR}/setup.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/demo/version ${DVR_DIST_DIR}/version
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/demo/logo/logo.bmp ${DVR_DIST_DIR}/logo/logo.bmp
  COMMAND $<TARGET_FILE:DvrHost::rarpack> ${DVR_DIST_DIR}/data/data.rar ${DVR_PAYLOAD_STAGE} data
  DEPENDS setup ${stage_depends} ${PROJECT_SOURCE_DIR}/demo/version ${DVR_DEMO_PAYLOAD}
  COMMENT "Distribution folder ${DVR_DIST_DIR}"
  VERBATIM
)
