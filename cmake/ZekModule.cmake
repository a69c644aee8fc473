# Modules and layers.
#
# A layer (Zek, later Flox, ...) is a folder of Libraries/, and each of its
# modules is a subfolder with a CMakeLists.txt that calls zek_add_module. A
# module is a static library built from the folder's *.cpp and native/*.cpp;
# its tests are the folder's Tests/*.cpp. The layer's CMakeLists.txt ends with
# zek_add_layer_tests, which builds one GoogleTest executable from the tests of
# all its modules.
#
# Sources include headers from the Libraries/ root: #include "Zek/Core/Object.h".

set(ZEK_LIBRARIES_DIR "${PROJECT_SOURCE_DIR}/Libraries")

# Warnings for the project's own code (JUCE's are silenced in juce_modules).
set(ZEK_WARNING_FLAGS "$<IF:$<CXX_COMPILER_ID:MSVC>,/W4,-Wall;-Wextra>")

# Platform files in native/ are picked by the end of their name, as JUCE does:
# Name_windows.cpp, Name_linux.cpp, Name_mac.cpp, and Name_posix.cpp for every
# system but Windows. Other native/*.cpp files build everywhere.
function(_zek_filter_native_sources out_var)
    set(kept)
    foreach(file IN LISTS ARGN)
        get_filename_component(name "${file}" NAME_WE)
        if(name MATCHES "_windows$" AND NOT WIN32)
            continue()
        elseif(name MATCHES "_linux$" AND NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
            continue()
        elseif(name MATCHES "_mac$" AND NOT APPLE)
            continue()
        elseif(name MATCHES "_posix$" AND WIN32)
            continue()
        endif()
        list(APPEND kept "${file}")
    endforeach()
    set(${out_var} "${kept}" PARENT_SCOPE)
endfunction()

# zek_unity_build(<target> [BATCH_SIZE <n>]): with ZEK_UNITY_BUILD, the target's sources are
# compiled in batches of ZEK_UNITY_BATCH_SIZE, or of n (each batch one unit that includes its sources
# in turn), which parses the shared headers (JUCE's above all) and compiles the inline functions and
# templates they share once per batch instead of once per file. Sources of one batch share one unit:
# names at namespace scope, anonymous namespaces included, must differ between the files of a module
# (of a layer, for tests: the test Layers.UnityNames.TestSources checks them). A source that cannot
# share a unit (one that includes X11's headers, say) sets the source property
# SKIP_UNITY_BUILD_INCLUSION in its module's CMakeLists.txt, with the reason beside it.
function(zek_unity_build target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "BATCH_SIZE" "")
    if(NOT ARG_BATCH_SIZE)
        set(ARG_BATCH_SIZE ${ZEK_UNITY_BATCH_SIZE})
    endif()
    if(ZEK_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON
            UNITY_BUILD_MODE BATCH
            UNITY_BUILD_BATCH_SIZE ${ARG_BATCH_SIZE})
    endif()
endfunction()

# _zek_linked_modules(<out-var> <target>): the module libraries that target links, directly or
# through other libraries, in the order of the modules.
function(_zek_linked_modules out_var target)
    get_property(modules GLOBAL PROPERTY ZEK_MODULES)
    set(pending ${target})
    set(seen "")
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(type ${current} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link IN LISTS links)
            # A static library's private dependencies are listed as $<LINK_ONLY:name>.
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            list(APPEND pending "${link}")
        endforeach()
    endwhile()
    set(linked "")
    foreach(module IN LISTS modules)
        if(module IN_LIST seen)
            list(APPEND linked ${module})
        endif()
    endforeach()
    set(${out_var} "${linked}" PARENT_SCOPE)
endfunction()

# zek_link_test_programs(): after all test programs are added. A function that both a library and
# a test instantiate from a header (a template, an inline function) is linked once, from the first
# object that defines it: the test's own objects, which come first on the link line. Compiled
# without optimisation there, the libraries would run that copy too, several times slower under the
# sanitizers than their own. So the module libraries a test program links come first, whole, before
# its objects: their copies are the ones kept, and the code under test runs as it was compiled.
function(zek_link_test_programs)
    get_property(test_programs GLOBAL PROPERTY ZEK_TEST_PROGRAMS)
    foreach(program IN LISTS test_programs)
        _zek_linked_modules(linked ${program})
        set(archives "")
        foreach(module IN LISTS linked)
            list(APPEND archives "$<TARGET_FILE:${module}>")
        endforeach()
        if(archives)
            set_property(TARGET ${program} APPEND PROPERTY LINK_OPTIONS
                "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
        endif()
    endforeach()
endfunction()

# zek_build_paths(<target> <name> <path> [<name> <path>]...): each name becomes a macro of the target's
# sources that gives its path, a path of this build (the source tree, a program or module built here),
# as a const char* (Zek/Core/Tests/BuildPaths.h). The paths stand in one small source of the target's
# own (zek_write_build_paths), never in the compile commands of its other units: those then compile
# the same in any checkout, and the compiler cache that one clone filled serves the next one.
function(zek_build_paths target)
    list(LENGTH ARGN count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
        message(FATAL_ERROR "zek_build_paths(${target}): give names and paths in pairs")
    endif()
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs name path)
        set_property(GLOBAL APPEND PROPERTY ZEK_BUILD_PATHS_${target} "${name}" "${path}")
        target_compile_definitions(${target} PRIVATE "${name}=zekBuildPath(\"${name}\")")
    endwhile()
    get_property(targets GLOBAL PROPERTY ZEK_BUILD_PATH_TARGETS)
    if(NOT target IN_LIST targets)
        set_property(GLOBAL APPEND PROPERTY ZEK_BUILD_PATH_TARGETS ${target})
        target_compile_options(${target} PRIVATE "SHELL:-include Zek/Core/Tests/BuildPaths.h")
    endif()
endfunction()

# zek_write_build_paths(): once every target is added, writes the source of each target of
# zek_build_paths that answers its paths, compiled apart from the unity batches.
function(zek_write_build_paths)
    get_property(targets GLOBAL PROPERTY ZEK_BUILD_PATH_TARGETS)
    foreach(target IN LISTS targets)
        get_property(pairs GLOBAL PROPERTY ZEK_BUILD_PATHS_${target})
        set(entries "")
        while(pairs)
            list(POP_FRONT pairs name path)
            string(APPEND entries "        { \"${name}\", \"${path}\" },\n")
        endwhile()
        set(source "${CMAKE_BINARY_DIR}/BuildPaths/${target}BuildPaths.cpp")
        file(GENERATE OUTPUT "${source}" CONTENT "// Written by CMake (zek_write_build_paths): the paths of this build that ${target} was given.

#include <cstring>

extern \"C\" const char* zekBuildPath (const char* name) noexcept
{
    struct Entry { const char* name; const char* path; };
    static const Entry entries[] = {
${entries}    };

    for (const auto& entry : entries)
        if (std::strcmp (entry.name, name) == 0)
            return entry.path;

    return nullptr;
}
")
        target_sources(${target} PRIVATE "${source}")
        set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()

# zek_test_program(<target>): how every test program's own sources are compiled. They go in unity
# batches of ZEK_TEST_UNITY_BATCH_SIZE: a test file is mostly GoogleTest's macros over the headers it
# shares with its neighbours, so a larger batch than the libraries' pays. The code under test comes
# from the libraries, built as the programs use them (see zek_link_test_programs); the tests' own code
# is compiled without optimisation in every configuration: templates of GoogleTest at every line cost
# most of a build otherwise (at -O1 three times as long under the sanitizers, which check unoptimised
# code all the same; half as long again with g++). Nothing fuzzes a test program, so its own code
# carries no coverage instrumentation for libFuzzer.
function(zek_test_program target)
    zek_unity_build(${target} BATCH_SIZE ${ZEK_TEST_UNITY_BATCH_SIZE})
    set_property(GLOBAL APPEND PROPERTY ZEK_TEST_PROGRAMS ${target})
    target_compile_options(${target} PRIVATE ${ZEK_WARNING_FLAGS} -O0)
    if(ZEK_BUILD_FUZZERS)
        target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
endfunction()

# zek_add_module(TARGET <name> [DEPENDS <targets>...] [LAYER <layer>] [FOLDERS <folders>...]
#                [RANKS <rank>... SEAMS <table>])
#
# A layer module (the folder of the layer itself) whose folders call each other both ways may give
# its folders' order with RANKS, from the bottom up: each rank one or more folders (or file-name
# patterns with "*") joined by "+", "." for the files directly in the layer folder; and with SEAMS
# the file (relative to its folder) of the table of the places where a source includes a higher
# folder. cmake/ZekCheckIncludeOrder.cmake says how both are read.
#
# Called from a module folder's CMakeLists.txt. LAYER defaults to the name of
# the parent folder (Libraries/Zek/Core is in layer Zek). Modules are added in
# their order (a layer's CMakeLists.txt adds its modules in order, and layers
# are added in order), and DEPENDS may name only modules added before this one:
# zek_check_module_dependencies refuses any other, so link lines have no cycles.
function(zek_add_module)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "TARGET;LAYER;SEAMS" "DEPENDS;FOLDERS;RANKS")
    if(NOT ARG_TARGET)
        message(FATAL_ERROR "zek_add_module: TARGET is required")
    endif()
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "zek_add_module(${ARG_TARGET}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_LAYER)
        get_filename_component(layer_dir "${CMAKE_CURRENT_SOURCE_DIR}" DIRECTORY)
        get_filename_component(ARG_LAYER "${layer_dir}" NAME)
    endif()

    # The module's own folder, then each of its FOLDERS (sub-folders, e.g. Engine/Device), alike.
    set(module_dirs "${CMAKE_CURRENT_SOURCE_DIR}")
    foreach(folder IN LISTS ARG_FOLDERS)
        if(NOT IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
            message(FATAL_ERROR "zek_add_module(${ARG_TARGET}): no folder ${folder}")
        endif()
        list(APPEND module_dirs "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
    endforeach()
    set(sources)
    set(native_sources)
    set(headers)
    set(test_sources)
    foreach(dir IN LISTS module_dirs)
        file(GLOB dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
        file(GLOB dir_native_sources CONFIGURE_DEPENDS "${dir}/native/*.cpp")
        file(GLOB dir_headers CONFIGURE_DEPENDS "${dir}/*.h" "${dir}/native/*.h")
        file(GLOB dir_test_sources CONFIGURE_DEPENDS "${dir}/Tests/*.cpp")
        list(APPEND sources ${dir_sources})
        list(APPEND native_sources ${dir_native_sources})
        list(APPEND headers ${dir_headers})
        list(APPEND test_sources ${dir_test_sources})
    endforeach()
    _zek_filter_native_sources(native_sources ${native_sources})
    list(APPEND sources ${native_sources})

    if(NOT sources)
        message(FATAL_ERROR "zek_add_module(${ARG_TARGET}): ${CMAKE_CURRENT_SOURCE_DIR} has no .cpp file")
    endif()

    add_library(${ARG_TARGET} STATIC ${sources} ${headers})
    target_include_directories(${ARG_TARGET} PUBLIC "${ZEK_LIBRARIES_DIR}")
    target_link_libraries(${ARG_TARGET} PUBLIC juce_modules ${ARG_DEPENDS})
    target_compile_options(${ARG_TARGET} PRIVATE ${ZEK_WARNING_FLAGS})
    zek_unity_build(${ARG_TARGET})
    set_target_properties(${ARG_TARGET} PROPERTIES ZEK_LAYER "${ARG_LAYER}")

    set_property(GLOBAL APPEND PROPERTY ZEK_MODULES ${ARG_TARGET})
    set_property(GLOBAL APPEND PROPERTY ZEK_LAYER_${ARG_LAYER}_MODULES ${ARG_TARGET})
    get_filename_component(module_folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set_property(GLOBAL APPEND PROPERTY ZEK_LAYER_${ARG_LAYER}_MODULE_FOLDERS ${module_folder})
    if(module_folder STREQUAL ARG_LAYER)
        # Sub-folders of a layer that is a module itself are that module's for the include check.
        foreach(folder IN LISTS ARG_FOLDERS)
            string(REGEX REPLACE "/.*" "" top_folder "${folder}")
            set_property(GLOBAL APPEND PROPERTY ZEK_LAYER_${ARG_LAYER}_LAYER_FOLDERS ${top_folder})
        endforeach()
    endif()
    if(ARG_RANKS OR ARG_SEAMS)
        if(NOT module_folder STREQUAL ARG_LAYER OR NOT ARG_RANKS OR NOT ARG_SEAMS)
            message(FATAL_ERROR "zek_add_module(${ARG_TARGET}): RANKS and SEAMS go together, in the module of a layer's own folder")
        endif()
        if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SEAMS}")
            message(FATAL_ERROR "zek_add_module(${ARG_TARGET}): no seam table ${ARG_SEAMS}")
        endif()
        string(REPLACE ";" "," ranks "${ARG_RANKS}")
        file(RELATIVE_PATH seams "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SEAMS}")
        set_property(GLOBAL PROPERTY ZEK_LAYER_${ARG_LAYER}_FOLDER_RANKS "${ranks}")
        set_property(GLOBAL PROPERTY ZEK_LAYER_${ARG_LAYER}_SEAMS "${seams}")
    endif()
    foreach(dependency IN LISTS ARG_DEPENDS)
        set_property(GLOBAL APPEND PROPERTY ZEK_MODULE_DEPENDENCIES "${ARG_TARGET}>${dependency}")
    endforeach()

    set_property(GLOBAL APPEND PROPERTY ZEK_LAYER_${ARG_LAYER}_TEST_SOURCES ${test_sources})
endfunction()

# zek_layer_libraries(<out-var> LAYER <layer>): the module libraries of a layer.
function(zek_layer_libraries out_var)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "LAYER" "")
    get_property(modules GLOBAL PROPERTY ZEK_LAYER_${ARG_LAYER}_MODULES)
    set(${out_var} "${modules}" PARENT_SCOPE)
endfunction()

# zek_next_display_number(<out-var>): the X server number a test that runs under xvfb-run starts
# looking from, different for every such test of the build (steps of 10 from 100). xvfb-run -a only
# checks that a number is free before its server starts: two tests starting from one number at the
# same moment can both take it, and the second's server then dies with the first.
function(zek_next_display_number out_var)
    get_property(next GLOBAL PROPERTY ZEK_NEXT_DISPLAY_NUMBER)
    if(NOT next)
        set(next 100)
    endif()
    set(${out_var} ${next} PARENT_SCOPE)
    math(EXPR next "${next} + 10")
    set_property(GLOBAL PROPERTY ZEK_NEXT_DISPLAY_NUMBER ${next})
endfunction()

# zek_add_layer_tests(TARGET <name> LAYER <layer> [DISPLAY] [SHARD_FACTOR <n>])
#
# At the end of a layer's CMakeLists.txt: one GoogleTest executable from the
# Tests/*.cpp of all the layer's modules, linked with all of them.
#
# Every process of it starts the whole object model under the sanitizers, so
# CTest runs the program as a few processes rather than one per test: it is
# split into ZEK_TEST_SHARDS shards with GoogleTest's sharding, listed as
# "<layer>.Shard<i>of<n>" and labelled <layer>. Each shard prints only what
# fails (--gtest_brief), so --output-on-failure shows the failing tests' names
# and messages. A test that skips fails its shard (GoogleTest's "[  SKIPPED ]"
# line): a test that skips cannot fail, so it must say what it lacks and fail
# instead. A layer whose tests take much longer than the others' passes
# SHARD_FACTOR n and runs in n times as many shards, so that no shard comes near
# CTest's time-out on a machine of two cores. With ZEK_TEST_SHARDS=0 every test is listed on its own as
# "<layer>.<Suite>.<Test>" (found when the tests run), one process each.
#
# Tests run in the build folder with HOME pointing to an empty folder there,
# so that nothing they write reaches the real user's settings. ZEK_SOURCE_ROOT
# (the repository root) locates test data kept in the sources.
#
# DISPLAY: the layer's tests open windows. Each process then runs under its own
# virtual X server (xvfb-run, installed by scripts/setup), with TZ=UTC.
set(ZEK_TEST_SHARDS 4 CACHE STRING
    "Processes that CTest runs each layer's test program in (0: one per test)")

function(zek_add_layer_tests)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "DISPLAY" "TARGET;LAYER;SHARD_FACTOR" "")
    if(NOT ARG_TARGET OR NOT ARG_LAYER)
        message(FATAL_ERROR "zek_add_layer_tests: TARGET and LAYER are required")
    endif()
    if(NOT ZEK_BUILD_TESTS)
        return()
    endif()

    get_property(test_sources GLOBAL PROPERTY ZEK_LAYER_${ARG_LAYER}_TEST_SOURCES)
    zek_layer_libraries(modules LAYER ${ARG_LAYER})
    if(NOT test_sources)
        message(STATUS "${ARG_LAYER}: no test sources yet, ${ARG_TARGET} is not built")
        return()
    endif()

    add_executable(${ARG_TARGET} ${test_sources})
    target_link_libraries(${ARG_TARGET} PRIVATE ${modules} GTest::gtest_main GTest::gmock)
    zek_test_program(${ARG_TARGET})
    zek_build_paths(${ARG_TARGET} ZEK_SOURCE_ROOT "${PROJECT_SOURCE_DIR}")

    set(test_home "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}Home")
    file(MAKE_DIRECTORY "${test_home}")
    set(test_environment
        "HOME=${test_home}"
        "XDG_CONFIG_HOME=${test_home}/.config"
        "XDG_DATA_HOME=${test_home}/.local/share"
        "XDG_CACHE_HOME=${test_home}/.cache")
    set(skipped_test "\\[  SKIPPED \\]")

    # The command prefix that gives a process a display of its own. xvfb-run -a takes the first
    # free server number from the one given, so shards running at once start apart.
    set(display_prefix)
    if(ARG_DISPLAY)
        find_program(ZEK_XVFB_RUN xvfb-run REQUIRED)
        list(APPEND test_environment "TZ=UTC")
        set(display_prefix "${ZEK_XVFB_RUN}" -a -s "-screen 0 1920x1080x24 -nolisten tcp")
        set_target_properties(${ARG_TARGET} PROPERTIES CROSSCOMPILING_EMULATOR "${display_prefix}")
    endif()

    if(NOT ZEK_TEST_SHARDS MATCHES "^[0-9]+$")
        message(FATAL_ERROR "ZEK_TEST_SHARDS must be a number, not '${ZEK_TEST_SHARDS}'")
    endif()

    if(ZEK_TEST_SHARDS EQUAL 0)
        gtest_discover_tests(${ARG_TARGET}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            TEST_PREFIX "${ARG_LAYER}."
            WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
            PROPERTIES
                LABELS "${ARG_LAYER}"
                ENVIRONMENT "${test_environment}"
                FAIL_REGULAR_EXPRESSION "${skipped_test}")
        return()
    endif()

    set(shard_factor 1)
    if(ARG_SHARD_FACTOR)
        if(NOT ARG_SHARD_FACTOR MATCHES "^[1-9][0-9]*$")
            message(FATAL_ERROR "zek_add_layer_tests: SHARD_FACTOR must be a positive number, not '${ARG_SHARD_FACTOR}'")
        endif()
        set(shard_factor ${ARG_SHARD_FACTOR})
    endif()
    math(EXPR num_shards "${ZEK_TEST_SHARDS} * ${shard_factor}")
    math(EXPR last_shard "${num_shards} - 1")
    foreach(shard RANGE ${last_shard})
        math(EXPR number "${shard} + 1")
        set(name "${ARG_LAYER}.Shard${number}of${num_shards}")
        set(shard_prefix)
        if(display_prefix)
            zek_next_display_number(server_number)
            set(shard_prefix ${display_prefix} -n ${server_number})
        endif()
        add_test(NAME "${name}"
            COMMAND ${shard_prefix} $<TARGET_FILE:${ARG_TARGET}> --gtest_brief=1
            WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
        set_tests_properties("${name}" PROPERTIES
            LABELS "${ARG_LAYER}"
            ENVIRONMENT "${test_environment};GTEST_TOTAL_SHARDS=${num_shards};GTEST_SHARD_INDEX=${shard}"
            FAIL_REGULAR_EXPRESSION "${skipped_test}")
    endforeach()
endfunction()

# After all layers are added: every DEPENDS of every module must be a target
# (a misspelt name would otherwise become a "-l" flag and fail at link time),
# and a module may depend only on modules added before it: the modules of
# earlier layers, and the modules before it in its own layer's order.
function(zek_check_module_dependencies)
    get_property(modules GLOBAL PROPERTY ZEK_MODULES)
    get_property(pairs GLOBAL PROPERTY ZEK_MODULE_DEPENDENCIES)
    foreach(pair IN LISTS pairs)
        string(REPLACE ">" ";" pair "${pair}")
        list(GET pair 0 module)
        list(GET pair 1 dependency)
        if(NOT TARGET ${dependency})
            message(FATAL_ERROR "${module} depends on ${dependency}, which no module defines")
        endif()
        list(FIND modules "${module}" module_index)
        list(FIND modules "${dependency}" dependency_index)
        # Targets that are not modules (imported packages) have no place in the order.
        if(dependency_index GREATER_EQUAL 0 AND dependency_index GREATER_EQUAL module_index)
            message(FATAL_ERROR "${module} depends on ${dependency}, which is not added before it: "
                "a module may depend only on the modules before it (module order: ${modules})")
        endif()
    endforeach()
endfunction()

# zek_add_order_tests(): after all layers are added, with ZEK_BUILD_TESTS.
#
# Layers.IncludeOrder.SourceTree reads the include lines of every file under
# Libraries/ and Applications/ (cmake/ZekCheckIncludeOrder.cmake): a layer
# includes only layers before it, and a module's library sources (all but its
# Tests/) include only modules before it in its layer; in a layer module with
# RANKS, a header includes only its folder's rank and below, and a source climbs
# only through a row of the module's seam table. Class look-ups by a
# literal name (findClass ("Void")) follow the same order. The module order is
# the order in which each layer added its modules.
# Layers.IncludeOrder.Checker runs the same checker on fixture trees it makes,
# some clean and some with a planted bad include, and expects the verdicts.
# Layers.ModuleOrder.Depends configures small projects with zek_add_module and
# expects a DEPENDS on a later module (or a missing one) to be refused.
# Layers.UnityNames.TestSources reads the sources that each test program compiles in unity batches
# (cmake/ZekCheckUnityNames.py) and names every name two of them define at one namespace scope, which
# would break the build once a new file moved the two into one batch; Layers.UnityNames.Checker runs
# it on fixtures with and without such a clash.
function(zek_add_order_tests)
    if(NOT ZEK_BUILD_TESTS)
        return()
    endif()

    # One argument per layer: "<layer folder>=<module folder>,<module folder>,...".
    set(orders)
    foreach(layer IN ITEMS Zek Flox Pedid Pglsl Graphics PalvoSDK Launcher)
        get_property(folders GLOBAL PROPERTY ZEK_LAYER_${layer}_MODULE_FOLDERS)
        if(folders)
            string(REPLACE ";" "," folders "${folders}")
            list(APPEND orders "-DZEK_MODULE_ORDER_${layer}=${folders}")
        endif()
        get_property(layer_folders GLOBAL PROPERTY ZEK_LAYER_${layer}_LAYER_FOLDERS)
        if(layer_folders)
            list(REMOVE_DUPLICATES layer_folders)
            string(REPLACE ";" "," layer_folders "${layer_folders}")
            list(APPEND orders "-DZEK_MODULE_FOLDERS_${layer}=${layer_folders}")
        endif()
        get_property(folder_ranks GLOBAL PROPERTY ZEK_LAYER_${layer}_FOLDER_RANKS)
        get_property(seams GLOBAL PROPERTY ZEK_LAYER_${layer}_SEAMS)
        if(folder_ranks)
            list(APPEND orders "-DZEK_FOLDER_RANKS_${layer}=${folder_ranks}" "-DZEK_SEAMS_${layer}=${seams}")
        endif()
    endforeach()

    # One line per source of a test program's unity batches, "<program>\t<path>", for the name check.
    get_property(test_programs GLOBAL PROPERTY ZEK_TEST_PROGRAMS)
    set(unity_lines "")
    foreach(program IN LISTS test_programs)
        get_target_property(program_dir ${program} SOURCE_DIR)
        get_target_property(program_sources ${program} SOURCES)
        foreach(source IN LISTS program_sources)
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${program_dir}")
            get_source_file_property(skip "${path}" TARGET_DIRECTORY ${program} SKIP_UNITY_BUILD_INCLUSION)
            if(path MATCHES "\\.cpp$" AND NOT skip)
                file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${path}")
                string(APPEND unity_lines "${program}\t${path}\n")
            endif()
        endforeach()
    endforeach()
    set(unity_groups "${CMAKE_CURRENT_BINARY_DIR}/ZekTestUnityGroups.txt")
    file(WRITE "${unity_groups}" "${unity_lines}")

    add_test(NAME Layers.IncludeOrder.SourceTree
        COMMAND ${CMAKE_COMMAND} "-DZEK_ROOT=${PROJECT_SOURCE_DIR}" ${orders}
                -P "${PROJECT_SOURCE_DIR}/cmake/ZekCheckIncludeOrder.cmake")
    add_test(NAME Layers.IncludeOrder.Checker
        COMMAND ${CMAKE_COMMAND} "-DZEK_CHECKER=${PROJECT_SOURCE_DIR}/cmake/ZekCheckIncludeOrder.cmake"
                "-DZEK_WORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/IncludeOrderFixtures"
                -P "${PROJECT_SOURCE_DIR}/cmake/ZekCheckIncludeOrderTests.cmake")
    add_test(NAME Layers.ModuleOrder.Depends
        COMMAND ${CMAKE_COMMAND} "-DZEK_MODULE_CMAKE=${PROJECT_SOURCE_DIR}/cmake/ZekModule.cmake"
                "-DZEK_WORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/ModuleOrderFixtures"
                "-DZEK_GENERATOR=${CMAKE_GENERATOR}"
                "-DZEK_CXX_COMPILER=${CMAKE_CXX_COMPILER}"
                -P "${PROJECT_SOURCE_DIR}/cmake/ZekModuleDependenciesTests.cmake")
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME Layers.UnityNames.TestSources
        COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/ZekCheckUnityNames.py" "${unity_groups}"
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    add_test(NAME Layers.UnityNames.Checker
        COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/ZekCheckUnityNamesTests.py"
                "${PROJECT_SOURCE_DIR}/cmake/ZekCheckUnityNames.py" "${CMAKE_CURRENT_BINARY_DIR}/UnityNamesFixtures")
    set_tests_properties(Layers.IncludeOrder.SourceTree Layers.IncludeOrder.Checker Layers.ModuleOrder.Depends
                         Layers.UnityNames.TestSources Layers.UnityNames.Checker
        PROPERTIES LABELS "Layers")
endfunction()
