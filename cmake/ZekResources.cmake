# The project's resources beside a program: the user-interface service looks for its "Skins" folder
# by searching upward from the folder of the running executable, so a program built into the build
# tree finds the installation's skins only when they are copied next to it.
#
#   zek_copy_resources(<target>)
#
# After each build of <target>, copies the contents of the repository's Resources folder (Skins, ...)
# into the folder of the target's executable. Files are only ever added or replaced.
function(zek_copy_resources target)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "zek_copy_resources: no target ${target}")
    endif()

    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/Resources" "$<TARGET_FILE_DIR:${target}>"
        COMMENT "Copying the resources beside ${target}"
        VERBATIM)
endfunction()
