# The program's layers, each one folder and one library, with dependencies running one way:
# the run-time layer, then the run, then the plot, then the canvas, then the tools and the
# window. swaylab_layer() makes a folder's library, links the layers below it and fails the
# configuration when one of the folder's files includes a header of a folder it may not use.

# swaylab_layer(TARGET <library> [QT <Qt targets>...] USES <folders below>... )
# Called from the folder's own CMakeLists.txt, with its sources listed in SOURCES.
function(swaylab_layer)
  cmake_parse_arguments(LAYER "" "TARGET" "SOURCES;USES;LINKS" ${ARGN})
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  swaylab_check_includes("${folder}" "${LAYER_USES}")
  add_library(${LAYER_TARGET} STATIC ${LAYER_SOURCES})
  target_include_directories(${LAYER_TARGET} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${LAYER_TARGET} PUBLIC ${LAYER_LINKS})
endfunction()

# Fails when a source or header of `folder` includes "other/folder/Header.h" for a folder that
# is neither `folder` itself nor one of `allowed`.
function(swaylab_check_includes folder allowed)
  file(GLOB files "${PROJECT_SOURCE_DIR}/${folder}/*.h" "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()  # a header of the same folder
      endif()
      string(REGEX REPLACE "/[^/]*$" "" used "${header}")
      if(used STREQUAL folder OR used IN_LIST allowed)
        continue()
      endif()
      file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${file}")
      string(REPLACE ";" ", " allowedText "${allowed}")
      message(FATAL_ERROR
        "${shown} includes \"${header}\": the layer ${folder} may use only ${allowedText}. "
        "Move the code to the layer where it belongs instead of reaching upwards.")
    endforeach()
  endforeach()
endfunction()
