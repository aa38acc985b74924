# cmake -DFILE=<program> -DLIMIT=<bytes> -P SizeLimit.cmake
# Fails when FILE has more than LIMIT bytes, or is missing.
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} is missing")
endif()
file(SIZE "${FILE}" size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${FILE} has ${size} bytes, more than the ${LIMIT} it may have")
endif()
message(STATUS "${FILE}: ${size} of at most ${LIMIT} bytes")
