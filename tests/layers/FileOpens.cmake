# The game reads its data only through engine::Resources, which reads a folder or a zip archive
# alike: no other game source opens or looks up a file by its path. Excepted are the reader itself
# and the places that keep the player's own files, which are no game data.
#   cmake -DROOT=<tree> -P FileOpens.cmake     (exit 1 and one line per file opened by path)
cmake_policy(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/Scan.cmake)

set(FILE_OPENS_EXCEPTED
    engine/io/Resources.cpp      # the reader
    engine/io/SettingsStore.cpp  # the settings store
    desktop/DesktopPlayer.cpp    # the desktop player's own files: where the data is, its settings folder
    desktop/Recording.cpp        # the desktop player's recordings
    desktop/DataFolderLock.cpp   # the lock file in the desktop player's settings folder
)

# What opens or looks up a file by its path (a line of code, comments taken off).
set(FILE_OPENS_PATTERNS
    "std::[io]?fstream"
    "(^|[^A-Za-z0-9_])f?reopen[ \t]*\\("
    "(^|[^A-Za-z0-9_])fopen[ \t]*\\("
    "(^|[^A-Za-z0-9_.>])::open[ \t]*\\("
    "(^|[^A-Za-z0-9_.>:])open[ \t]*\\([^)]*O_(RDONLY|WRONLY|RDWR)"
    "(std::filesystem|fs)::(exists|is_regular_file|is_directory|is_symlink|file_size|status|symlink_status|directory_iterator|recursive_directory_iterator|last_write_time|read_symlink|canonical|weakly_canonical|equivalent)[^A-Za-z0-9_]"
    "(^|[^A-Za-z0-9_])(Mix_LoadMUS|Mix_LoadWAV|TTF_OpenFont|TTF_OpenFontIndex|IMG_Load|SDL_RWFromFile|SDL_LoadFile)[ \t]*\\("
)

# Appends to out_var one line for each file opened by path in the game sources under root.
function(file_opens root out_var)
    scan_lines(${root} "${FILE_OPENS_EXCEPTED}" "${FILE_OPENS_PATTERNS}" "opens a file by path" problems)
    set(${out_var} "${problems}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    file_opens(${ROOT} problems)
    finish_scan("${problems}" "game sources in ${ROOT} open files by path instead of through engine::Resources")
endif()
