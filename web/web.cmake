# The browser build: the game's libraries over the web dependencies of web/deps,
# compiled with emscripten. Included by the top-level CMakeLists.txt when
# configured with emcmake; scripts/web.sh drives it.

# The browser build is made for size (scripts/web.sh configures MinSizeRel): -Oz, for
# compiling and for linking (the link's level sets how hard binaryen shrinks the
# program). Measured against -Os, -O2 and -O3 (docs/performance.md): the smallest
# program, frames as fast within the noise, and -O2 starts no faster.
set(QUIBBO_WEB_OPT "-Oz" CACHE STRING "optimisation level of the browser build")
foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_MINSIZEREL "${QUIBBO_WEB_OPT} -DNDEBUG")
endforeach()

set(QUIBBO_WEB_SOURCES "" CACHE PATH "folder with the unpacked Debian source packages of the web dependencies")
set(WEB_SRC ${QUIBBO_WEB_SOURCES})
foreach(pair SDL2_SRC=libsdl2-2 SDL2_IMAGE_SRC=libsdl2-image-2 SDL2_TTF_SRC=libsdl2-ttf-2
             SDL2_MIXER_SRC=libsdl2-mixer-2 FREETYPE_SRC=freetype-2 WEBP_SRC=libwebp-1
             ZLIB_SRC=zlib-1 OGG_SRC=libogg-1 VORBIS_SRC=libvorbis-1 PUGIXML_SRC=pugixml-1)
  string(REPLACE "=" ";" kv ${pair})
  list(GET kv 0 var)
  list(GET kv 1 prefix)
  file(GLOB found LIST_DIRECTORIES true ${WEB_SRC}/${prefix}*)
  list(FILTER found EXCLUDE REGEX "\\.(tar|dsc|asc)")
  if(NOT found)
    message(FATAL_ERROR "no ${prefix}* source folder in ${WEB_SRC} (run scripts/web.sh)")
  endif()
  list(GET found 0 ${var})
endforeach()
set(SQLITE_SRC ${WEB_SRC}/sqlite-amalgamation)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/deps ${CMAKE_BINARY_DIR}/deps)

# Header-only libraries come from the system's include folder, one at a time, so the
# host's C library headers stay out of the browser build.
set(web_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_headers})
file(CREATE_LINK /usr/include/nlohmann ${web_headers}/nlohmann SYMBOLIC)

add_library(quibbo_platform INTERFACE)
target_include_directories(quibbo_platform SYSTEM INTERFACE ${CMAKE_CURRENT_LIST_DIR}/include ${web_headers})
target_link_libraries(quibbo_platform INTERFACE SDL2_image SDL2_ttf SDL2_mixer SDL2 sqlite3 zlib vorbis)
# The game's C++ exceptions as WebAssembly's own: a call that may throw is a plain call,
# not a trip through JavaScript as with emscripten's JavaScript exceptions (a tenth of
# the start-up's time went into those), and the program is 11 % smaller.
target_compile_options(quibbo_platform INTERFACE -fwasm-exceptions)
target_link_options(quibbo_platform INTERFACE -fwasm-exceptions)

set(QUIBBO_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(QUIBBO_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(QUIBBO_BUILD_TOOLS OFF CACHE BOOL "" FORCE)

# How the game links for the page: the browser calls each frame (the backend's
# browser loop); saves live in IndexedDB (IDBFS, mounted by web/index.html before
# the game starts); HTTP goes through the browser's fetch.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/library_funcs.json CONTENT "[\"$autoResumeAudioContext\",\"$dynCall\"]")
target_link_options(quibbo_platform INTERFACE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency,ccall
  -sEXPORTED_FUNCTIONS=_main,_quibbo_state,_quibbo_node_rect,_quibbo_nodes,_quibbo_full_frame
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json
  --js-library ${CMAKE_CURRENT_LIST_DIR}/pixel_ratio.js)
