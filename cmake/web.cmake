# The program for a web page, and for Node with piped answers, as one
# JavaScript file and its WebAssembly, beside the page that shows it in a
# terminal:
#   emcmake cmake -S . -B build-web && cmake --build build-web
# gives build-web/web/, a folder that any static server serves as it is;
# `cd build-web && cpack` packs it into a .zip. The terminal and the bundler
# come from the npm packages that `npm ci` puts in web/node_modules.
set(webdir ${PROJECT_BINARY_DIR}/web)
set(SINEBAR_XTERM ${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm
    CACHE PATH "The @xterm/xterm package")
if(NOT EXISTS ${SINEBAR_XTERM}/lib/xterm.js)
  message(FATAL_ERROR "No terminal for the page in ${SINEBAR_XTERM}: "
                      "run `npm ci` in ${PROJECT_SOURCE_DIR}/web first")
endif()

# The linker's JavaScript optimiser needs acorn, which Debian's node-acorn
# puts where Node does not look by itself.
set(SINEBAR_NODE_PATH /usr/share/nodejs CACHE PATH "Where Node finds acorn")
if(NOT EXISTS ${SINEBAR_NODE_PATH}/acorn)
  message(WARNING "No acorn in ${SINEBAR_NODE_PATH}: install node-acorn")
endif()
set_target_properties(sinebar PROPERTIES CXX_LINKER_LAUNCHER
  "${CMAKE_COMMAND};-E;env;NODE_PATH=${SINEBAR_NODE_PATH}")

set(host ${PROJECT_SOURCE_DIR}/web/library.js ${PROJECT_SOURCE_DIR}/web/pre.js
    ${PROJECT_SOURCE_DIR}/web/start.js)
set_target_properties(sinebar PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${webdir}
  LINK_DEPENDS "${host}")
target_link_options(sinebar PRIVATE
  # For size: the page's weight is mostly what it downloads.
  -Oz -g0
  # Input waits for the page's key events: see platform/terminal-web.cpp.
  -sASYNCIFY -sASYNCIFY_IMPORTS=webread,webkey
  # A factory, sinebar(), that starts a fresh run each time it is called:
  # the calculator's tables are program-wide and belong to one run.
  -sMODULARIZE=1 -sEXPORT_NAME=sinebar -sEXIT_RUNTIME=1
  # The WebAssembly beside the .js, as it is: a third smaller than inside
  # it as text, and the page compiles it while the rest loads (web/load.js).
  -sENVIRONMENT=web,node
  # Standard output and error go to the host (web/library.js).
  -sFILESYSTEM=0
  --js-library ${PROJECT_SOURCE_DIR}/web/library.js
  --pre-js ${PROJECT_SOURCE_DIR}/web/pre.js
  --extern-post-js ${PROJECT_SOURCE_DIR}/web/start.js)

# The page's script and style, bundled with the terminal's and minified
# (web/bundle.mjs); what they read is in the depfile.
set(SINEBAR_NODE node CACHE FILEPATH "Node, which runs the bundler")
add_custom_command(
  OUTPUT ${webdir}/page.js ${webdir}/page.css
  COMMAND ${SINEBAR_NODE} ${PROJECT_SOURCE_DIR}/web/bundle.mjs ${webdir}
          ${PROJECT_BINARY_DIR}/web-bundle.d
  DEPFILE ${PROJECT_BINARY_DIR}/web-bundle.d
  DEPENDS ${PROJECT_SOURCE_DIR}/web/bundle.mjs
  COMMENT "Bundling the page's script and style"
  VERBATIM)

set(copied index.html load.js manifest.webmanifest icons/icon-192.png
    icons/icon-512.png icons/maskable-512.png)
foreach(f ${copied})
  configure_file(web/${f} ${webdir}/${f} COPYONLY)
endforeach()
configure_file(${SINEBAR_XTERM}/LICENSE ${webdir}/xterm-LICENSE COPYONLY)

# Every file of the page. The service worker keeps them all for the page
# with no network, in a cache named after a hash of them (web/sw.js,
# web/cache-list.mjs); the .zip holds them and the worker.
set(pagefiles ${copied} page.js page.css sinebar.js xterm-LICENSE)
list(TRANSFORM pagefiles PREPEND ${webdir}/ OUTPUT_VARIABLE pagepaths)
list(APPEND pagefiles sinebar.wasm)  # made with sinebar.js
add_custom_command(
  OUTPUT ${webdir}/sw.js
  COMMAND ${SINEBAR_NODE} ${PROJECT_SOURCE_DIR}/web/cache-list.mjs ${webdir}
          ${PROJECT_SOURCE_DIR}/web/sw.js ${pagefiles}
  DEPENDS ${pagepaths} sinebar ${PROJECT_SOURCE_DIR}/web/sw.js
          ${PROJECT_SOURCE_DIR}/web/cache-list.mjs
  COMMENT "The service worker for this build of the page"
  VERBATIM)
add_custom_target(page ALL DEPENDS ${webdir}/sw.js)

foreach(f ${pagefiles} sw.js)
  get_filename_component(sub ${f} DIRECTORY)
  install(FILES ${webdir}/${f} DESTINATION ./${sub})
endforeach()
set(CPACK_PACKAGE_NAME sinebar)
set(CPACK_PACKAGE_VENDOR "sinebar developers")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME sinebar-${PROJECT_VERSION}-web)
include(CPack)
