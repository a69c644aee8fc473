# The UI descriptions of a module's designed widgets, compiled in.
#
#   flox_compile_descriptions(<target>)
#
# Each <Name>.flox of the calling folder becomes the header "<Name>.flox.h" (in the folder's binary
# Descriptions/ folder, put on <target>'s private include path) defining the text constant
# <Name>FloxSource. Editing a description regenerates its header at the next build.
function(flox_compile_descriptions target)
    file(GLOB descriptions CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.flox")
    foreach(description IN LISTS descriptions)
        get_filename_component(description_name "${description}" NAME_WE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${description}")
        file(READ "${description}" description_text)
        file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/Descriptions/${description_name}.flox.h"
             CONTENT "#pragma once\n// Generated from ${description_name}.flox: edit that file.\ninline constexpr const char* ${description_name}FloxSource = R\"flox(@description_text@)flox\";\n"
             @ONLY)
    endforeach()
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/Descriptions")
endfunction()
