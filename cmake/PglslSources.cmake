# The pglsl shader sources of a module, compiled in.
#
#   pglsl_compile_sources(<target> <folder>)
#
# Each <Name>.pglsl of <folder> (relative to the calling folder) becomes the header "<Name>.pglsl.h" (in the folder's binary
# ShaderSources/ folder, put on <target>'s private include path) defining the text constants
# <Name>PglslSource (the file's text) and <Name>PglslOrigin (the file's path in the source tree).
# Editing a source regenerates its header at the next build.
function(pglsl_compile_sources target folder)
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.pglsl")
    foreach(source IN LISTS sources)
        get_filename_component(source_name "${source}" NAME_WE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
        file(READ "${source}" source_text)
        file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/ShaderSources/${source_name}.pglsl.h"
             CONTENT "#pragma once\n// Generated from ${source_name}.pglsl: edit that file.\ninline constexpr const char* ${source_name}PglslSource = R\"pglsl(@source_text@)pglsl\";\ninline constexpr const char* ${source_name}PglslOrigin = \"@source@\";\n"
             @ONLY)
    endforeach()
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/ShaderSources")
endfunction()
