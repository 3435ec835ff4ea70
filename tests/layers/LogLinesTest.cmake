# The direct-write scan on a table of one-line sources: each case is a line of code and whether the
# scan must report it. Then the scan as a program on a tree with one direct write must fail naming
# its line, and pass over the log and the desktop player.
#   cmake -DWORK=<scratch folder> -P LogLinesTest.cmake
include(${CMAKE_CURRENT_LIST_DIR}/LogLines.cmake)

set(cases
    "std::fprintf(stderr, \"renderer: %s\\n\", why)|wrong"
    "fputs(line.c_str(), stderr)|wrong"
    "std::fwrite(data, 1, n, stdout)|wrong"
    "std::cerr << \"no font\" << std::endl|wrong"
    "std::cout << summary|wrong"
    "printf(\"%d\", frames)|wrong"
    "std::puts(\"started\")|wrong"
    "SDL_Log(\"audio: %s\", SDL_GetError())|wrong"
    "SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, \"x\")|wrong"
    "perror(\"open\")|wrong"
    "Log::write(Log::Level::Error, \"renderer: \" + why)|ok"
    "std::snprintf(buffer, sizeof buffer, \"%d\", n)|ok"
    "int n = std::vsnprintf(nullptr, 0, format, args)|ok"
    "bool toStderr = false|ok"
    "label->setString(StringUtils::format(\"%d\", n))|ok"
    "return x; // not std::fprintf(stderr, ...) here|ok"
)
set(failures "")
check_scan_cases(log_lines ${WORK} "${cases}" failures)

# The program: a direct write fails the run, named by its line; the log and the desktop may.
set(tree ${WORK}/program)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/engine/core/Log.cpp "std::fputs(whole.c_str(), stderr);\n")
file(WRITE ${tree}/desktop/DesktopPlayer.cpp "std::fprintf(stderr, \"usage\\n\");\n")
file(WRITE ${tree}/services/Helper.cpp "#include <cstdio>\n\nvoid f() { std::fprintf(stderr, \"x\"); }\n")
check_scan_program(${CMAKE_CURRENT_LIST_DIR}/LogLines.cmake ${tree} "services/Helper.cpp:3: writes past engine::Log"
                   "Log.cpp|DesktopPlayer" failures)

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
