# The vendor's host tools, made by the native build (tools/) and run by the
# Windows build: the distribution builder, distbuild, checks the payload and
# makes the distribution folder (cmake/Dist.cmake); the payload packer,
# rarpack, packs the journeys' variants of it (tests/e2e/DistVariant.cmake);
# rarcat takes one file back out of an archive (the signing test).
# The Windows build knows them as the imported targets DvrHost::distbuild,
# DvrHost::rarpack and DvrHost::rarcat; DVR_DISTBUILD, DVR_RARPACK and
# DVR_RARCAT are the one place their paths are written. The scripts build the native world first, so the
# defaults hold.
include_guard(GLOBAL)

set(DVR_RARPACK ${PROJECT_SOURCE_DIR}/build/native/tools/rarpack
    CACHE FILEPATH "The host's payload packer, from the native build")
set(DVR_DISTBUILD ${PROJECT_SOURCE_DIR}/build/native/tools/distbuild
    CACHE FILEPATH "The host's distribution builder, from the native build")

set(DVR_RARCAT ${PROJECT_SOURCE_DIR}/build/native/tools/rarcat
    CACHE FILEPATH "The host's archive reader, from the native build")

add_executable(DvrHost::rarpack IMPORTED GLOBAL)
set_target_properties(DvrHost::rarpack PROPERTIES IMPORTED_LOCATION ${DVR_RARPACK})
add_executable(DvrHost::distbuild IMPORTED GLOBAL)
set_target_properties(DvrHost::distbuild PROPERTIES IMPORTED_LOCATION ${DVR_DISTBUILD})
add_executable(DvrHost::rarcat IMPORTED GLOBAL)
set_target_properties(DvrHost::rarcat PROPERTIES IMPORTED_LOCATION ${DVR_RARCAT})
