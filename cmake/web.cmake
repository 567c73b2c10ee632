# The web host: the core built with Emscripten into a static, installable, offline site in
# build/web/ (index.html with its style sheet and first script, scripts, icons, manifest, service worker, and
# tobrel.js/.wasm/.data). Included by the top CMakeLists.txt when building with Emscripten;
# also run as a script at build time (cmake -P) to assemble the site around the program.

if(CMAKE_SCRIPT_MODE_FILE)
  # Site assembly: TOBREL_WEB_SOURCE is the repository's web/ folder, TOBREL_SITE the site.
  # Everything but the program is laid anew, so that a file removed from web/ goes too.
  file(GLOB_RECURSE old_files RELATIVE "${TOBREL_SITE}" "${TOBREL_SITE}/*")
  foreach(f IN LISTS old_files)
    if(NOT f MATCHES "^tobrel\\.(js|wasm|data)$")
      file(REMOVE "${TOBREL_SITE}/${f}")
    endif()
  endforeach()
  # The sound clips are files of the site, fetched only for the sound set in use.
  file(GLOB clips "${TOBREL_RESOURCES}/AudioClips/*.mp3")
  if(clips)
    file(COPY ${clips} DESTINATION "${TOBREL_SITE}/AudioClips")
  endif()
  # The JS libraries are linked into tobrel.js; the service worker is written below.
  file(GLOB_RECURSE web_files RELATIVE "${TOBREL_WEB_SOURCE}" "${TOBREL_WEB_SOURCE}/*")
  foreach(f IN LISTS web_files)
    if(NOT f MATCHES "^js/library_[^/]*\\.js$" AND NOT f STREQUAL "sw.js")
      configure_file("${TOBREL_WEB_SOURCE}/${f}" "${TOBREL_SITE}/${f}" COPYONLY)
    endif()
  endforeach()

  # The style sheet and the first script go into the page, so that the first frame waits for
  # no other file.
  execute_process(COMMAND "${TOBREL_NODE}" "${TOBREL_SOURCE}/tools/inline-page.mjs" "${TOBREL_SITE}"
                  RESULT_VARIABLE inlined)
  if(NOT inlined EQUAL 0)
    message(FATAL_ERROR "the style sheet and the first script could not be put into the page")
  endif()
  # The controls' pictures go into one file, which the page shows by its views.
  execute_process(COMMAND "${TOBREL_NODE}" "${TOBREL_SOURCE}/tools/picture-sheet.mjs" "${TOBREL_SITE}"
                  RESULT_VARIABLE sheet)
  if(NOT sheet EQUAL 0)
    message(FATAL_ERROR "the controls' pictures could not be put into one file")
  endif()

  # The service worker caches every file of the site when installed, the sound clips too (all
  # of them weigh about 280 KB): a first visit leaves in the cache everything a session needs,
  # offline, whichever sound set it chooses later. Its cache is named after all their
  # contents, so that any change installs a new version.
  file(GLOB_RECURSE site_files RELATIVE "${TOBREL_SITE}" "${TOBREL_SITE}/*")
  list(SORT site_files)
  set(shell "\n  './'")
  set(digests "")
  foreach(f IN LISTS site_files)
    file(SHA256 "${TOBREL_SITE}/${f}" digest)
    string(APPEND digests "${f} ${digest}\n")
    string(APPEND shell ",\n  './${f}'")
  endforeach()
  string(SHA256 version "${digests}")
  string(SUBSTRING "${version}" 0 16 version)
  file(READ "${TOBREL_WEB_SOURCE}/sw.js" worker)
  string(REPLACE "'@SHELL_FILES@'" "${shell},\n" worker "${worker}")
  string(REPLACE "@CACHE_VERSION@" "${version}" worker "${worker}")
  file(WRITE "${TOBREL_SITE}/sw.js" "${worker}")
  return()
endif()

# The core's source list reaches into the hosts' folders: the core has neither host.
get_target_property(TOBREL_CORE_SOURCES_ALL tobrel_core SOURCES)
list(FILTER TOBREL_CORE_SOURCES_ALL EXCLUDE REGEX "/src/platform/(sim|web)/")
set_property(TARGET tobrel_core PROPERTY SOURCES ${TOBREL_CORE_SOURCES_ALL})

# pugixml from Debian's source package (tools/fetch-pugixml-source), for the core's XML.
set(TOBREL_PUGIXML_DIR ${CMAKE_SOURCE_DIR}/third_party/pugixml-src/src)
if(NOT EXISTS ${TOBREL_PUGIXML_DIR}/pugixml.cpp)
  message(FATAL_ERROR "pugixml sources missing in third_party/pugixml-src: run tools/setup web")
endif()
add_library(tobrel_pugixml STATIC ${TOBREL_PUGIXML_DIR}/pugixml.cpp)
target_include_directories(tobrel_pugixml SYSTEM PUBLIC ${TOBREL_PUGIXML_DIR})
# The core catches nothing: without exceptions pugixml reports errors through results.
target_compile_definitions(tobrel_pugixml PUBLIC PUGIXML_NO_EXCEPTIONS)
target_link_libraries(tobrel_core PUBLIC tobrel_pugixml)

# Release: small and fast enough; -O2 keeps the frame cost low.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

set(TOBREL_SITE_DIR ${CMAKE_SOURCE_DIR}/build/web)
file(GLOB TOBREL_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp
  ${CMAKE_SOURCE_DIR}/src/main/web_main.cpp)
file(GLOB TOBREL_JS_LIBRARIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/js/library_*.js)
file(GLOB_RECURSE TOBREL_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)

add_executable(tobrel ${TOBREL_WEB_SOURCES})
target_link_libraries(tobrel PRIVATE tobrel_core)
target_compile_options(tobrel PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
set_target_properties(tobrel PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${TOBREL_SITE_DIR}
  LINK_DEPENDS "${TOBREL_JS_LIBRARIES};${TOBREL_RESOURCE_FILES}")

# The functions that the page's event handlers call (see js_bridge.hpp).
set(TOBREL_EXPORTS _main _tobrel_web_storage_loaded _tobrel_web_frame _tobrel_web_click _tobrel_web_slider
  _tobrel_web_toggle _tobrel_web_dropdown _tobrel_web_pointer _tobrel_web_visibility _tobrel_web_resize
  _tobrel_web_share_done _tobrel_web_export_done _tobrel_web_scroll_heights _tobrel_web_step _tobrel_web_key
  _tobrel_web_escape _tobrel_web_storage_changed _tobrel_web_clip_unavailable _tobrel_web_heart_event
  _tobrel_web_heart_buffer _tobrel_web_heart_measurement _tobrel_web_media_action _tobrel_web_audio_taken
  _tobrel_web_clip_decoded)
list(JOIN TOBREL_EXPORTS "," TOBREL_EXPORTS)
foreach(library IN LISTS TOBREL_JS_LIBRARIES)
  target_link_options(tobrel PRIVATE "SHELL:--js-library ${library}")
endforeach()
target_link_options(tobrel PRIVATE
  -sENVIRONMENT=web
  -sASSERTIONS=0
  # The page's Content-Security-Policy allows no eval and no new Function.
  -sDYNAMIC_EXECUTION=0
  -sALLOW_MEMORY_GROWTH=1
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=${TOBREL_EXPORTS}
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--exclude-file *.md"
  # The sound clips are fetched by the page, one set at a time.
  "SHELL:--exclude-file *.mp3")

# The site around the program: the page (with its style inside), scripts, icons, manifest and
# worker. Node runs the build's own scripts, as it runs Emscripten.
find_program(NODE_JS_EXECUTABLE NAMES nodejs node REQUIRED)
add_custom_target(tobrel_site ALL
  COMMAND ${CMAKE_COMMAND} -DTOBREL_WEB_SOURCE=${CMAKE_SOURCE_DIR}/web -DTOBREL_SITE=${TOBREL_SITE_DIR}
          -DTOBREL_RESOURCES=${CMAKE_SOURCE_DIR}/resources -DTOBREL_SOURCE=${CMAKE_SOURCE_DIR}
          -DTOBREL_NODE=${NODE_JS_EXECUTABLE}
          -P ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Assembling the site in ${TOBREL_SITE_DIR}"
  VERBATIM)
add_dependencies(tobrel_site tobrel)
