# The browser build (emcmake): SDL2 and its companions from the WebAssembly library cache that
# scripts/web_deps.sh fills, the game's sounds from a desktop build's synthesiser, and a page
# (index.html, .js, .wasm and the assets packed into index.data) in the build's page/ folder.
# Tests, benchmarks and tools are desktop programs and are not built here.

set(TUNDREL_WEB_DEPS "" CACHE PATH "Prefix of the SDL2 libraries built for WebAssembly")
set(TUNDREL_WEB_SOUNDS "" CACHE PATH "The sounds folder of a desktop build (made by its synthesiser)")
set(TUNDREL_WEB_ICONS "" CACHE PATH "The home-screen icons a desktop build draws (tundrel_web_icon_files)")
if(NOT IS_DIRECTORY "${TUNDREL_WEB_DEPS}/lib/cmake/SDL2")
  message(FATAL_ERROR "TUNDREL_WEB_DEPS must name the prefix that scripts/web_deps.sh builds")
endif()
if(NOT IS_DIRECTORY "${TUNDREL_WEB_SOUNDS}")
  message(FATAL_ERROR "TUNDREL_WEB_SOUNDS must name a desktop build's assets/sounds folder")
endif()
set(TUNDREL_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TUNDREL_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# Ahead of the compiler's own folders, which hold a stand-in SDL2 package for a download we do not use.
list(PREPEND CMAKE_FIND_ROOT_PATH ${TUNDREL_WEB_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${TUNDREL_WEB_DEPS})
find_package(SDL2 CONFIG REQUIRED)
# SDL2_image reads PNG with its built-in decoder, yet its package asks for libpng unless a PNG::PNG
# target exists; an empty one answers that.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(Freetype REQUIRED)
# The engine links the name the desktop's pkg-config look-up gives.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
                      SDL2::SDL2-static Freetype::Freetype)
# In the page the mixer is linked in; the desktop build loads it itself.
add_library(tundrel_mixer INTERFACE)
target_link_libraries(tundrel_mixer INTERFACE SDL2_mixer::SDL2_mixer-static)

# The C++ library's coroutine names are given their standard place by web/compat, which its
# deprecation warning would otherwise flag. WebAssembly's tail calls stay off: this compiler's
# tail call passes a by-value argument (a shared_ptr, to this C++ library) in stack memory the
# caller has already released, and routines need none, since their scheduler runs the hand-overs.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Stored files that cannot be read are caught as exceptions; the browser build keeps them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Stands in for the desktop's synthesiser step: the sounds it made are encoded as Ogg Vorbis
# (Debian's vorbis-tools) into the assets.
find_program(TUNDREL_OGGENC oggenc REQUIRED)
add_custom_target(tundrel_sounds
  COMMAND ${CMAKE_COMMAND} -DOGGENC=${TUNDREL_OGGENC} -DSOUNDS=${TUNDREL_WEB_SOUNDS}
          -DENCODED=${CMAKE_BINARY_DIR}/sounds-ogg -DASSETS=${TUNDREL_BUILD_ASSETS}
          -P ${CMAKE_SOURCE_DIR}/web/sounds.cmake
  COMMAND ${TUNDREL_PYTHON} ${CMAKE_SOURCE_DIR}/tools/i18n/page_fonts.py
          ${TUNDREL_BUILD_ASSETS}/fonts/Quicksand-Bold.ttf ${TUNDREL_BUILD_ASSETS}/fonts/Quicksand-Medium.ttf
          ${TUNDREL_BUILD_ASSETS}/fonts/NotoSansCJKjp-Bold.otf ${TUNDREL_BUILD_ASSETS}/fonts/NotoSansCJKkr-Bold.otf
          ${TUNDREL_BUILD_ASSETS}/fonts/NotoSansCJKsc-Bold.otf
  DEPENDS tundrel_assets
  COMMENT "Encoding the desktop build's sounds as Ogg Vorbis, the game's fonts without what it never draws with them")

# Turns the game's executable into the page: our index.html loads the index.js it links, and
# web/page.cmake adds the manifest, the icons, the service worker and the gzipped copies.
function(tundrel_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set(page ${CMAKE_BINARY_DIR}/page)
  # The assets are packed when the page links, so a changed picture, setting or sound relinks it.
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${TUNDREL_SOURCE_ASSETS}/* ${TUNDREL_WEB_SOUNDS}/*)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index
    SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${page}
    LINK_DEPENDS "${web}/pre.js;${web}/library_funcs.json;${packed}")
  if(NOT IS_DIRECTORY "${TUNDREL_WEB_ICONS}")
    message(FATAL_ERROR "TUNDREL_WEB_ICONS must name the icons folder a desktop build draws")
  endif()
  add_custom_target(tundrel_page ALL
    COMMAND ${CMAKE_COMMAND} -DWEB=${web} -DPAGE=${page} -DICONS=${TUNDREL_WEB_ICONS}
            -DSHARE_PICTURE=${TUNDREL_SOURCE_ASSETS}/Feature_Tundrel.png -P ${web}/page.cmake
    DEPENDS ${target}
    VERBATIM)
  target_link_options(${target} PRIVATE
    --pre-js ${web}/pre.js
    --preload-file ${TUNDREL_BUILD_ASSETS}@/assets
    # The share picture lies beside the page, fetched when the player shares (web/pre.js).
    "SHELL:--exclude-file *Feature_Tundrel.png"
    # The folders' notes are for their maintainers.
    "SHELL:--exclude-file *README.md"
    -lidbfs.js
    # JavaScript helpers SDL's browser audio calls into, which the linker cannot see it use.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_funcs.json
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1)
endfunction()
