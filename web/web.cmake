# The browser build (emscripten): the same targets as the desktop, with the
# libraries built by scripts/web/build-deps in place of the system's packages.
set(K9_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "What scripts/web/build-deps built")
set(_prefix "${K9_WEB_DEPS}/prefix")
if(NOT EXISTS "${_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${K9_WEB_DEPS}; run scripts/web/build-deps ${K9_WEB_DEPS} (make web does)")
endif()

# Header-only libraries straight from the system's packages, without the rest of /usr/include.
set(_sysinc "${CMAKE_BINARY_DIR}/sysinc")
foreach(lib nlohmann fmt glm stb)
  if(NOT EXISTS "${_sysinc}/${lib}")
    file(MAKE_DIRECTORY "${_sysinc}")
    file(CREATE_LINK "/usr/include/${lib}" "${_sysinc}/${lib}" SYMBOLIC)
  endif()
endforeach()

# No C++ exception catching: leaving main for the page's frame loop unwinds
# through every try block's wrapper, and each of those frees the stack the
# game's objects still live on. A throw in this build ends the page.

add_library(Threads::Threads INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_sysinc}")
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${_sysinc}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${_sysinc}")

# SQLite from its amalgamation; a rollback journal, since the browser's file system has no shared memory.
add_library(k9_sqlite3 STATIC "${K9_WEB_DEPS}/src/sqlite3/sqlite3.c")
target_include_directories(k9_sqlite3 SYSTEM PUBLIC "${K9_WEB_DEPS}/src/sqlite3")
target_compile_definitions(k9_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION=1 SQLITE_OMIT_WAL=1)
add_library(SQLite::SQLite3 ALIAS k9_sqlite3)

add_library(k9_web_sdl INTERFACE)
target_include_directories(k9_web_sdl SYSTEM INTERFACE "${_prefix}/include" "${_prefix}/include/SDL2")
target_link_libraries(k9_web_sdl INTERFACE
  "${_prefix}/lib/libSDL2_ttf.a" "${_prefix}/lib/libfreetype.a" "${_prefix}/lib/libSDL2_mixer.a" "${_prefix}/lib/libSDL2.a")
add_library(PkgConfig::SDL2 ALIAS k9_web_sdl)

set(K9_WEB_LINK_FLAGS
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
  # SDL's audio and timers call these emscripten helpers; the names start with $,
  # which no build tool passes through unharmed, so they come from a file.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
  # engine/nav's calls into the page's Recast/Detour (web/nav.js).
  "--js-library=${CMAKE_SOURCE_DIR}/web/nav_library.js"
  -sMINIFY_HTML=0
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html")

# The page loads Recast/Detour's WebAssembly build (from its npm package) and the
# game's wrapper of it beside index.html.
foreach(f recast-navigation.wasm.js recast-navigation.wasm.wasm)
  configure_file("${K9_WEB_DEPS}/js/recast/dist/${f}" "${CMAKE_BINARY_DIR}/${f}" COPYONLY)
endforeach()
configure_file("${CMAKE_SOURCE_DIR}/web/nav.js" "${CMAKE_BINARY_DIR}/nav.js" COPYONLY)
set(K9_WEB_LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/nav_library.js;${CMAKE_SOURCE_DIR}/web/shell.html")
