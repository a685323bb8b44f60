# Small helpers shared by the build files.

# Adds every immediate subfolder of DIR that holds a CMakeLists.txt.
function(pelloria_add_subdirectories dir)
  file(GLOB children CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(child_dir ${child} DIRECTORY)
    add_subdirectory(${child_dir})
  endforeach()
endfunction()
