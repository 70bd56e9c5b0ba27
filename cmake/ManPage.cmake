# Builds a man page from a hand-written template and the program's own --help,
# so the page lists every command and option the installed program has.
#   -DPROGRAM=path -DTEMPLATE=page.1.in -DOUTPUT=page.1 [-DPER_COMMAND=ON]
# The template's @HELP@ becomes the --help text; with PER_COMMAND, @COMMANDS@
# becomes one section per command from `PROGRAM COMMAND --help`.

cmake_minimum_required(VERSION 3.21)

# The help text goes through help2roff.awk (next to the template), so that the
# page wraps to the reader's width; left-aligned and unhyphenated, as option
# names must stay whole.
get_filename_component(template_dir ${TEMPLATE} DIRECTORY)
set(converter ${template_dir}/help2roff.awk)

function(run_help out)
    execute_process(COMMAND ${PROGRAM} ${ARGN} --help
                    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed (${rc}): ${errors}")
    endif()
    set(help_file ${OUTPUT}.help)
    file(WRITE ${help_file} "${text}")
    execute_process(COMMAND awk -f ${converter} ${help_file}
                    OUTPUT_VARIABLE roff ERROR_VARIABLE errors RESULT_VARIABLE rc)
    file(REMOVE ${help_file})
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "awk -f ${converter} failed (${rc}): ${errors}")
    endif()
    string(STRIP "${roff}" roff)
    set(${out} "${roff}" PARENT_SCOPE)
endfunction()

set(ENV{QT_QPA_PLATFORM} offscreen)
run_help(HELP)
set(HELP ".ad l\n.nh\n${HELP}")

set(COMMANDS "")
if(PER_COMMAND)
    execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage)
    string(REGEX MATCH "commands:\n.*" listing "${usage}")
    string(REGEX MATCHALL "\n  [a-z][a-z-]*" names "${listing}")
    set(seen "")
    foreach(name IN LISTS names)
        string(STRIP "${name}" name)
        if(name IN_LIST seen)
            continue()
        endif()
        list(APPEND seen "${name}")
        run_help(text ${name})
        string(APPEND COMMANDS ".SS ${name}\n${text}\n")
    endforeach()
endif()

configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
