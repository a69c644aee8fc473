# Makes the engine's install file: OUTPUT_FOLDER/NAME_PREFIX.<commit>.zip holding PROGRAM_FOLDER's
# "Palvo" and "Plugins" at its root, their execute bits kept (the launcher's install restores them),
# the commit read from COMMIT_HEADER (the define PALVO_COMMIT). Install files of earlier commits in
# OUTPUT_FOLDER are removed first, so that one is left, the one the launcher's tool is given.
file(STRINGS "${COMMIT_HEADER}" commit_line REGEX "^#define PALVO_COMMIT \"[0-9a-f]+\"$")
string(REGEX REPLACE "^#define PALVO_COMMIT \"([0-9a-f]+)\"$" "\\1" commit "${commit_line}")

if(NOT commit MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "the build did not stamp the engine's commit in ${COMMIT_HEADER}")
endif()

find_program(ZIP_EXECUTABLE zip)

if(NOT ZIP_EXECUTABLE)
    message(FATAL_ERROR "the engine's install file is made with the zip tool, which is missing")
endif()

file(GLOB earlier "${OUTPUT_FOLDER}/${NAME_PREFIX}.*.zip")

if(earlier)
    file(REMOVE ${earlier})
endif()

file(MAKE_DIRECTORY "${PROGRAM_FOLDER}/Plugins")
set(install_file "${OUTPUT_FOLDER}/${NAME_PREFIX}.${commit}.zip")
execute_process(COMMAND "${ZIP_EXECUTABLE}" -q -r "${install_file}" Palvo Plugins
                WORKING_DIRECTORY "${PROGRAM_FOLDER}" RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    file(REMOVE "${install_file}")
    message(FATAL_ERROR "zip could not make ${install_file}")
endif()

message(STATUS "install file ${install_file}")
