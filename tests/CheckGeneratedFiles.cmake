# Runs a generator script into a scratch folder and fails when what it writes differs from
# the committed files it owns: the files below TARGET that match PATTERN (default: all).
# -DPYTHON= -DSCRIPT= -DTARGET= -DWORK= [-DPATTERN=*.svg]
if(NOT PATTERN)
    set(PATTERN "*")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PYTHON}" "${SCRIPT}" "${WORK}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} failed: ${result}")
endif()

file(GLOB_RECURSE written RELATIVE "${WORK}" "${WORK}/*")
file(GLOB_RECURSE committed RELATIVE "${TARGET}" "${TARGET}/${PATTERN}")
list(SORT written)
list(SORT committed)
if(NOT written STREQUAL committed)
    message(FATAL_ERROR "${SCRIPT} writes other files than ${TARGET} holds; run it again\n"
                        "written: ${written}\ncommitted: ${committed}")
endif()
foreach(name IN LISTS written)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${name}" "${TARGET}/${name}"
                    RESULT_VARIABLE different)
    if(NOT different EQUAL 0)
        message(FATAL_ERROR "${TARGET}/${name} differs from what ${SCRIPT} writes; run it again")
    endif()
endforeach()
