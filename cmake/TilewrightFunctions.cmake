# The build steps a game project makes its assets with, from an installed
# Tilewright (TilewrightConfig.cmake includes this file):
#
#   tilewright_add_cells(OUTPUT tiles.cel {DESCRIPTION cells.txt [CELLS n] | TILESET tiles.tsx | CELL_LIST list}
#                        [ATT] [ATL 8|16] [CELL_WIDTH w] [CELL_HEIGHT h])
#   tilewright_add_map(OUTPUT level.bgd
#                      {RAW level.raw WIDTH w HEIGHT h [ATT] |
#                       TILED level.tmx [LAYER name] [ATTR_LAYER name | ATTR_PROPERTY name] [FLIP_BITS h,v,d]
#                       [CELL_LIST cells.json [FROZEN]]
#                       [OBJECTS level.objects [OBJECT_LAYERS name ...] [PROJECT game.tiled-project]]}
#                      [CELLS tiles.cel] [ATL 8|16] [CELL_WIDTH w] [CELL_HEIGHT h])
#   tilewright_add_level_set(NAME name MAPS a.tmx b.tmx ... [LAYERS name ...] [CELL_LIST cells.json [FROZEN]]
#                            [PACK texture.png] [ATTR_LAYER name | ATTR_PROPERTY name] [FLIP_BITS h,v,d] [ATL 8|16])
#   tilewright_embed(OUTPUT assets.h FILES tiles.cel level.bgd [NAMESPACE name])
#
# Each adds a custom command: OUTPUT (relative to the current binary
# directory) from its inputs (each a file of the current source directory,
# or the output of another of these functions), remade when an input or a
# tool changes; a Tiled map's step also when a tileset it reads changes
# (mapimport --depfile). Add the outputs to a target's sources, or to a
# custom target's DEPENDS, to have them built.
#
# A Tiled map's OBJECTS is its objects file (objects(5)), written by the
# same mapimport run: every object layer, or those of OBJECT_LAYERS, the
# classes' defaults from PROJECT; templates and the project are inputs.
#
# A level set is a game's levels over one cell set: one step imports every
# map (every layer of LAYERS, else the first) over one cell list, each BGD
# file checked; the next makes the cells of that list (with PACK, their
# texture too) and checks them. Its outputs are in the variables
# NAME_MAPS (the BGD files: NAME/MAP.bgd, or NAME/MAP.LAYER.bgd for several
# LAYERS), NAME_CELLS (NAME.cel) and NAME_TEXTURE (PACK; empty without it,
# when the cells are cut from their one tileset image).
#
# A Tiled map's step runs mapimport (which refuses a cell past CELLS or of
# another size) and tiledump --check directly. The other steps run the tools
# through tilewright_run.cmake, which gives them the null device as standard
# input (tilegen never waits for a key) and fails the build, showing the
# tool's own message, on anything but a clean build: any message of
# tilegen, any other status than mapgen's 1 after a build, any finding of
# tiledump --check on the description or the map. A failed step makes no
# output: those through the script remove it, a Tiled map's leaves the last
# good one as it was (mapimport writes nothing on a refusal), and the build
# tool runs the step again next time.
include_guard(GLOBAL)

set(_tilewright_run_script "${CMAKE_CURRENT_LIST_DIR}/tilewright_run.cmake")

# A step's COMMENT for the build's log: Ninja shows it as the step's
# description, at no cost; Make runs a cmake process to print each (its
# own "Generating" line too, unless the COMMENT is empty), which costs more
# than the step itself, so there a step says nothing.
# Make has no restat: an output left as it was, being older than what
# changed, has its step run again at the next build. The script steps touch
# such an output under Make (TOUCH), at no cost, in the process they run
# in anyway; a step that runs mapimport directly does not, as a process to
# touch would cost as much as the step: under Make it runs again, cheaply,
# and what depends on its output is not remade.
if(CMAKE_GENERATOR MATCHES "Make")
  set(_tilewright_touch -DTOUCH=on)
else()
  set(_tilewright_touch -DTOUCH=off)
endif()

function(_tilewright_comment text out_var)
  if(CMAKE_GENERATOR MATCHES "Make")
    set(${out_var} "" PARENT_SCOPE)
  else()
    set(${out_var} "${text}" PARENT_SCOPE)
  endif()
endfunction()

function(_tilewright_in_source path out_var)
  get_filename_component(full "${path}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(${out_var} "${full}" PARENT_SCOPE)
endfunction()

function(_tilewright_in_binary path out_var)
  get_filename_component(full "${path}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(${out_var} "${full}" PARENT_SCOPE)
endfunction()

# An output as Ninja names it: relative to the top of the build tree (or
# absolute, outside it). A step that writes its own depfile names its output
# so, and runs there.
function(_tilewright_from_top output out_var)
  file(RELATIVE_PATH from_top "${CMAKE_BINARY_DIR}" "${output}")
  if(from_top MATCHES "^\\.\\./")
    set(from_top "${output}")
  endif()
  set(${out_var} "${from_top}" PARENT_SCOPE)
endfunction()

# An input that another function makes in this build, or else a file of the
# source directory.
function(_tilewright_input path out_var)
  _tilewright_in_binary("${path}" built)
  get_source_file_property(generated "${built}" GENERATED)
  if(generated OR NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${path}" AND NOT IS_ABSOLUTE "${path}")
    set(${out_var} "${built}" PARENT_SCOPE)
  else()
    _tilewright_in_source("${path}" source)
    set(${out_var} "${source}" PARENT_SCOPE)
  endif()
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
  cmake_parse_arguments(PARSE_ARGV 0 arg "ATT" "OUTPUT;DESCRIPTION;TILESET;CELL_LIST;CELLS;ATL;CELL_WIDTH;CELL_HEIGHT"
                        "")
  _tilewright_check_arguments(tilewright_add_cells OUTPUT)
  _tilewright_check_names(tilewright_add_cells OUTPUT DESCRIPTION TILESET CELL_LIST)
  set(sources 0)
  foreach(key DESCRIPTION TILESET CELL_LIST)
    if(arg_${key})
      math(EXPR sources "${sources} + 1")
    endif()
  endforeach()
  if(NOT sources EQUAL 1)
    message(FATAL_ERROR "tilewright_add_cells: one of DESCRIPTION, TILESET or CELL_LIST is needed")
  endif()
  set(words "")
  if(DEFINED arg_CELLS)
    if(NOT arg_DESCRIPTION)
      message(FATAL_ERROR "tilewright_add_cells: CELLS goes with DESCRIPTION: a tileset gives its own count")
    endif()
    _tilewright_check_number(tilewright_add_cells CELLS "${arg_CELLS}" 1 65535)
    set(words "-DCELLS=${arg_CELLS}")
  endif()
  _tilewright_layout_words(tilewright_add_cells layout)
  _tilewright_output("${arg_OUTPUT}" output)
  if(arg_DESCRIPTION)
    _tilewright_in_source("${arg_DESCRIPTION}" description)
    _tilewright_comment("Packing ${arg_OUTPUT} from ${arg_DESCRIPTION}" comment)
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -DMODE=cells "-DTILEGEN=$<TARGET_FILE:Tilewright::tilegen>"
              "-DTILEDUMP=$<TARGET_FILE:Tilewright::tiledump>" "-DOUTPUT=${output}" "-DDESCRIPTION=${description}"
              ${words} ${layout} ${_tilewright_touch} -P "${_tilewright_run_script}"
      DEPENDS "${description}" Tilewright::tilegen Tilewright::tiledump "${_tilewright_run_script}"
      COMMENT "${comment}"
      VERBATIM)
    return()
  endif()
  # From a tileset (or a cell list): cellimport writes the description and
  # a depfile of the tileset, its image and the list, and gives the tiles'
  # size, which is the cells' unless CELL_WIDTH and CELL_HEIGHT say.
  if(arg_TILESET)
    _tilewright_input("${arg_TILESET}" input)
    set(source "-DTILESET=${input}")
  else()
    _tilewright_input("${arg_CELL_LIST}" input)
    set(source "-DCELL_LIST=${input}")
  endif()
  _tilewright_from_top("${output}" from_top)
  cmake_policy(PUSH)
  cmake_policy(SET CMP0116 OLD)  # the depfile names the output as Ninja does: see _tilewright_add_tiled_map
  _tilewright_comment("Packing ${arg_OUTPUT} from ${arg_TILESET}${arg_CELL_LIST}" comment)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DMODE=tileset_cells "-DCELLIMPORT=$<TARGET_FILE:Tilewright::cellimport>"
            "-DTILEGEN=$<TARGET_FILE:Tilewright::tilegen>" "-DTILEDUMP=$<TARGET_FILE:Tilewright::tiledump>"
            "-DOUTPUT=${output}" "-DTARGET=${from_top}" ${source} ${layout} ${_tilewright_touch} -P "${_tilewright_run_script}"
    DEPENDS "${input}" Tilewright::cellimport Tilewright::tilegen Tilewright::tiledump "${_tilewright_run_script}"
    DEPFILE "${output}.d"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "${comment}"
    VERBATIM)
  cmake_policy(POP)
endfunction()

# The words of CELL_LIST and FROZEN for mapimport. The list is the game's,
# a file of the source directory kept with the maps: a tile new to it is
# added (a new cell), one it lists keeps its cell, and with FROZEN a new
# tile fails the build. It is the step's state, not an input or an output
# the build tool knows: a rebuild that adds nothing leaves it untouched.
function(_tilewright_cell_list_words function out_var)
  set(words "")
  if(arg_FROZEN AND NOT arg_CELL_LIST)
    message(FATAL_ERROR "${function}: FROZEN keeps a CELL_LIST as it is: it goes with one")
  endif()
  if(arg_CELL_LIST)
    _tilewright_in_source("${arg_CELL_LIST}" list)
    set(words --cell-list "${list}")
    if(arg_FROZEN)
      if(NOT EXISTS "${list}")
        message(FATAL_ERROR "${function}: FROZEN keeps the CELL_LIST ${list} as it is, and there is none")
      endif()
      list(APPEND words --frozen)
    endif()
  endif()
  set(${out_var} "${words}" PARENT_SCOPE)
endfunction()

function(tilewright_add_map)
  cmake_parse_arguments(
    PARSE_ARGV 0 arg "ATT;FROZEN"
    "OUTPUT;RAW;WIDTH;HEIGHT;TILED;LAYER;ATTR_LAYER;ATTR_PROPERTY;FLIP_BITS;CELLS;CELL_LIST;ATL;CELL_WIDTH;CELL_HEIGHT;OBJECTS;PROJECT"
    "OBJECT_LAYERS")
  _tilewright_check_arguments(tilewright_add_map OUTPUT)
  _tilewright_check_names(tilewright_add_map OUTPUT RAW TILED CELLS CELL_LIST OBJECTS PROJECT)
  if(arg_RAW AND arg_TILED OR NOT arg_RAW AND NOT arg_TILED)
    message(FATAL_ERROR "tilewright_add_map: one of RAW (with WIDTH and HEIGHT) or TILED is needed")
  endif()
  _tilewright_output("${arg_OUTPUT}" output)
  set(cells "")
  if(arg_CELLS)
    _tilewright_input("${arg_CELLS}" cells)
  endif()
  if(arg_RAW)
    _tilewright_add_raw_map()
  else()
    _tilewright_add_tiled_map()
  endif()
endfunction()

# The raw map's step: mapgen through tilewright_run.cmake, the cell size
# from CELLS where none is given.
macro(_tilewright_add_raw_map)
  foreach(side WIDTH HEIGHT)
    if(NOT DEFINED arg_${side})
      message(FATAL_ERROR "tilewright_add_map: RAW needs WIDTH and HEIGHT")
    endif()
    _tilewright_check_number(tilewright_add_map ${side} "${arg_${side}}" 1 255)
  endforeach()
  if(arg_LAYER OR arg_ATTR_LAYER OR arg_ATTR_PROPERTY OR arg_FLIP_BITS OR arg_CELL_LIST OR arg_FROZEN OR arg_OBJECTS
     OR arg_PROJECT OR arg_OBJECT_LAYERS)
    message(FATAL_ERROR "tilewright_add_map: LAYER, ATTR_LAYER, ATTR_PROPERTY, FLIP_BITS, CELL_LIST, FROZEN, OBJECTS, "
                        "OBJECT_LAYERS and PROJECT go with TILED")
  endif()
  _tilewright_in_source("${arg_RAW}" input)
  _tilewright_layout_words(tilewright_add_map layout)
  set(depends Tilewright::mapgen Tilewright::tiledump "${_tilewright_run_script}")
  if(cells)
    list(APPEND layout "-DCELLS=${cells}")
    list(APPEND depends "${cells}")
  endif()
  _tilewright_comment("Converting ${arg_OUTPUT} from ${arg_RAW}" comment)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DMODE=raw_map "-DMAPGEN=$<TARGET_FILE:Tilewright::mapgen>"
            "-DTILEDUMP=$<TARGET_FILE:Tilewright::tiledump>" "-DOUTPUT=${output}" "-DINPUT=${input}"
            "-DWIDTH=${arg_WIDTH}" "-DHEIGHT=${arg_HEIGHT}" ${layout} ${_tilewright_touch} -P "${_tilewright_run_script}"
    DEPENDS "${input}" ${depends}
    COMMENT "${comment}"
    VERBATIM)
endmacro()

# A Tiled map's step: mapimport and tiledump --check, run directly; the
# depfile adds every tileset the map reads.
macro(_tilewright_add_tiled_map)
  # A Tiled map brings its own size and ATTR block.
  if(arg_ATT OR DEFINED arg_WIDTH OR DEFINED arg_HEIGHT)
    message(FATAL_ERROR "tilewright_add_map: TILED takes the size and ATTR block from the map: no ATT, WIDTH or HEIGHT")
  endif()
  if(arg_ATTR_LAYER AND arg_ATTR_PROPERTY)
    message(FATAL_ERROR "tilewright_add_map: the ATTR entries come from ATTR_LAYER or ATTR_PROPERTY, not both")
  endif()
  _tilewright_in_source("${arg_TILED}" input)
  _tilewright_option_words(words LAYER --layer ATTR_LAYER --attr-layer ATTR_PROPERTY --attr-property FLIP_BITS
                           --flip-bits)
  list(PREPEND words -q)
  if(DEFINED arg_ATL)
    if(NOT arg_ATL MATCHES "^(8|16)$")
      message(FATAL_ERROR "tilewright_add_map: ATL is 8 or 16, not \"${arg_ATL}\"")
    endif()
    list(APPEND words --atl ${arg_ATL})
  endif()
  foreach(side WIDTH HEIGHT)
    if(DEFINED arg_CELL_${side})
      _tilewright_check_number(tilewright_add_map CELL_${side} "${arg_CELL_${side}}" 1 255)
      string(TOLOWER "${side}" option)
      list(APPEND words --cell-${option} ${arg_CELL_${side}})
    endif()
  endforeach()
  _tilewright_cell_list_words(tilewright_add_map cell_list_words)
  list(APPEND words ${cell_list_words})
  set(check "")
  set(depends Tilewright::mapimport Tilewright::tiledump)
  if(cells)
    list(APPEND words --cells "${cells}")
    set(check --cells "${cells}")
    list(APPEND depends "${cells}")
  endif()
  # mapimport's depfile names the output as the build tool does (relative
  # to the top of the build tree, where the step runs) and every input by
  # its absolute name: it needs no rewriting, which with Ninja would cost a
  # cmake process in every step (policy CMP0116's NEW way).
  _tilewright_from_top("${output}" from_top)
  # The objects file, made with the BGD file by the one run; its project
  # and templates are in the depfile.
  set(objects "")
  if(arg_OBJECTS)
    _tilewright_output("${arg_OBJECTS}" objects)
    _tilewright_from_top("${objects}" objects_from_top)
    list(APPEND words --objects "${objects_from_top}")
    foreach(layer IN LISTS arg_OBJECT_LAYERS)
      list(APPEND words --object-layer "${layer}")
    endforeach()
    if(arg_PROJECT)
      _tilewright_in_source("${arg_PROJECT}" project)
      list(APPEND words --project "${project}")
      list(APPEND depends "${project}")
    endif()
  elseif(arg_PROJECT OR arg_OBJECT_LAYERS)
    message(FATAL_ERROR "tilewright_add_map: PROJECT and OBJECT_LAYERS go with OBJECTS")
  endif()
  cmake_policy(PUSH)
  cmake_policy(SET CMP0116 OLD)
  _tilewright_comment("Converting ${arg_OUTPUT} from ${arg_TILED}" comment)
  add_custom_command(
    OUTPUT "${output}" ${objects}
    COMMAND Tilewright::mapimport ${words} --depfile "${output}.d" -o "${from_top}" -- "${input}"
    COMMAND Tilewright::tiledump --check -q ${check} -- "${from_top}"
    DEPENDS "${input}" ${depends}
    DEPFILE "${output}.d"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "${comment}"
    VERBATIM)
  cmake_policy(POP)
endmacro()

# The C name of each embedded file, in order ("-" where tiledump names it
# after the file itself): NAMESPACE_stem, or the stem; a stem that two
# files share takes the file's extension too (level1_cel, level1_bgd); two
# files that would still share a name are refused, both named.
function(_tilewright_embed_names files namespace out_var)
  set(stems "")
  foreach(file IN LISTS files)
    get_filename_component(stem "${file}" NAME_WE)
    list(APPEND stems "${stem}")
  endforeach()
  set(names "")
  set(taken "")
  foreach(file stem IN ZIP_LISTS files stems)
    set(count 0)
    foreach(other IN LISTS stems)
      if(other STREQUAL stem)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    set(name "${stem}")
    if(count GREATER 1)
      get_filename_component(extension "${file}" LAST_EXT)
      string(SUBSTRING "${extension}" 1 -1 extension)
      string(TOLOWER "${name}_${extension}" name)
    endif()
    if(NOT "${namespace}" STREQUAL "")
      set(name "${namespace}_${name}")
    endif()
    string(MAKE_C_IDENTIFIER "${name}" name)
    list(FIND taken "${name}" clash)
    if(clash GREATER_EQUAL 0)
      list(GET files ${clash} other)
      message(FATAL_ERROR "tilewright_embed: ${other} and ${file} would both be embedded as ${name}")
    endif()
    list(APPEND taken "${name}")
    if(count GREATER 1 OR NOT "${namespace}" STREQUAL "")
      list(APPEND names "${name}")
    else()
      list(APPEND names "-")
    endif()
  endforeach()
  set(${out_var} "${names}" PARENT_SCOPE)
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
    _tilewright_input("${file}" input)
    list(APPEND files "${input}")
  endforeach()
  _tilewright_embed_names("${arg_FILES}" "${arg_NAMESPACE}" names)
  string(REPLACE ";" "|" joined "${files}")
  string(REPLACE ";" "|" joined_names "${names}")
  string(REPLACE ";" " " named "${arg_FILES}")
  _tilewright_comment("Embedding ${named} in ${arg_OUTPUT}" comment)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -DMODE=embed "-DTILEDUMP=$<TARGET_FILE:Tilewright::tiledump>" "-DOUTPUT=${output}"
            "-DFILES=${joined}" "-DNAMES=${joined_names}" ${_tilewright_touch} -P "${_tilewright_run_script}"
    DEPENDS ${files} Tilewright::tiledump "${_tilewright_run_script}"
    COMMENT "${comment}"
    VERBATIM)
endfunction()

# mapimport's words of the keys given: pairs of a key and its option.
function(_tilewright_option_words out_var)
  set(words "")
  while(ARGN)
    list(POP_FRONT ARGN key option)
    if(NOT "${arg_${key}}" STREQUAL "")
      list(APPEND words ${option} "${arg_${key}}")
    endif()
  endwhile()
  set(${out_var} "${words}" PARENT_SCOPE)
endfunction()

# A layer's name as mapimport makes it part of a file name.
function(_tilewright_file_part layer out_var)
  string(REGEX REPLACE "[^A-Za-z0-9_-]" "_" part "${layer}")
  if(part STREQUAL "")
    set(part _)
  endif()
  set(${out_var} "${part}" PARENT_SCOPE)
endfunction()

function(tilewright_add_level_set)
  cmake_parse_arguments(PARSE_ARGV 0 arg "FROZEN" "NAME;CELL_LIST;PACK;ATTR_LAYER;ATTR_PROPERTY;FLIP_BITS;ATL"
                        "MAPS;LAYERS")
  _tilewright_check_arguments(tilewright_add_level_set NAME MAPS)
  _tilewright_check_names(tilewright_add_level_set CELL_LIST PACK)
  if(NOT arg_NAME MATCHES "^[A-Za-z0-9_-]+$")
    message(FATAL_ERROR "tilewright_add_level_set: NAME is letters, digits, '-' and '_', not \"${arg_NAME}\"")
  endif()
  if(arg_ATTR_LAYER AND arg_ATTR_PROPERTY)
    message(FATAL_ERROR "tilewright_add_level_set: the ATTR entries come from ATTR_LAYER or ATTR_PROPERTY, not both")
  endif()
  foreach(layer IN LISTS arg_LAYERS)
    if(layer MATCHES "^#")
      message(FATAL_ERROR "tilewright_add_level_set: LAYERS names each layer (a name or a group path), and the "
                          "BGD files are named by it, not \"${layer}\"")
    endif()
  endforeach()
  if(NOT arg_CELL_LIST)
    if(arg_FROZEN)
      message(FATAL_ERROR "tilewright_add_level_set: FROZEN keeps a CELL_LIST as it is: it goes with one")
    endif()
    # None kept with the sources: the build's own, numbered afresh by a
    # clean build in the order of MAPS.
    _tilewright_output("${arg_NAME}.cells.json" list)
    set(arg_CELL_LIST "${list}")
  endif()
  _tilewright_cell_list_words(tilewright_add_level_set cell_list_words)
  list(GET cell_list_words 1 list)

  # The maps' step: every BGD file, named as mapimport --output-dir names it.
  _tilewright_output("${arg_NAME}/.dir" folder)
  get_filename_component(folder "${folder}" DIRECTORY)
  _tilewright_from_top("${folder}" folder_from_top)
  list(LENGTH arg_LAYERS layer_count)
  set(maps "")
  set(outputs "")
  set(checks "")
  foreach(map IN LISTS arg_MAPS)
    _tilewright_in_source("${map}" input)
    list(APPEND maps "${input}")
    get_filename_component(last "${map}" NAME)
    string(REGEX REPLACE "\\.[^.]*$" "" stem "${last}")
    if(layer_count GREATER 1)
      foreach(layer IN LISTS arg_LAYERS)
        _tilewright_file_part("${layer}" part)
        list(APPEND outputs "${folder}/${stem}.${part}.bgd")
      endforeach()
    else()
      list(APPEND outputs "${folder}/${stem}.bgd")
    endif()
  endforeach()
  _tilewright_atl_words(tilewright_add_level_set atl)
  _tilewright_option_words(words ATTR_LAYER --attr-layer ATTR_PROPERTY --attr-property FLIP_BITS --flip-bits)
  list(PREPEND words -q ${cell_list_words})
  foreach(layer IN LISTS arg_LAYERS)
    list(APPEND words --layer "${layer}")
  endforeach()
  if(DEFINED arg_ATL)
    list(APPEND words --atl ${arg_ATL})
  endif()
  foreach(output IN LISTS outputs)
    _tilewright_from_top("${output}" from_top)
    list(APPEND checks COMMAND Tilewright::tiledump --check -q -- "${from_top}")
  endforeach()
  _tilewright_comment("Importing the level set ${arg_NAME}" comment)
  cmake_policy(PUSH)
  cmake_policy(SET CMP0116 OLD)  # the depfile names the outputs as Ninja does: see _tilewright_add_tiled_map
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND Tilewright::mapimport ${words} --depfile "${folder}/maps.d" --output-dir "${folder_from_top}" -- ${maps}
    ${checks}
    DEPENDS ${maps} Tilewright::mapimport Tilewright::tiledump
    DEPFILE "${folder}/maps.d"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "${comment}"
    VERBATIM)
  cmake_policy(POP)

  # The cells' step: the list's cells (and their texture), each checked.
  _tilewright_output("${arg_NAME}.cel" cel)
  _tilewright_from_top("${cel}" cel_from_top)
  set(cell_outputs "${cel}")
  set(pack "")
  set(texture "")
  if(arg_PACK)
    _tilewright_output("${arg_PACK}" texture)
    list(APPEND cell_outputs "${texture}")
    set(pack "-DPACK=${texture}")
  endif()
  _tilewright_comment("Making the cells of the level set ${arg_NAME}" comment)
  cmake_policy(PUSH)
  cmake_policy(SET CMP0116 OLD)
  add_custom_command(
    OUTPUT ${cell_outputs}
    COMMAND "${CMAKE_COMMAND}" -DMODE=tileset_cells "-DCELLIMPORT=$<TARGET_FILE:Tilewright::cellimport>"
            "-DTILEGEN=$<TARGET_FILE:Tilewright::tilegen>" "-DTILEDUMP=$<TARGET_FILE:Tilewright::tiledump>"
            "-DOUTPUT=${cel}" "-DTARGET=${cel_from_top}" "-DCELL_LIST=${list}" ${pack} -DATT=off
            ${_tilewright_touch} -P "${_tilewright_run_script}"
    DEPENDS ${outputs} Tilewright::cellimport Tilewright::tilegen Tilewright::tiledump "${_tilewright_run_script}"
    DEPFILE "${cel}.d"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "${comment}"
    VERBATIM)
  cmake_policy(POP)
  set(${arg_NAME}_MAPS "${outputs}" PARENT_SCOPE)
  set(${arg_NAME}_CELLS "${cel}" PARENT_SCOPE)
  set(${arg_NAME}_TEXTURE "${texture}" PARENT_SCOPE)
endfunction()
