# Checks the order of layers and modules from the include lines of the sources.
#
#   cmake -DZEK_ROOT=<repository> [-DZEK_MODULE_ORDER_<Layer>=<Module>,<Module>,...]...
#         -P cmake/ZekCheckIncludeOrder.cmake
#
# Layers are the folders of Libraries/, in this order: Zek, Flox, Graphics,
# Pglsl, Pedid, PalvoSDK, Launcher; Applications/ comes after all of them. An
# include names a layer by its first folder ("Zek/Core/Object.h"), and its
# module by the second. Every file of Libraries/ and Applications/, tests
# included, may include only its own layer and the layers before it. A
# module's library sources (every file of the module but those under Tests/)
# may include only their own module and the modules before it in the layer's
# order, given by ZEK_MODULE_ORDER_<Layer> (folder names, comma-separated);
# a layer without an order given is not checked module by module.
# A layer may also be a module itself (Libraries/Launcher): when its order names the layer's own
# folder, the files directly in the layer folder and in its native/ and Tests/ are that module, and
# so are the includes "Launcher/X.h", "Launcher/native/X.h" and "Launcher/Tests/X.h".
#
# No include may climb out of its folder ("../Network/Service.h", "Core/../../Flox/X.h"): such a path
# hides the layer and module it reaches from the rule above, so any include with a ".." step fails.
#
# Each include that breaks an order is printed as "<file>:<line>: <include
# line>: <why>", and the script then fails. Includes of anything that is not a
# layer (JUCE, the standard library, files next to the source) are not checked.

cmake_minimum_required(VERSION 3.25)

if(NOT ZEK_ROOT OR NOT IS_DIRECTORY "${ZEK_ROOT}")
    message(FATAL_ERROR "ZekCheckIncludeOrder: set ZEK_ROOT to the repository root")
endif()

set(layers Zek Flox Graphics Pglsl Pedid PalvoSDK Launcher)
list(LENGTH layers applications_rank)

set(source_pattern "\\.(h|hh|hpp|hxx|inl|ipp|c|cc|cpp|cxx|m|mm)$")
set(include_pattern "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ZEK_ROOT}"
    "${ZEK_ROOT}/Libraries/*" "${ZEK_ROOT}/Applications/*")
list(SORT files)

# The line number of each include line of a file, in order (duplicates included).
function(_zek_include_line_numbers out_var path)
    file(READ "${path}" content)
    file(STRINGS "${path}" include_lines REGEX "${include_pattern}")
    set(numbers)
    set(offset 0)
    set(line_number 1)
    foreach(line IN LISTS include_lines)
        string(SUBSTRING "${content}" ${offset} -1 rest)
        string(FIND "${rest}" "${line}" position)
        if(position LESS 0)
            list(APPEND numbers "?")
            continue()
        endif()
        string(SUBSTRING "${rest}" 0 ${position} before)
        string(REGEX REPLACE "[^\n]" "" newlines "${before}")
        string(LENGTH "${newlines}" count)
        math(EXPR line_number "${line_number} + ${count}")
        list(APPEND numbers ${line_number})
        # The next search starts after this line (which holds no newline).
        string(LENGTH "${line}" length)
        math(EXPR offset "${offset} + ${position} + ${length}")
    endforeach()
    set(${out_var} "${numbers}" PARENT_SCOPE)
endfunction()

set(violations)

foreach(file IN LISTS files)
    if(NOT file MATCHES "${source_pattern}")
        continue()
    endif()

    string(REPLACE "/" ";" parts "${file}")
    list(GET parts 0 top)
    set(module "")
    set(is_test FALSE)

    if(top STREQUAL "Applications")
        set(rank ${applications_rank})
        set(layer "Applications")
    else()
        list(LENGTH parts depth)
        if(depth LESS 3)
            continue()
        endif()
        list(GET parts 1 layer)
        list(FIND layers "${layer}" rank)
        if(rank LESS 0)
            continue()   # not a layer (Libraries/Juce builds JUCE itself)
        endif()
        if(depth GREATER 3)
            list(GET parts 2 module)
        endif()
        if(file MATCHES "/Tests/")
            set(is_test TRUE)
        endif()
    endif()

    set(order "")
    if(DEFINED ZEK_MODULE_ORDER_${layer})
        string(REPLACE "," ";" order "${ZEK_MODULE_ORDER_${layer}}")
    endif()
    list(FIND order "${layer}" layer_is_module)
    if(layer_is_module GREATER_EQUAL 0 AND (depth EQUAL 3 OR module STREQUAL "native" OR module STREQUAL "Tests"))
        set(module "${layer}")
    endif()
    list(FIND order "${module}" module_rank)

    file(STRINGS "${ZEK_ROOT}/${file}" include_lines REGEX "${include_pattern}")
    set(file_violations)
    set(index 0)
    foreach(line IN LISTS include_lines)
        string(REGEX MATCH "${include_pattern}" matched "${line}")
        set(included "${CMAKE_MATCH_1}")
        string(STRIP "${line}" shown)
        set(why "")

        string(REPLACE "/" ";" included_parts "${included}")
        if(included MATCHES "(^|[/\\\\])\\.\\.([/\\\\]|$)")
            set(why "a relative include leaves its folder: name the layer and module (\"Layer/Module/File.h\")")
            list(APPEND file_violations "${index}|${shown}|${why}")
            math(EXPR index "${index} + 1")
            continue()
        endif()
        list(GET included_parts 0 included_layer)
        list(FIND layers "${included_layer}" included_rank)

        if(included_rank GREATER rank)
            set(why "layer ${included_layer} comes after ${layer}")
        elseif(included_rank EQUAL rank AND NOT is_test AND module_rank GREATER_EQUAL 0)
            list(LENGTH included_parts included_depth)
            set(included_module "")
            if(included_depth GREATER 2)
                list(GET included_parts 1 included_module)
            endif()
            if(layer_is_module GREATER_EQUAL 0 AND (included_depth EQUAL 2
                    OR included_module STREQUAL "native" OR included_module STREQUAL "Tests"))
                set(included_module "${layer}")
            endif()
            list(FIND order "${included_module}" included_module_rank)
            if(included_module_rank LESS 0)
                set(why "\"${included_module}\" is not a module of layer ${layer}")
            elseif(included_module_rank GREATER module_rank)
                set(why "module ${included_module} comes after ${module} in layer ${layer}")
            endif()
        endif()

        if(why)
            list(APPEND file_violations "${index}|${shown}|${why}")
        endif()
        math(EXPR index "${index} + 1")
    endforeach()

    if(file_violations)
        _zek_include_line_numbers(line_numbers "${ZEK_ROOT}/${file}")
        foreach(violation IN LISTS file_violations)
            string(REPLACE "|" ";" fields "${violation}")
            list(GET fields 0 index)
            list(GET fields 1 shown)
            list(GET fields 2 why)
            list(GET line_numbers ${index} line_number)
            list(APPEND violations "${file}:${line_number}: ${shown}: ${why}")
        endforeach()
    endif()
endforeach()

if(violations)
    list(LENGTH violations count)
    foreach(violation IN LISTS violations)
        message(NOTICE "${violation}")
    endforeach()
    message(FATAL_ERROR "${count} include(s) break the order of layers or modules "
        "(a layer includes only earlier layers; a module's sources, tests apart, only earlier modules)")
endif()

list(LENGTH files count)
message(STATUS "Include order: ${count} files checked, every include in order")
