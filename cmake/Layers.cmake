# The program's layers, lowest first: each is one folder and its main library. A layer may use
# only layers listed before it, and links the libraries of those it uses, so that the
# dependencies run one way: the run-time layer, the run, the equation's engine, the sweep, the
# basins, the plot, the canvas, the bifurcation diagram, the plane's picture and the window
# toolkit, then the tools' command line, the tools and the windows, and the Python module.
set(SWAYLAB_LAYERS
  runtime=swaylab_runtime
  sim=swaylab_sim
  ode=swaylab_ode
  sweep=swaylab_sweep
  basins=swaylab_basins
  plot=swaylab_plot
  platform/canvas=swaylab_canvas
  diagram=swaylab_diagram
  planepicture=swaylab_planepicture
  platform/window=swaylab_window
  cmdline=swaylab_cmdline
  tools/mpi=swaylab_process_tool
  tools/section=swaylab_section_tool
  tools/sweep=swaylab_sweep_tool
  tools/basins=swaylab_basins_tool
  motion=swaylab_motion
  bifurcation=swaylab_bifurcation
  basinwindow=swaylab_basinwindow
  planewindow=swaylab_planewindow
  app=swaylab_form
  python=swaylab_python)

# The position of `folder` in the list (-1 when it is not a layer) and its library.
function(swaylab_layer_of folder indexVar libraryVar)
  set(index 0)
  foreach(entry IN LISTS SWAYLAB_LAYERS)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 library)
    if(name STREQUAL folder)
      set(${indexVar} ${index} PARENT_SCOPE)
      set(${libraryVar} ${library} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${indexVar} -1 PARENT_SCOPE)
endfunction()

# swaylab_layer(SOURCES <files>... [USES <layers below>...] [LINKS <other libraries>...])
# Called from a layer's folder: makes its library, which links the libraries of the layers it
# uses (and LINKS, such as Qt's), and fails the configuration when the folder is not in the
# list, when it uses a layer that is not below it, or when one of its files includes a header
# of a folder it does not use.
function(swaylab_layer)
  cmake_parse_arguments(LAYER "" "" "SOURCES;USES;LINKS" ${ARGN})
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  swaylab_layer_of("${folder}" index library)
  if(index EQUAL -1)
    message(FATAL_ERROR "${folder} is not in SWAYLAB_LAYERS (cmake/Layers.cmake)")
  endif()
  set(links)
  foreach(used IN LISTS LAYER_USES)
    swaylab_layer_of("${used}" usedIndex usedLibrary)
    if(usedIndex EQUAL -1 OR NOT usedIndex LESS index)
      message(FATAL_ERROR "the layer ${folder} uses ${used}, which is not a layer below it "
                          "in SWAYLAB_LAYERS (cmake/Layers.cmake)")
    endif()
    list(APPEND links ${usedLibrary})
  endforeach()
  swaylab_check_includes("${folder}" "${LAYER_USES}")
  add_library(${library} STATIC ${LAYER_SOURCES})
  target_include_directories(${library} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${library} PUBLIC ${links} ${LAYER_LINKS})
  set(SWAYLAB_LAYER_LIBRARY ${library} PARENT_SCOPE)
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
