# The browser build (emcmake cmake -S . -B build-web). The browser toolchain has none of the host's
# libraries, so: header-only ones are taken from the host's packages, the generators (artgen, glyphgen)
# are built for the host in a nested tree and run there, and the GL window backends are left out.
set(CUBI_GL OFF CACHE BOOL "" FORCE)
set(CUBI_TESTS OFF CACHE BOOL "" FORCE)
set(CUBI_BENCH OFF CACHE BOOL "" FORCE)

# A folder of links to the host's header-only libraries: adding /usr/include itself would shadow the
# browser's own C and C++ library headers.
set(CUBI_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${CUBI_WEB_HOST_HEADERS})
foreach(lib nlohmann fmt spdlog CLI stb glm)
  if(EXISTS /usr/include/${lib} AND NOT EXISTS ${CUBI_WEB_HOST_HEADERS}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${CUBI_WEB_HOST_HEADERS}/${lib} SYMBOLIC)
  endif()
endforeach()
foreach(target nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CUBI_WEB_HOST_HEADERS})
endforeach()
# fmt and spdlog compile into the game instead of linking the host's shared libraries.
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS "SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY"
  INTERFACE_INCLUDE_DIRECTORIES ${CUBI_WEB_HOST_HEADERS})
# No worker threads in the browser build (they would need cross-origin isolation of the page).
add_library(Threads::Threads INTERFACE IMPORTED)

# The generators run on the host. CUBI_HOST_TOOLS_DIR may name an existing host build tree that has
# them; otherwise one is configured and built under this tree.
set(CUBI_HOST_TOOLS_DIR "" CACHE PATH "A host build tree with artgen, glyphgen and sfxgen built")
if(CUBI_HOST_TOOLS_DIR)
  set(cubi_host_tree ${CUBI_HOST_TOOLS_DIR})
  add_custom_target(cubi_host_tools)
else()
  include(ExternalProject)
  set(cubi_host_tree ${CMAKE_BINARY_DIR}/host)
  ExternalProject_Add(cubi_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${cubi_host_tree}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBI_TESTS=OFF -DCUBI_BENCH=OFF
               -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${cubi_host_tree} --target artgen glyphgen sfxgen
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${cubi_host_tree}/tools/artgen/artgen ${cubi_host_tree}/tools/glyphgen/glyphgen
                     ${cubi_host_tree}/tools/sfxgen/sfxgen)
endif()
set(CUBI_HOST_ARTGEN ${cubi_host_tree}/tools/artgen/artgen)
set(CUBI_HOST_GLYPHGEN ${cubi_host_tree}/tools/glyphgen/glyphgen)
set(CUBI_HOST_SFXGEN ${cubi_host_tree}/tools/sfxgen/sfxgen)

# The bundle's files: the atlases, the baked glyphs of every text the game can show, the sounds.
set(CUBI_WEB_ART_DIR ${CMAKE_BINARY_DIR}/generated/art)
set(CUBI_WEB_SOUND_DIR ${CMAKE_BINARY_DIR}/generated/sounds)
add_custom_command(
  OUTPUT ${CUBI_WEB_ART_DIR}/atlas.txt ${CUBI_WEB_ART_DIR}/tiles.png ${CUBI_WEB_ART_DIR}/mahjong.png
         ${CUBI_WEB_ART_DIR}/fruit.png ${CUBI_WEB_ART_DIR}/ui.png ${CUBI_WEB_ART_DIR}/menu.png
         ${CUBI_WEB_ART_DIR}/scene.png ${CUBI_WEB_ART_DIR}/extras.png
         ${CUBI_WEB_ART_DIR}/gallery_tiles.png ${CUBI_WEB_ART_DIR}/title.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CUBI_WEB_ART_DIR}
  COMMAND ${CUBI_HOST_ARTGEN} --out ${CUBI_WEB_ART_DIR}
  DEPENDS cubi_host_tools ${CUBI_HOST_ARTGEN}
  COMMENT "Drawing textures into ${CUBI_WEB_ART_DIR}"
  VERBATIM)
set(cubi_text_dirs app board content frontend levels play selection)
set(cubi_text_sources)
foreach(dir ${cubi_text_dirs})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND cubi_text_sources ${found})
endforeach()
set(cubi_scan_args)
foreach(dir ${cubi_text_dirs})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir})
    list(APPEND cubi_scan_args --scan ${CMAKE_SOURCE_DIR}/${dir})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${CUBI_WEB_ART_DIR}/glyphs.png ${CUBI_WEB_ART_DIR}/glyphs.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CUBI_WEB_ART_DIR}
  COMMAND ${CUBI_HOST_GLYPHGEN} --out ${CUBI_WEB_ART_DIR} ${cubi_scan_args}
  DEPENDS cubi_host_tools ${CUBI_HOST_GLYPHGEN} ${cubi_text_sources}
  COMMENT "Baking glyphs into ${CUBI_WEB_ART_DIR}"
  VERBATIM)
add_custom_target(cubi_art ALL DEPENDS ${CUBI_WEB_ART_DIR}/atlas.txt ${CUBI_WEB_ART_DIR}/glyphs.txt)
add_custom_command(
  OUTPUT ${CUBI_WEB_SOUND_DIR}/match.ogg
  COMMAND ${CUBI_HOST_SFXGEN} --out ${CUBI_WEB_SOUND_DIR}
  DEPENDS cubi_host_tools ${CUBI_HOST_SFXGEN}
  COMMENT "Rendering sounds into ${CUBI_WEB_SOUND_DIR}"
  VERBATIM)
add_custom_target(cubi_sounds ALL DEPENDS ${CUBI_WEB_SOUND_DIR}/match.ogg)

# Emscripten's optimiser needs node's system modules at -O1 and above.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Link options, bundled files and the page for the browser executable.
function(cubi_web_bundle target)
  set(web_dir ${CMAKE_SOURCE_DIR}/platform/backends/web)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_cubi_web_back,_cubi_web_script,_cubi_web_locate,_cubi_web_hit
    -sEXPORTED_RUNTIME_METHODS=addRunDependency,removeRunDependency,ccall,UTF8ToString,FS
    -sMINIFY_HTML=0
    -lidbfs.js
    "SHELL:--pre-js ${web_dir}/pre.js"
    # The game's data folder, as installed on the desktop: the art (atlases and baked glyphs) and the
    # sounds, nothing else.
    "SHELL:--preload-file ${CUBI_WEB_ART_DIR}@/data/art"
    "SHELL:--preload-file ${CUBI_WEB_SOUND_DIR}@/data/sounds")
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site
    LINK_DEPENDS "${web_dir}/pre.js")
  # Our own page: emscripten's shell would bring its own look and scroll behaviour.
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/site/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/index.html ${CMAKE_BINARY_DIR}/site/index.html
    DEPENDS ${web_dir}/index.html
    VERBATIM)
  add_custom_target(cubi_web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/site/index.html)
  add_dependencies(${target} cubi_art cubi_sounds cubi_web_page)
endfunction()
