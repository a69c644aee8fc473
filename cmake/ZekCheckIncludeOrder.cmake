# Checks the order of layers and modules from the include lines of the sources.
#
#   cmake -DZEK_ROOT=<repository> [-DZEK_MODULE_ORDER_<Layer>=<Module>,<Module>,...]...
#         -P cmake/ZekCheckIncludeOrder.cmake
#
# Layers are the folders of Libraries/, in this order: Zek, Flox,
# Pedid, Pglsl, Graphics, PalvoSDK, Launcher; Applications/ comes after all of them. An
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
# Such a layer module may also own sub-folders of the layer folder (Libraries/PalvoSDK/Engine), given
# by ZEK_MODULE_FOLDERS_<Layer> (folder names, comma-separated): their files and includes are the
# layer module's too.
#
# Folders of a layer module. A layer module whose folders call each other both ways by design (the
# SDK: elements find their engine, the engine updates elements) still has an order of its folders,
# given by ZEK_FOLDER_RANKS_<Layer>: its ranks from the bottom up, comma-separated, each rank one or
# more entries joined by "+". An entry is a folder of the layer ("Engine/Device"; "." for the files
# directly in the layer folder), which covers its sub-folders that are not entries themselves, or a
# file-name pattern with "*" ("PalvoSDK*Library.cpp"), which ranks the files of that name wherever they
# are. A file's rank is that of its most specific entry (a pattern first); native/ and Tests/ belong to
# the folder that holds them. Every library file and every included file of the module must have a rank.
# - A header (.h, .hh, .hpp, .hxx, .inl, .ipp) includes only its own rank and below: a header that
#   includes a higher folder fails, whatever the table below says.
# - A source (.cpp and the like) may include a header of a higher rank only where the module's seam
#   table allows it: the file ZEK_SEAMS_<Layer> (a path from the repository root) holds one row per
#   line, "<from> | <to> | <mechanism> | <why>", where from is a folder of the layer (its own sources,
#   not its sub-folders') or a source file, to the header (both relative to the layer folder),
#   mechanism "include", "hook" or "marker", and why the reason in words of the system. An "include"
#   row lets from's sources include to, which must rank above from and be included there; a "hook"
#   or "marker" row names a header at or below from's rank through which from reaches a later folder
#   without including it (a zek::Hook that the later folder fills, a marker class it derives from),
#   and from must include it. A row that allows nothing, names a missing file or folder, or is
#   malformed fails. "#" starts a comment line.
# Tests include any folder of their layer.
#
# No include may climb out of its folder ("../Network/Service.h", "Core/../../Flox/X.h"): such a path
# hides the layer and module it reaches from the rule above, so any include with a ".." step fails.
#
# Class look-ups by name follow the same order: a call findClass ("Name"), hasClass ("Name"),
# getTemplateClass ("Name", ...) or resolveClassExpression ("Name...") may name only a class or
# template that its own module or an earlier one defines (tests: their own layer or an earlier one), so
# that no module reaches a later one at run time where the include check cannot see it. A name is
# defined where the meta-class or generator that a registration row names is declared
# (registerClass<VoidClass> ("Void") with "class VoidClass" in Zek/Atomic/Void.h: module Atomic), or, for
# addClassGenerator ("Name", ...), where that row is. A library source that looks up a name no layer
# defines fails too: it can only be a later layer's class. Look-ups of computed names (typeid, a
# variable) are not checked. A later module lends what an earlier one needs through a hook instead
# (Zek/Core/Hook.h).
#
# Each include or look-up that breaks an order is printed as "<file>:<line>: <line>: <why>", and
# the script then fails. Includes of anything that is not a layer (JUCE, the standard library, files
# next to the source) are not checked.

cmake_minimum_required(VERSION 3.25)

if(NOT ZEK_ROOT OR NOT IS_DIRECTORY "${ZEK_ROOT}")
    message(FATAL_ERROR "ZekCheckIncludeOrder: set ZEK_ROOT to the repository root")
endif()

set(layers Zek Flox Pedid Pglsl Graphics PalvoSDK Launcher)
list(LENGTH layers applications_rank)

set(source_pattern "\\.(h|hh|hpp|hxx|inl|ipp|c|cc|cpp|cxx|m|mm)$")
set(include_pattern "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
set(lookup_call_pattern "(findClass|hasClass|getTemplateClass|resolveClassExpression)[ \t]*\\([ \t]*\"([A-Za-z_][A-Za-z0-9_]*)")
set(definition_pattern "(register(Class|Generator)|addClass)<([A-Za-z_][A-Za-z0-9_:]*)>[ \t]*\\([ \t]*\"([A-Za-z_][A-Za-z0-9_]*)\"")
set(generator_row_pattern "addClassGenerator[ \t]*\\([ \t]*\"([A-Za-z_][A-Za-z0-9_]*)\"")
set(class_pattern "^[ \t]*(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*(final[ \t]*)?:")

set(header_pattern "\\.(h|hh|hpp|hxx|inl|ipp)$")

set(violations)

# The folder ranks of each layer module that has them: folder_rank_<layer>_<folder> for each folder
# entry, and the regular expressions of its file-name patterns with their ranks.
foreach(layer IN LISTS layers)
    if(NOT DEFINED ZEK_FOLDER_RANKS_${layer})
        continue()
    endif()
    string(REPLACE "," ";" ranks "${ZEK_FOLDER_RANKS_${layer}}")
    set(pattern_regexes_${layer} "")
    set(pattern_ranks_${layer} "")
    set(rank_index 0)
    foreach(rank_entries IN LISTS ranks)
        string(REPLACE "+" ";" rank_entries "${rank_entries}")
        foreach(entry IN LISTS rank_entries)
            if(entry MATCHES "\\*")
                string(REPLACE "." "\\." regex "${entry}")
                string(REPLACE "*" ".*" regex "${regex}")
                list(APPEND pattern_regexes_${layer} "^${regex}$")
                list(APPEND pattern_ranks_${layer} ${rank_index})
            else()
                set(folder_rank_${layer}_${entry} ${rank_index})
            endif()
        endforeach()
        math(EXPR rank_index "${rank_index} + 1")
    endforeach()
endforeach()

# The folder of a path relative to a layer folder, native/ and Tests/ left out ("." for the layer
# folder itself): "Engine/native/X.cpp" is in Engine.
function(_zek_layer_folder out_var path)
    get_filename_component(folder "${path}" DIRECTORY)
    string(REPLACE "/" ";" parts "${folder}")
    list(REMOVE_ITEM parts native Tests)
    string(REPLACE ";" "/" folder "${parts}")
    if(folder STREQUAL "")
        set(folder ".")
    endif()
    set(${out_var} "${folder}" PARENT_SCOPE)
endfunction()

# The rank of a path relative to the folder of layer, by its most specific entry; -1 when none covers it.
function(_zek_folder_rank out_var layer path)
    get_filename_component(name "${path}" NAME)
    set(index 0)
    foreach(regex IN LISTS pattern_regexes_${layer})
        if(name MATCHES "${regex}")
            list(GET pattern_ranks_${layer} ${index} found)
            set(${out_var} ${found} PARENT_SCOPE)
            return()
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    _zek_layer_folder(folder "${path}")
    set(found -1)
    if(folder STREQUAL ".")
        if(DEFINED folder_rank_${layer}_.)
            set(found ${folder_rank_${layer}_.})
        endif()
    else()
        while(NOT folder STREQUAL "")
            if(DEFINED folder_rank_${layer}_${folder})
                set(found ${folder_rank_${layer}_${folder}})
                break()
            endif()
            get_filename_component(folder "${folder}" DIRECTORY)
        endwhile()
    endif()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# The seam table of each layer that has one: seam_include_<layer>_<from>+<to> (the row's line) for
# each include row, seam_reach_<layer>_<to> for the headers of hook and marker rows, and the rows
# themselves ("<line>|<from>|<to>|<mechanism>") in seam_rows_<layer>, checked once the includes are read.
foreach(layer IN LISTS layers)
    if(NOT DEFINED ZEK_SEAMS_${layer})
        continue()
    endif()
    set(table "${ZEK_SEAMS_${layer}}")
    if(NOT EXISTS "${ZEK_ROOT}/${table}")
        list(APPEND violations "${table}: the seam table of layer ${layer} is missing")
        continue()
    endif()
    file(READ "${ZEK_ROOT}/${table}" content)
    string(REPLACE ";" "," content "${content}")
    string(REPLACE "\n" ";" table_lines "${content}")
    set(seam_rows_${layer} "")
    set(line_number 0)
    foreach(line IN LISTS table_lines)
        math(EXPR line_number "${line_number} + 1")
        string(STRIP "${line}" line)
        if(line STREQUAL "" OR line MATCHES "^#")
            continue()
        endif()
        string(REPLACE "|" ";" fields "${line}")
        list(LENGTH fields field_count)
        set(row_fields "")
        foreach(field IN LISTS fields)
            string(STRIP "${field}" field)
            if(field STREQUAL "")
                set(field_count 0)
            endif()
            list(APPEND row_fields "${field}")
        endforeach()
        if(NOT field_count EQUAL 4)
            list(APPEND violations "${table}:${line_number}: ${line}: a row is \"<from> | <to> | <mechanism> | <why>\", none of them empty")
            continue()
        endif()
        list(GET row_fields 0 from)
        list(GET row_fields 1 to)
        list(GET row_fields 2 mechanism)
        if(NOT mechanism MATCHES "^(include|hook|marker)$")
            list(APPEND violations "${table}:${line_number}: ${line}: the mechanism is include, hook or marker, not \"${mechanism}\"")
            continue()
        endif()
        if(mechanism STREQUAL "include")
            if(DEFINED seam_include_${layer}_${from}+${to})
                list(APPEND violations "${table}:${line_number}: ${line}: the same seam stands at line ${seam_include_${layer}_${from}+${to}}")
                continue()
            endif()
            set(seam_include_${layer}_${from}+${to} ${line_number})
        else()
            set(seam_reach_${layer}_${to} TRUE)
        endif()
        list(APPEND seam_rows_${layer} "${line_number}|${from}|${to}|${mechanism}")
    endforeach()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ZEK_ROOT}"
    "${ZEK_ROOT}/Libraries/*" "${ZEK_ROOT}/Applications/*")
list(SORT files)

# The line number of each line of a file that matches pattern, in order (duplicates included).
function(_zek_line_numbers out_var path pattern)
    file(READ "${path}" content)
    file(STRINGS "${path}" include_lines REGEX "${pattern}")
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

# The place of a source file of the tree, set in the caller's scope: rank (of its layer; -1 when it
# is in no layer or is no source), layer, module, module_rank (-1 when its layer has no order),
# is_test, order (its layer's module order) and layer_is_module.
macro(_zek_file_place file)
    set(rank -1)
    set(module "")
    set(module_rank -1)
    set(is_test FALSE)
    set(order "")
    set(layer_is_module -1)
    string(REPLACE "/" ";" parts "${file}")
    list(GET parts 0 top)
    list(LENGTH parts depth)

    if(NOT "${file}" MATCHES "${source_pattern}")
        # not a source
    elseif(top STREQUAL "Applications")
        set(rank ${applications_rank})
        set(layer "Applications")
    elseif(depth GREATER 2)
        list(GET parts 1 layer)
        list(FIND layers "${layer}" rank)   # -1: not a layer (Libraries/Juce builds JUCE itself)
        if(depth GREATER 3)
            list(GET parts 2 module)
        endif()
        if("${file}" MATCHES "/Tests/")
            set(is_test TRUE)
        endif()
    endif()

    if(rank GREATER_EQUAL 0)
        if(DEFINED ZEK_MODULE_ORDER_${layer})
            string(REPLACE "," ";" order "${ZEK_MODULE_ORDER_${layer}}")
        endif()
        list(FIND order "${layer}" layer_is_module)
        set(layer_folders "")
        if(DEFINED ZEK_MODULE_FOLDERS_${layer})
            string(REPLACE "," ";" layer_folders "${ZEK_MODULE_FOLDERS_${layer}}")
        endif()
        list(FIND layer_folders "${module}" owned_folder)
        if(layer_is_module GREATER_EQUAL 0 AND (depth EQUAL 3 OR module STREQUAL "native" OR module STREQUAL "Tests"
                OR owned_folder GREATER_EQUAL 0))
            set(module "${layer}")
        endif()
        list(FIND order "${module}" module_rank)
    endif()
endmacro()

set(checked_files)

foreach(file IN LISTS files)
    _zek_file_place("${file}")
    if(rank LESS 0)
        continue()
    endif()
    list(APPEND checked_files "${file}")

    file(STRINGS "${ZEK_ROOT}/${file}" include_lines REGEX "${include_pattern}")
    set(file_violations)
    set(index 0)

    # In a layer module with folder ranks, the file's rank and folder (file_folder_rank -1: unchecked).
    set(file_folder_rank -1)
    if(module STREQUAL layer AND NOT is_test AND DEFINED ZEK_FOLDER_RANKS_${layer})
        string(LENGTH "Libraries/${layer}/" prefix_length)
        string(SUBSTRING "${file}" ${prefix_length} -1 file_in_layer)
        _zek_layer_folder(file_folder "${file_in_layer}")
        _zek_folder_rank(file_folder_rank ${layer} "${file_in_layer}")
        if(file_folder_rank LESS 0)
            list(APPEND violations "${file}:1: the folder ${file_folder} has no rank in the folder order of ${layer} (ZEK_FOLDER_RANKS_${layer})")
        endif()
    endif()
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

        # What a file of a ranked layer module includes of its layer, for the hook and marker rows.
        if(file_folder_rank GREATER_EQUAL 0 AND included_layer STREQUAL layer)
            string(LENGTH "${layer}/" prefix_length)
            string(SUBSTRING "${included}" ${prefix_length} -1 included_in_layer)
            if(DEFINED seam_reach_${layer}_${included_in_layer})
                set(seam_seen_${layer}_${file_folder}+${included_in_layer} TRUE)
                set(seam_seen_${layer}_${file_in_layer}+${included_in_layer} TRUE)
            endif()
        endif()

        if(included_rank GREATER rank)
            set(why "layer ${included_layer} comes after ${layer}")
        elseif(included_rank EQUAL rank AND NOT is_test AND module_rank GREATER_EQUAL 0)
            list(LENGTH included_parts included_depth)
            set(included_module "")
            if(included_depth GREATER 2)
                list(GET included_parts 1 included_module)
            endif()
            list(FIND layer_folders "${included_module}" included_owned_folder)
            if(layer_is_module GREATER_EQUAL 0 AND (included_depth EQUAL 2
                    OR included_module STREQUAL "native" OR included_module STREQUAL "Tests"
                    OR included_owned_folder GREATER_EQUAL 0))
                set(included_module "${layer}")
            endif()
            list(FIND order "${included_module}" included_module_rank)
            if(included_module_rank LESS 0)
                set(why "\"${included_module}\" is not a module of layer ${layer}")
            elseif(included_module_rank GREATER module_rank)
                set(why "module ${included_module} comes after ${module} in layer ${layer}")
            elseif(included_module STREQUAL layer AND file_folder_rank GREATER_EQUAL 0)
                # Between the folders of a layer module: a header looks down only, a source climbs
                # only through a row of the seam table.
                _zek_folder_rank(included_folder_rank ${layer} "${included_in_layer}")
                _zek_layer_folder(included_folder "${included_in_layer}")
                if(included_folder_rank LESS 0)
                    set(why "the folder ${included_folder} has no rank in the folder order of ${layer}")
                elseif(included_folder_rank GREATER file_folder_rank)
                    if(file MATCHES "${header_pattern}")
                        set(why "folder ${included_folder} ranks above ${file_folder} in ${layer}: a header includes only its own rank and below")
                    elseif(DEFINED seam_include_${layer}_${file_folder}+${included_in_layer})
                        set(seam_used_${layer}_${seam_include_${layer}_${file_folder}+${included_in_layer}} TRUE)
                    elseif(DEFINED seam_include_${layer}_${file_in_layer}+${included_in_layer})
                        set(seam_used_${layer}_${seam_include_${layer}_${file_in_layer}+${included_in_layer}} TRUE)
                    else()
                        set(why "folder ${included_folder} ranks above ${file_folder} in ${layer}, and no row of ${ZEK_SEAMS_${layer}} lets ${file_folder} include it")
                    endif()
                endif()
            endif()
        endif()

        if(why)
            list(APPEND file_violations "${index}|${shown}|${why}")
        endif()
        math(EXPR index "${index} + 1")
    endforeach()

    if(file_violations)
        _zek_line_numbers(line_numbers "${ZEK_ROOT}/${file}" "${include_pattern}")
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

# Each row of a seam table must allow something: an include row an include that climbs from its
# folder (or file) to its header, a hook or marker row a header that its folder includes.
foreach(layer IN LISTS layers)
    if(NOT DEFINED ZEK_SEAMS_${layer} OR NOT DEFINED seam_rows_${layer})
        continue()
    endif()
    set(table "${ZEK_SEAMS_${layer}}")
    foreach(row IN LISTS seam_rows_${layer})
        string(REPLACE "|" ";" fields "${row}")
        list(GET fields 0 line_number)
        list(GET fields 1 from)
        list(GET fields 2 to)
        list(GET fields 3 mechanism)
        set(shown "${from} | ${to} | ${mechanism}")
        set(why "")
        if(NOT EXISTS "${ZEK_ROOT}/Libraries/${layer}/${from}")
            set(why "no folder or file ${from} in layer ${layer}")
        elseif(NOT EXISTS "${ZEK_ROOT}/Libraries/${layer}/${to}" OR IS_DIRECTORY "${ZEK_ROOT}/Libraries/${layer}/${to}")
            set(why "no header ${to} in layer ${layer}")
        elseif(mechanism STREQUAL "include")
            if(IS_DIRECTORY "${ZEK_ROOT}/Libraries/${layer}/${from}")
                _zek_folder_rank(from_rank ${layer} "${from}/x")
            else()
                _zek_folder_rank(from_rank ${layer} "${from}")
            endif()
            _zek_folder_rank(to_rank ${layer} "${to}")
            if(NOT to_rank GREATER from_rank)
                set(why "${to} does not rank above ${from}: the include needs no row")
            elseif(NOT DEFINED seam_used_${layer}_${line_number})
                set(why "no source of ${from} includes ${to}: the row allows nothing")
            endif()
        elseif(NOT DEFINED seam_seen_${layer}_${from}+${to})
            set(why "nothing of ${from} includes ${to}: the ${mechanism} is not used there")
        endif()
        if(why)
            list(APPEND violations "${table}:${line_number}: ${shown}: ${why}")
        endif()
    endforeach()
endforeach()

#-------------------------------------------------------------------------------
# Class look-ups by name. First where each name is defined: "<layer rank>,<module rank>" of the
# earliest place, in the variables defined_<name>; then every literal look-up against its file's place.

# The file that declares each class or struct with a base (meta-classes and generators among them).
foreach(file IN LISTS checked_files)
    file(STRINGS "${ZEK_ROOT}/${file}" class_lines REGEX "${class_pattern}")
    foreach(line IN LISTS class_lines)
        string(REGEX MATCH "${class_pattern}" matched "${line}")
        if(NOT DEFINED declared_in_${CMAKE_MATCH_2})
            set(declared_in_${CMAKE_MATCH_2} "${file}")
        endif()
    endforeach()
endforeach()

# Keeps the earlier of the place already known for name and the place of file.
macro(_zek_define_class name file)
    _zek_file_place("${file}")
    set(place_rank ${rank})
    set(place_module_rank ${module_rank})
    if(DEFINED defined_${name})
        string(REPLACE "," ";" known "${defined_${name}}")
        list(GET known 0 known_rank)
        list(GET known 1 known_module_rank)
        if(known_rank LESS place_rank OR (known_rank EQUAL place_rank AND known_module_rank LESS_EQUAL place_module_rank))
            set(place_rank ${known_rank})
            set(place_module_rank ${known_module_rank})
        endif()
    endif()
    set(defined_${name} "${place_rank},${place_module_rank}")
endmacro()

foreach(file IN LISTS checked_files)
    file(STRINGS "${ZEK_ROOT}/${file}" definition_lines REGEX "${definition_pattern}|${generator_row_pattern}")
    foreach(line IN LISTS definition_lines)
        string(REGEX MATCHALL "${definition_pattern}" rows "${line}")
        foreach(row IN LISTS rows)
            string(REGEX MATCH "${definition_pattern}" matched "${row}")
            set(name "${CMAKE_MATCH_4}")
            string(REGEX REPLACE "^.*::" "" type "${CMAKE_MATCH_3}")
            set(where "${file}")
            if(DEFINED declared_in_${type})
                set(where "${declared_in_${type}}")
            endif()
            _zek_define_class("${name}" "${where}")
        endforeach()
        string(REGEX MATCHALL "${generator_row_pattern}" rows "${line}")
        foreach(row IN LISTS rows)
            string(REGEX MATCH "${generator_row_pattern}" matched "${row}")
            _zek_define_class("${CMAKE_MATCH_1}" "${file}")
        endforeach()
    endforeach()
endforeach()

# Lines are split by hand: file(STRINGS) would cut a line at each ";", and a CMake list mistakes
# brackets for quoting, so both stand in as place-holders while the lines are a list.
foreach(file IN LISTS checked_files)
    file(READ "${ZEK_ROOT}/${file}" content)
    if(NOT content MATCHES "${lookup_call_pattern}")
        continue()
    endif()
    _zek_file_place("${file}")
    string(REPLACE ";" "<zek-semicolon>" content "${content}")
    string(REPLACE "[" "<zek-open>" content "${content}")
    string(REPLACE "]" "<zek-close>" content "${content}")
    string(REPLACE "\\" "<zek-backslash>" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(line_number 0)
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        if(NOT line MATCHES "${lookup_call_pattern}")
            continue()
        endif()
        string(STRIP "${line}" shown)   # the place-holders stay while the text is in a list
        string(REGEX MATCHALL "${lookup_call_pattern}" calls "${line}")
        foreach(call IN LISTS calls)
            string(REGEX MATCH "${lookup_call_pattern}" matched "${call}")
            set(name "${CMAKE_MATCH_2}")
            set(why "")
            if(NOT DEFINED defined_${name})
                if(NOT is_test)
                    set(why "no layer defines the class \"${name}\" (a later layer's class? lend it through a hook)")
                endif()
            else()
                string(REPLACE "," ";" place "${defined_${name}}")
                list(GET place 0 name_rank)
                list(GET place 1 name_module_rank)
                if(name_rank GREATER rank)
                    list(GET layers ${name_rank} name_layer)
                    set(why "the class \"${name}\" is defined in layer ${name_layer}, which comes after ${layer}")
                elseif(name_rank EQUAL rank AND NOT is_test AND module_rank GREATER_EQUAL 0
                       AND name_module_rank GREATER module_rank)
                    list(GET order ${name_module_rank} name_module)
                    set(why "the class \"${name}\" is defined in module ${name_module}, which comes after ${module} in layer ${layer}")
                endif()
            endif()
            if(why)
                list(APPEND violations "${file}:${line_number}: ${shown}: ${why}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(LENGTH violations count)
    foreach(violation IN LISTS violations)
        string(REPLACE "<zek-semicolon>" ";" violation "${violation}")
        string(REPLACE "<zek-open>" "[" violation "${violation}")
        string(REPLACE "<zek-close>" "]" violation "${violation}")
        string(REPLACE "<zek-backslash>" "\\" violation "${violation}")
        message(NOTICE "${violation}")
    endforeach()
    message(FATAL_ERROR "${count} include(s) or class look-up(s) break the order of layers or modules "
        "(a layer includes and looks up only earlier layers; a module's sources, tests apart, only earlier modules)")
endif()

list(LENGTH files count)
message(STATUS "Include order: ${count} files checked, every include and class look-up in order")
