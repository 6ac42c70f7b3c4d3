# Fails when EXE is missing or larger than LIMIT bytes.
if(NOT EXISTS "${EXE}")
    message(FATAL_ERROR "${EXE} is missing")
endif()
file(SIZE "${EXE}" size)
if(size GREATER LIMIT)
    message(FATAL_ERROR "${EXE} is ${size} bytes, more than ${LIMIT}")
endif()
message(STATUS "${EXE}: ${size} of ${LIMIT} bytes")
