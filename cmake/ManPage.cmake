# Builds a man page from a hand-written template and the program's own --help,
# so the page lists every command and option the installed program has.
#   -DPROGRAM=path -DTEMPLATE=page.1.in -DOUTPUT=page.1 [-DPER_COMMAND=ON]
# The template's @HELP@ becomes the --help text; with PER_COMMAND, @COMMANDS@
# becomes one section per command from `PROGRAM COMMAND --help`.

cmake_minimum_required(VERSION 3.21)

function(roff_escape text out)
    string(REPLACE "\\" "\\e" text "${text}")
    # A line that starts with . or ' would be read as a request.
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(run_help out)
    execute_process(COMMAND ${PROGRAM} ${ARGN} --help
                    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed (${rc}): ${errors}")
    endif()
    string(STRIP "${text}" text)
    roff_escape("${text}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(ENV{QT_QPA_PLATFORM} offscreen)
run_help(HELP)
set(HELP ".nf\n${HELP}\n.fi")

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
        string(APPEND COMMANDS ".SS ${name}\n.nf\n${text}\n.fi\n")
    endforeach()
endif()

configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
