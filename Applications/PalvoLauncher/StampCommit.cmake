# Writes OUTPUT, a header defining MACRO (PALVO_LAUNCHER_COMMIT when not given): the first ten lower-case hexadecimal
# characters of the commit checked out in SOURCE_DIR, or "0000000000" without git or a commit. Run at
# every build; the header is rewritten only when the commit changed, so nothing else rebuilds.
set(commit "0000000000")
if(NOT MACRO)
    set(MACRO PALVO_LAUNCHER_COMMIT)
endif()
find_package(Git QUIET)

if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse HEAD
                    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE head RESULT_VARIABLE result
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(TOLOWER "${head}" head)

    if(result EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
        string(LENGTH "${head}" length)
        if(length GREATER_EQUAL 10)
            string(SUBSTRING "${head}" 0 10 commit)
        endif()
    endif()
endif()

set(text "#pragma once\n#define ${MACRO} \"${commit}\"\n")

if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
endif()

if(NOT "${previous}" STREQUAL "${text}")
    file(WRITE "${OUTPUT}" "${text}")
endif()
