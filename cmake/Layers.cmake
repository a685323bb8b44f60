# The game's layers: one static library each, linking only the layers below it.
#
# A layer owns paths of src/: a folder with everything under it, or the files of one name (any
# extension) when no such folder exists. The most specific path decides, so a folder can lend
# a subfolder or a file to another layer. Every file in a folder of src/ must have a layer; the
# files at the top of src/ are the highest layer's.
#
# A layer's target sees the headers of its own layer and of those below, through a tree of
# links under the build folder that holds only that layer's files; src/ itself is never on the
# include path. An include against the layers therefore fails to compile. (A file at the top of
# src/ finds every header from its own folder, which is why only the highest layer sits there.)

set(PELLORIA_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# The layer of a path of src/ (relative), or "" when none holds it.
function(pelloria_layer_of path out)
  set(best "")
  set(best_length -1)
  foreach(layer ${PELLORIA_LAYERS})
    foreach(entry ${PELLORIA_LAYER_${layer}})
      if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${entry})
        set(prefix "${entry}/")
      else()
        set(prefix "${entry}.")
      endif()
      string(LENGTH "${prefix}" length)
      string(SUBSTRING "${path}" 0 ${length} head)
      if(head STREQUAL prefix AND length GREATER best_length)
        set(best ${layer})
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  if(NOT best AND NOT path MATCHES "/")
    list(GET PELLORIA_LAYERS -1 best)
  endif()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Declares a layer above those declared before it: its name and the paths it owns.
macro(pelloria_layer name)
  list(APPEND PELLORIA_LAYERS ${name})
  set(PELLORIA_LAYER_${name} ${ARGN})
endmacro()

# Sorts every file of src/ into its layer, makes the link trees and the targets. The target of
# a layer is pelloria_<name>; the arguments are what the lowest layer stands on. main.cpp is
# the program's, not its layer's library.
function(pelloria_add_layers)
  file(GLOB_RECURSE files RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
  file(REMOVE_RECURSE ${PELLORIA_LAYER_ROOT})
  list(GET PELLORIA_LAYERS -1 top)
  foreach(layer ${PELLORIA_LAYERS})
    set(sources_${layer})
  endforeach()
  foreach(file ${files})
    pelloria_layer_of(${file} layer)
    if(NOT layer)
      message(FATAL_ERROR "src/${file} is in no layer: give its folder one in CMakeLists.txt")
    endif()
    if(NOT file MATCHES "/" AND NOT layer STREQUAL top)
      message(FATAL_ERROR "src/${file} belongs to the ${layer} layer: it goes into a folder of that layer")
    endif()
    set(link ${PELLORIA_LAYER_ROOT}/${layer}/${file})
    get_filename_component(link_dir ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${link_dir})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${file} ${link} SYMBOLIC)
    if(file MATCHES "\\.cpp$" AND NOT file STREQUAL "main.cpp")
      list(APPEND sources_${layer} ${CMAKE_SOURCE_DIR}/src/${file})
    endif()
  endforeach()
  set(below ${ARGN})
  foreach(layer ${PELLORIA_LAYERS})
    add_library(pelloria_${layer} STATIC ${sources_${layer}})
    target_include_directories(pelloria_${layer} PUBLIC ${PELLORIA_LAYER_ROOT}/${layer})
    target_link_libraries(pelloria_${layer} PUBLIC ${below})
    set(below pelloria_${layer})
  endforeach()
endfunction()
