# The build steps a game project makes its assets with, from an installed
# Tilewright (TilewrightConfig.cmake includes this file):
#
#   tilewright_add_cells(OUTPUT tiles.cel DESCRIPTION cells.txt
#                        [CELLS n] [ATT] [ATL 8|16] [CELL_WIDTH w] [CELL_HEIGHT h])
#   tilewright_add_map(OUTPUT level.bgd
#                      {RAW level.raw WIDTH w HEIGHT h |
#                       TILED level.tmx [LAYER name] [ATTR_LAYER name | ATTR_PROPERTY name]}
#                      [CELLS tiles.cel] [ATT] [ATL 8|16] [CELL_WIDTH w] [CELL_HEIGHT h])
#   tilewright_embed(OUTPUT assets.h FILES tiles.cel level.bgd [NAMESPACE name])
#
# Each adds a custom command: OUTPUT (relative to the current binary
# directory) from its inputs (relative to the current source directory),
# remade when an input or a tool changes. Add the outputs to a target's
# sources, or to a custom target's DEPENDS, to have them built.
#
# The commands run the tools through tilewright_run.cmake, which gives them
# the null device as standard input (tilegen never waits for a key) and
# fails the build, showing the tool's own message, on anything but a clean
# build: any message of tilegen, any other status than mapgen's 1 after a
# build, any finding of tiledump --check on the description or the map. A
# failed step leaves no output behind.
include_guard(GLOBAL)

set(_tilewright_run_script "${CMAKE_CURRENT_LIST_DIR}/tilewright_run.cmake")

function(_tilewright_in_source path out_var)
  get_filename_component(full "${path}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(${out_var} "${full}" PARENT_SCOPE)
endfunction()

function(_tilewright_in_binary path out_var)
  get_filename_component(full "${path}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(${out_var} "${full}" PARENT_SCOPE)
endfunction()

# An output in the binary directory, its folder made now: Ninja makes an
# output's folder, Make does not.
function(_tilewright_output path out_var)
  _tilewright_in_binary("${path}" full)
  get_filename_component(folder "${full}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  set(${out_var} "${full}" PARENT_SCOPE)
endfunction()

# A file name a step can carry: CMake's lists split at ';', so a name with
# one would reach the build as two and fail there without a word of why.
function(_tilewright_check_names function)
  foreach(key IN LISTS ARGN)
    if(arg_${key} MATCHES ";")
      message(FATAL_ERROR "${function}: ${key} \"${arg_${key}}\" holds a ';', which CMake cannot carry in a file name")
    endif()
  endforeach()
endfunction()

# A whole number from `low` to `high`, or a configure error naming `what`.
function(_tilewright_check_number function what value low high)
  if(NOT value MATCHES "^[0-9]+$" OR value LESS low OR value GREATER high)
    message(FATAL_ERROR "${function}: ${what} takes a number from ${low} to ${high}, not \"${value}\"")
  endif()
endfunction()

# The word of ATL, checked, or none without it.
function(_tilewright_atl_words function out_var)
  set(words "")
  if(DEFINED arg_ATL)
    if(NOT arg_ATL MATCHES "^(8|16)$")
      message(FATAL_ERROR "${function}: ATL is 8 or 16, not \"${arg_ATL}\"")
    endif()
    set(words "-DATL=${arg_ATL}")
  endif()
  set(${out_var} "${words}" PARENT_SCOPE)
endfunction()

# The words a tool step of tilegen or mapgen takes from ATT, ATL, CELL_WIDTH
# and CELL_HEIGHT.
function(_tilewright_layout_words function out_var)
  if(arg_ATT)
    set(words -DATT=on)
  else()
    set(words -DATT=off)
  endif()
  _tilewright_atl_words(${function} atl)
  list(APPEND words ${atl})
  foreach(side WIDTH HEIGHT)
    if(DEFINED arg_CELL_${side})
      _tilewright_check_number(${function} CELL_${side} "${arg_CELL_${side}}" 0 255)
      list(APPEND words "-DCELL_${side}=${arg_CELL_${side}}")
    endif()
  endforeach()
  set(${out_var} "${words}" PARENT_SCOPE)
endfunction()

# No argument the function does not take, and each of the needed ones.
function(_tilewright_check_arguments function)
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${function}: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(needed IN LISTS ARGN)
    if(NOT arg_${needed})
      message(FATAL_ERROR "${function}: ${needed} is needed")
    endif()
  endforeach()
endfunction()

function(tilewright_add_cells)
  cmake_parse_arguments(PARSE_ARGV 0 arg "ATT" "OUTPUT;DESCRIPTION;CELLS;ATL;CELL_WIDTH;CELL_HEIGHT" "")
  _tilewright_check_arguments(tilewright_add_cells OUTPUT DESCRIPTION)
  _tilewright_check_names(tilewright_add_cells OUTPUT DESCRIPTION)
  set(words "")
  if(DEFINED arg_CELLS)
    _tilewright_check_number(tilewright_add_cells CELLS "${arg_CELLS}" 1 65535)
    set(words "-DCELLS=${arg_CELLS}")
  endif()
  _tilewright_layout_words(tilewright_add_cells layout)
  _tilewright_in_source("${arg_DESCRIPTION}" description)
  _tilewright_output("${arg_OUTPUT}" output)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DMODE=cells "-DTILEGEN=$<TARGET_FILE:Tilewright::tilegen>"
            "-DTILEDUMP=$<TARGET_FILE:Tilewright::tiledump>" "-DOUTPUT=${output}" "-DDESCRIPTION=${description}"
            ${words} ${layout} -P "${_tilewright_run_script}"
    DEPENDS "${description}" Tilewright::tilegen Tilewright::tiledump "${_tilewright_run_script}"
    COMMENT "Packing ${arg_OUTPUT} from ${arg_DESCRIPTION}"
    VERBATIM)
endfunction()

function(tilewright_add_map)
  cmake_parse_arguments(PARSE_ARGV 0 arg "ATT"
                        "OUTPUT;RAW;WIDTH;HEIGHT;TILED;LAYER;ATTR_LAYER;ATTR_PROPERTY;CELLS;ATL;CELL_WIDTH;CELL_HEIGHT"
                        "")
  _tilewright_check_arguments(tilewright_add_map OUTPUT)
  _tilewright_check_names(tilewright_add_map OUTPUT RAW TILED CELLS)
  if(arg_RAW AND arg_TILED OR NOT arg_RAW AND NOT arg_TILED)
    message(FATAL_ERROR "tilewright_add_map: one of RAW (with WIDTH and HEIGHT) or TILED is needed")
  endif()
  _tilewright_output("${arg_OUTPUT}" output)
  set(depends Tilewright::tiledump "${_tilewright_run_script}")
  if(arg_RAW)
    foreach(side WIDTH HEIGHT)
      if(NOT DEFINED arg_${side})
        message(FATAL_ERROR "tilewright_add_map: RAW needs WIDTH and HEIGHT")
      endif()
      _tilewright_check_number(tilewright_add_map ${side} "${arg_${side}}" 1 255)
    endforeach()
    if(arg_LAYER OR arg_ATTR_LAYER OR arg_ATTR_PROPERTY)
      message(FATAL_ERROR "tilewright_add_map: LAYER, ATTR_LAYER and ATTR_PROPERTY go with TILED")
    endif()
    _tilewright_in_source("${arg_RAW}" input)
    _tilewright_layout_words(tilewright_add_map layout)
    set(words -DMODE=raw_map "-DMAPGEN=$<TARGET_FILE:Tilewright::mapgen>" "-DWIDTH=${arg_WIDTH}"
              "-DHEIGHT=${arg_HEIGHT}" ${layout})
    list(APPEND depends Tilewright::mapgen)
  else()
    # A Tiled map brings its own tile size and ATTR block.
    if(arg_ATT OR DEFINED arg_CELL_WIDTH OR DEFINED arg_CELL_HEIGHT OR DEFINED arg_WIDTH OR DEFINED arg_HEIGHT)
      message(FATAL_ERROR "tilewright_add_map: TILED takes the size and cells from the map: "
                          "no ATT, WIDTH, HEIGHT, CELL_WIDTH or CELL_HEIGHT")
    endif()
    if(arg_ATTR_LAYER AND arg_ATTR_PROPERTY)
      message(FATAL_ERROR "tilewright_add_map: the ATTR entries come from ATTR_LAYER or ATTR_PROPERTY, not both")
    endif()
    _tilewright_in_source("${arg_TILED}" input)
    set(words -DMODE=tiled_map "-DMAPIMPORT=$<TARGET_FILE:Tilewright::mapimport>" "-DLAYER=${arg_LAYER}"
              "-DATTR_LAYER=${arg_ATTR_LAYER}" "-DATTR_PROPERTY=${arg_ATTR_PROPERTY}")
    _tilewright_atl_words(tilewright_add_map atl)
    list(APPEND words ${atl})
    list(APPEND depends Tilewright::mapimport)
  endif()
  if(arg_CELLS)
    _tilewright_in_binary("${arg_CELLS}" cells)
    list(APPEND words "-DCELLS=${cells}")
    list(APPEND depends "${cells}")
  endif()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DTILEDUMP=$<TARGET_FILE:Tilewright::tiledump>" "-DOUTPUT=${output}"
            "-DINPUT=${input}" ${words} -P "${_tilewright_run_script}"
    DEPENDS "${input}" ${depends}
    COMMENT "Converting ${arg_OUTPUT} from ${arg_RAW}${arg_TILED}"
    VERBATIM)
endfunction()

function(tilewright_embed)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;NAMESPACE" "FILES")
  _tilewright_check_arguments(tilewright_embed OUTPUT FILES)
  _tilewright_check_names(tilewright_embed OUTPUT)
  if(arg_NAMESPACE AND NOT arg_NAMESPACE MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "tilewright_embed: NAMESPACE is a C identifier, not \"${arg_NAMESPACE}\"")
  endif()
  _tilewright_output("${arg_OUTPUT}" output)
  set(files "")
  foreach(file IN LISTS arg_FILES)
    # An asset made in this build (a tilewright_add_* output) or a source file.
    _tilewright_in_binary("${file}" built)
    get_source_file_property(generated "${built}" GENERATED)
    if(generated OR NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
      list(APPEND files "${built}")
    else()
      _tilewright_in_source("${file}" source)
      list(APPEND files "${source}")
    endif()
  endforeach()
  string(REPLACE ";" "|" joined "${files}")
  string(REPLACE ";" " " named "${arg_FILES}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DMODE=embed "-DTILEDUMP=$<TARGET_FILE:Tilewright::tiledump>" "-DOUTPUT=${output}"
            "-DFILES=${joined}" "-DNAMESPACE=${arg_NAMESPACE}" -P "${_tilewright_run_script}"
    DEPENDS ${files} Tilewright::tiledump "${_tilewright_run_script}"
    COMMENT "Embedding ${named} in ${arg_OUTPUT}"
    VERBATIM)
endfunction()
