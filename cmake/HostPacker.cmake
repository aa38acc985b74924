# The payload packer, rarpack, is a host tool: the native build makes it
# (tools/), and the Windows build runs it to pack data\data.rar and the
# journeys' variants of the distribution folder. The Windows build knows it as
# the imported target DvrHost::rarpack; DVR_RARPACK is the one place its path
# is written. The scripts build the native world first, so the default holds.
include_guard(GLOBAL)

set(DVR_RARPACK ${PROJECT_SOURCE_DIR}/build/native/tools/rarpack
    CACHE FILEPATH "The host's payload packer, from the native build")

add_executable(DvrHost::rarpack IMPORTED GLOBAL)
set_target_properties(DvrHost::rarpack PROPERTIES IMPORTED_LOCATION ${DVR_RARPACK})
