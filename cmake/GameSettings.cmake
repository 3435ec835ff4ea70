# Build settings of the game: addresses, identifiers and names that differ between builds.
# Each is a cache variable with a neutral default; GameSettings.h is the only place they reach the code.
set(GAME_VIEW_TITLE "Coin Cascade" CACHE STRING "Title of the game's view / window")
set(GAME_HOST_CLASS "com/example/coincascade/AppActivity" CACHE STRING
    "Class path of the host activity whose static methods the bridge calls (JNI form, slashes)")

# Key mixed into the high-score hash, so that a hash cannot be recomputed from the game's rules alone.
set(GAME_SCORE_HASH_KEY "0x2f6b9d13" CACHE STRING "32-bit key of the high-score hash (C integer literal)")

configure_file(${PROJECT_SOURCE_DIR}/cmake/GameSettings.h.in ${PROJECT_BINARY_DIR}/generated/GameSettings.h @ONLY)
add_library(game_settings INTERFACE)
target_include_directories(game_settings INTERFACE ${PROJECT_BINARY_DIR}/generated)
