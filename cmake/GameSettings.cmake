# Build settings of the game: addresses, identifiers and names that differ between builds.
# Each is a cache variable with a neutral default; GameSettings.h is the only place they reach the code.
set(GAME_VIEW_TITLE "Coin Cascade" CACHE STRING "Title of the game's view / window")
set(GAME_HOST_CLASS "com/example/coincascade/AppActivity" CACHE STRING
    "Class path of the host activity whose static methods the bridge calls (JNI form, slashes)")

# Key mixed into the high-score hash, so that a hash cannot be recomputed from the game's rules alone.
set(GAME_SCORE_HASH_KEY "0x2f6b9d13" CACHE STRING "32-bit key of the high-score hash (C integer literal)")

# The maker's web site and store presence. Only the host names and keys live here; the paths of the
# pages are the game's own and are added in the code.
set(GAME_MAKER_WEB_DOMAIN "apps.example.com" CACHE STRING
    "Host name of the maker's web site (apps page, privacy policy, share page)")
set(GAME_SHARE_KEY "coincascade" CACHE STRING "This game's short key on the maker's share page")
set(GAME_STORE_WEB_HOST "store.example.com" CACHE STRING "Host name of the app store's web pages")
set(GAME_SUPPORT_MAIL "support@example.com" CACHE STRING "The maker's support mail address")
set(GAME_APP_PACKAGE_ID "com.example.coincascade" CACHE STRING "This app's own package identifier")

configure_file(${PROJECT_SOURCE_DIR}/cmake/GameSettings.h.in ${PROJECT_BINARY_DIR}/generated/GameSettings.h @ONLY)
add_library(game_settings INTERFACE)
target_include_directories(game_settings INTERFACE ${PROJECT_BINARY_DIR}/generated)
