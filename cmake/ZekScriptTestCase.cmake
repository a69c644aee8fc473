# The verdict of one case of the script tests (ZekCheckIncludeOrderTests, ZekModuleDependenciesTests).
#
# zek_script_case_failed(<out-var> <name> PASS|FAIL <result> <output> <what> [<expected text>...])
#
# Sets <out-var> to TRUE, after printing why with the whole <output> (named <what>), when the run's
# exit code <result> does not match the verdict or the output lacks an expected text; to FALSE, after
# an "ok" line, otherwise. CMake wraps long messages, so texts are compared with every run of blanks
# made one space.
function(zek_script_case_failed out_var name verdict result output what)
    set(problem "")
    if(verdict STREQUAL "PASS" AND NOT result EQUAL 0)
        set(problem "expected it to pass")
    elseif(verdict STREQUAL "FAIL" AND result EQUAL 0)
        set(problem "expected it to fail")
    endif()

    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
    foreach(text IN LISTS ARGN)
        string(REGEX REPLACE "[ \t\r\n]+" " " flat_text "${text}")
        string(FIND "${flat}" "${flat_text}" position)
        if(position LESS 0)
            string(APPEND problem " expected the output to name: ${text};")
        endif()
    endforeach()

    if(problem)
        message(NOTICE "FAILED: ${name}: ${problem}\n--- ${what}:\n${output}---")
        set(${out_var} TRUE PARENT_SCOPE)
    else()
        message(STATUS "ok: ${name}")
        set(${out_var} FALSE PARENT_SCOPE)
    endif()
endfunction()
