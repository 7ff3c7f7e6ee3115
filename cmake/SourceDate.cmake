# Run by cpack before it makes the package: sets SOURCE_DATE_EPOCH, which cpack uses for every
# time it writes, to the time of the source, so two builds of one source give the same package.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${CPACK_QUINDLE_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
        WORKING_DIRECTORY ${CPACK_QUINDLE_SOURCE_DIR}
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT epoch)
    execute_process(COMMAND dpkg-parsechangelog -l ${CPACK_QUINDLE_SOURCE_DIR}/resources/doc/changelog
        -S Timestamp
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
