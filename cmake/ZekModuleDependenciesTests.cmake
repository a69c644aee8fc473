# Configures small projects that use cmake/ZekModule.cmake and checks that a module may depend only
# on the modules added before it.
#
#   cmake -DZEK_MODULE_CMAKE=<cmake/ZekModule.cmake> -DZEK_WORK_DIR=<scratch folder>
#         [-DZEK_GENERATOR=<generator>] [-DZEK_CXX_COMPILER=<compiler>] -P cmake/ZekModuleDependenciesTests.cmake
#
# Each case makes a layer Zek of two modules, Core then Atomic, with the DEPENDS it gives, runs
# CMake's configure step on it, and expects it to pass or to fail with the given text.

cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/ZekScriptTestCase.cmake")

if(NOT ZEK_MODULE_CMAKE OR NOT ZEK_WORK_DIR)
    message(FATAL_ERROR "set ZEK_MODULE_CMAKE and ZEK_WORK_DIR")
endif()

set(failures 0)
set(case_number 0)

# zek_module_order_case(<name> PASS|FAIL <Core's DEPENDS> <Atomic's DEPENDS> [<expected text>])
function(zek_module_order_case name verdict core_depends atomic_depends expected)
    math(EXPR number "${case_number} + 1")
    set(case_number ${number} PARENT_SCOPE)
    set(root "${ZEK_WORK_DIR}/case${number}")
    file(REMOVE_RECURSE "${root}")

    file(WRITE "${root}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(ModuleOrderFixture LANGUAGES CXX)
add_library(juce_modules INTERFACE)
include(\"${ZEK_MODULE_CMAKE}\")
add_subdirectory(Libraries/Zek)
zek_check_module_dependencies()
")
    file(WRITE "${root}/Libraries/Zek/CMakeLists.txt" "add_subdirectory(Core)\nadd_subdirectory(Atomic)\n")
    file(WRITE "${root}/Libraries/Zek/Core/CMakeLists.txt" "zek_add_module(TARGET ZekCore ${core_depends})\n")
    file(WRITE "${root}/Libraries/Zek/Atomic/CMakeLists.txt" "zek_add_module(TARGET ZekAtomic ${atomic_depends})\n")
    file(WRITE "${root}/Libraries/Zek/Core/Core.cpp" "int zekCoreFixture() { return 1; }\n")
    file(WRITE "${root}/Libraries/Zek/Atomic/Atomic.cpp" "int zekAtomicFixture() { return 2; }\n")

    set(generator_arguments)
    if(ZEK_GENERATOR)
        set(generator_arguments -G "${ZEK_GENERATOR}")
    endif()
    if(ZEK_CXX_COMPILER)
        list(APPEND generator_arguments "-DCMAKE_CXX_COMPILER=${ZEK_CXX_COMPILER}")
    endif()

    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${root}" -B "${root}/build" ${generator_arguments}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)

    zek_script_case_failed(failed "${name}" ${verdict} "${result}" "${output}" "configure output" ${expected})
    if(failed)
        math(EXPR count "${failures} + 1")
        set(failures ${count} PARENT_SCOPE)
    endif()
    file(REMOVE_RECURSE "${root}")
endfunction()

zek_module_order_case("A module depending on an earlier one is accepted" PASS
    "" "DEPENDS ZekCore" "")
zek_module_order_case("A module depending on a later one is refused" FAIL
    "DEPENDS ZekAtomic" "" "ZekCore depends on ZekAtomic, which is not added before it")
zek_module_order_case("Two modules depending on each other are refused" FAIL
    "DEPENDS ZekAtomic" "DEPENDS ZekCore" "ZekCore depends on ZekAtomic, which is not added before it")
zek_module_order_case("A module depending on itself is refused" FAIL
    "" "DEPENDS ZekCore ZekAtomic" "ZekAtomic depends on ZekAtomic, which is not added before it")
zek_module_order_case("A misspelt dependency is refused" FAIL
    "" "DEPENDS ZekCroe" "ZekAtomic depends on ZekCroe, which no module defines")

file(REMOVE_RECURSE "${ZEK_WORK_DIR}")

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} module order case(s) failed")
endif()
