# Authored assets: the embedded data files and the packed asset libraries.

# Embedded JSON files, named by their file stem ("level1-1_config").
file(GLOB EMBEDDED_JSON CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/data/*.json
  ${CMAKE_SOURCE_DIR}/assets/data/levels/*.json
  ${CMAKE_SOURCE_DIR}/assets/strings/*.json
  ${CMAKE_SOURCE_DIR}/assets/screens/*.json)
list(SORT EMBEDDED_JSON)

set(EMBED_LIST_CONTENT "")
set(EMBED_DEPENDS "")
foreach(f ${EMBEDDED_JSON})
  get_filename_component(stem ${f} NAME_WE)
  string(APPEND EMBED_LIST_CONTENT "${stem}\t${f}\n")
  list(APPEND EMBED_DEPENDS ${f})
endforeach()

# Generated files that tools/*/CMakeLists.txt add to the embedded set: append the name, the
# path and the custom target that makes it to the global properties PELLORIA_EMBED_NAMES,
# PELLORIA_EMBED_PATHS and PELLORIA_EMBED_TARGETS (tools are configured before this file).
get_property(extra_names GLOBAL PROPERTY PELLORIA_EMBED_NAMES)
get_property(extra_paths GLOBAL PROPERTY PELLORIA_EMBED_PATHS)
get_property(extra_targets GLOBAL PROPERTY PELLORIA_EMBED_TARGETS)
if(extra_names)
  list(LENGTH extra_names n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    list(GET extra_names ${i} name)
    list(GET extra_paths ${i} path)
    string(APPEND EMBED_LIST_CONTENT "${name}\t${path}\n")
    list(APPEND EMBED_DEPENDS ${path})
  endforeach()
endif()

set(EMBED_LIST ${CMAKE_BINARY_DIR}/generated/embedded_files.txt)
set(EMBED_SOURCE ${CMAKE_BINARY_DIR}/generated/EmbeddedData.cpp)
file(CONFIGURE OUTPUT ${EMBED_LIST} CONTENT "${EMBED_LIST_CONTENT}")
add_custom_command(
  OUTPUT ${EMBED_SOURCE}
  COMMAND pelloria_embed ${EMBED_SOURCE} ${EMBED_LIST}
  DEPENDS pelloria_embed ${EMBED_LIST} ${EMBED_DEPENDS} ${extra_targets}
  COMMENT "Embedding game data files"
  VERBATIM)
add_library(pelloria_assets STATIC ${EMBED_SOURCE})

# The packed asset libraries, next to the binary under assets/.
set(PELLORIA_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
file(MAKE_DIRECTORY ${PELLORIA_ASSET_DIR})
# Tools that pack a library append their custom target to PELLORIA_LIBRARY_TARGETS.
get_property(library_targets GLOBAL PROPERTY PELLORIA_LIBRARY_TARGETS)
add_custom_target(pelloria_libraries ALL)
if(library_targets)
  add_dependencies(pelloria_libraries ${library_targets})
endif()
