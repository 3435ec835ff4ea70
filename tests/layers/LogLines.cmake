# The game writes its lines through engine::Log, which a phone sends to its system log (stderr is
# thrown away there): no game source writes to stderr or stdout itself. Excepted are the log and
# the desktop player, a program of this machine's command line.
#   cmake -DROOT=<tree> -P LogLines.cmake     (exit 1 and one line per direct write)
cmake_policy(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/Scan.cmake)

set(LOG_LINES_EXCEPTED
    engine/core/Log.cpp   # the log itself
    desktop/              # the desktop player's own output (its command line, summaries, faults)
)

# What writes to the process's own output (a line of code, comments taken off).
set(LOG_LINES_PATTERNS
    "(^|[^A-Za-z0-9_])(stderr|stdout)([^A-Za-z0-9_]|$)"
    "std::(cerr|clog|cout)"
    "(^|[^A-Za-z0-9_:])(printf|puts|perror|SDL_Log[A-Za-z]*)[ \t]*\\("
    "std::(printf|puts|perror)[ \t]*\\("
)

# Appends to out_var one line for each direct write in the game sources under root.
function(log_lines root out_var)
    scan_lines(${root} "${LOG_LINES_EXCEPTED}" "${LOG_LINES_PATTERNS}" "writes past engine::Log" problems)
    set(${out_var} "${problems}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    log_lines(${ROOT} problems)
    finish_scan("${problems}" "game sources in ${ROOT} write lines past engine::Log")
endif()
