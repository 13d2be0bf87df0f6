# One build step of the functions in TilewrightFunctions.cmake, run as
# cmake -DMODE=... -P tilewright_run.cmake. Every tool runs with the null
# device as standard input; the step fails, with the tool's own words, on
# anything but a clean build, and then removes OUTPUT, so that the build
# tool finds it missing and runs the step again next time.
#   MODE cells:     TILEGEN, TILEDUMP, DESCRIPTION, OUTPUT, [CELLS], ATT, [ATL], [CELL_WIDTH], [CELL_HEIGHT]
#   MODE tileset_cells: CELLIMPORT, TILEGEN, TILEDUMP, OUTPUT, TARGET (OUTPUT as the depfile names it),
#                   TILESET or CELL_LIST, [PACK], ATT, [ATL], [CELL_WIDTH], [CELL_HEIGHT]: the description
#                   OUTPUT.txt and the depfile OUTPUT.d by cellimport (with PACK, the texture too),
#                   then as MODE cells
#   MODE raw_map:   MAPGEN, TILEDUMP, INPUT, OUTPUT, WIDTH, HEIGHT, ATT, [ATL], [CELL_WIDTH], [CELL_HEIGHT], [CELLS]
#                   (without CELL_WIDTH or CELL_HEIGHT, the cell size comes from CELLS, where given)
#   MODE embed:     TILEDUMP, OUTPUT, FILES (joined by "|"), NAMES (the same)
#   Every mode: TOUCH (on for Make) touches an output left as it was.
# (A Tiled map's step runs mapimport and tiledump directly.)
# A tool may be a list: a program that runs it (Wine, say), then the tool.
cmake_minimum_required(VERSION 3.25)

if(CMAKE_HOST_WIN32)
  set(null_device NUL)
else()
  set(null_device /dev/null)
endif()

# The tool's own words as it printed them, then why the step failed.
function(fail what said)
  file(REMOVE "${OUTPUT}" "${OUTPUT}.new")
  message(NOTICE "${said}")
  message(FATAL_ERROR "${what}")
endfunction()

# The tool's OUTPUT.new in place of OUTPUT, or, where their bytes are the
# same, OUTPUT left as it was (not rewritten, and touched only with TOUCH,
# for Make, which has no restat), so that Ninja rebuilds nothing after it.
function(keep_if_changed)
  file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT RESULT copied)
  file(REMOVE "${OUTPUT}.new")
  if(NOT copied EQUAL 0)
    fail("cannot put ${OUTPUT} in place: ${copied}" "")
  endif()
  if(TOUCH)
    file(TOUCH_NOCREATE "${OUTPUT}")
  endif()
endfunction()

# Runs a tool; its status and everything it printed (CR LF read as LF).
function(run_tool status_var text_var)
  execute_process(COMMAND ${ARGN} INPUT_FILE "${null_device}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  string(REPLACE "\r\n" "\n" out "${out}")
  set(${status_var} "${status}" PARENT_SCOPE)
  set(${text_var} "${out}" PARENT_SCOPE)
endfunction()

# The words of the layout options a tool takes, from ATT, ATL, CELL_WIDTH
# and CELL_HEIGHT.
function(layout_words out_var)
  set(words -att ${ATT})
  if(ATL)
    list(APPEND words -atl ${ATL})
  endif()
  if(NOT "${CELL_WIDTH}" STREQUAL "")
    list(APPEND words -cw ${CELL_WIDTH})
  endif()
  if(NOT "${CELL_HEIGHT}" STREQUAL "")
    list(APPEND words -ch ${CELL_HEIGHT})
  endif()
  set(${out_var} ${words} PARENT_SCOPE)
endfunction()

# tiledump --check of FILE (and its words); fails on a finding.
function(check_strictly)
  run_tool(status out ${TILEDUMP} --check ${ARGN})
  if(NOT status EQUAL 0)
    fail("tiledump --check found what the build does not take (above)" "${out}")
  endif()
  set(check_summary "${out}" PARENT_SCOPE)
endfunction()

function(build_cells)
  set(words --description)
  if(CELLS)
    list(APPEND words --count ${CELLS})
  endif()
  check_strictly(${words} -- "${DESCRIPTION}")
  if(NOT check_summary MATCHES ": ([0-9]+) cells?, no finding\n$")
    fail("tiledump --check gave no count of cells (above)" "${check_summary}")
  endif()
  set(count ${CMAKE_MATCH_1})
  layout_words(layout)
  run_tool(status out ${TILEGEN} -nc ${count} ${layout} -cel "${DESCRIPTION}" -o "${OUTPUT}.new")
  # A clean build says nothing after its prompt: every message there
  # ("Premature eof.", "Cell index N is out of range.", "Error ...", "Can't
  # allocate memory!") is a failure, though tilegen ends with 0 after all.
  set(prompt_text "Press any key...\n")
  string(LENGTH "${prompt_text}" prompt_length)
  string(FIND "${out}" "${prompt_text}" prompt REVERSE)
  if(prompt GREATER_EQUAL 0)
    math(EXPR after "${prompt} + ${prompt_length}")
    string(SUBSTRING "${out}" ${after} -1 said)
  endif()
  if(NOT status EQUAL 0 OR prompt LESS 0 OR NOT "${said}" STREQUAL "")
    fail("tilegen did not build ${OUTPUT} cleanly (status ${status}; its words above)" "${out}")
  endif()
  keep_if_changed()
endfunction()

# The cell size where the step gives none (a macro: it sets the caller's).
macro(default_cell_size width height)
  if("${CELL_WIDTH}" STREQUAL "")
    set(CELL_WIDTH ${width} PARENT_SCOPE)
  endif()
  if("${CELL_HEIGHT}" STREQUAL "")
    set(CELL_HEIGHT ${height} PARENT_SCOPE)
  endif()
endmacro()

# The CEL file's cell size, which the map is drawn with, where the step
# gives none: CellH and CellW are its header's bytes 6 and 7.
function(cell_size_from_cells)
  file(READ "${CELLS}" header LIMIT 8 HEX)
  string(LENGTH "${header}" length)
  if(NOT length EQUAL 16)
    fail("${CELLS} is no CEL file to take the cell size from" "")
  endif()
  string(SUBSTRING "${header}" 12 2 height)
  string(SUBSTRING "${header}" 14 2 width)
  math(EXPR height "0x${height}")
  math(EXPR width "0x${width}")
  default_cell_size(${width} ${height})
endfunction()

# cellimport's description of TILESET (or CELL_LIST) in OUTPUT.txt, its
# depfile in OUTPUT.d; the cell size from the tiles' unless given.
function(import_cells)
  if(TILESET)
    set(source -- "${TILESET}")
  else()
    set(source --cell-list "${CELL_LIST}")
  endif()
  if(PACK)
    list(APPEND source --pack "${PACK}")
  endif()
  run_tool(status out ${CELLIMPORT} -o "${OUTPUT}.txt" --depfile "${OUTPUT}.d" --depfile-target "${TARGET}" ${source})
  if(NOT status EQUAL 0)
    fail("cellimport cannot describe the cells of ${TILESET}${CELL_LIST} (above)" "${out}")
  endif()
  if(TOUCH AND PACK)
    file(TOUCH_NOCREATE "${PACK}")
  endif()
  if(NOT out MATCHES ": [0-9]+ cells? of ([0-9]+) x ([0-9]+) pixels\n$")
    fail("cellimport gave no tile size (above)" "${out}")
  endif()
  default_cell_size(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  set(DESCRIPTION "${OUTPUT}.txt" PARENT_SCOPE)
endfunction()

function(build_raw_map)
  if(CELLS AND ("${CELL_WIDTH}" STREQUAL "" OR "${CELL_HEIGHT}" STREQUAL ""))
    cell_size_from_cells()
  endif()
  layout_words(layout)
  run_tool(status out ${MAPGEN} -mw ${WIDTH} -mh ${HEIGHT} ${layout} -map "${INPUT}" -o "${OUTPUT}.new")
  # mapgen ends with 1 after a successful build and with 0 after a failed one.
  if(NOT status EQUAL 1)
    fail("mapgen did not build ${OUTPUT} (status ${status}; its words above)" "${out}")
  endif()
endfunction()

# Every file as a C array, one header after another in OUTPUT (each has its
# own include guard), written under a new name and then put in place where
# it changed.
function(embed_files)
  string(REPLACE "|" ";" files "${FILES}")
  string(REPLACE "|" ";" names "${NAMES}")
  # The header's own name, not its folder: two build trees give one header.
  get_filename_component(shown "${OUTPUT}" NAME)
  string(REPLACE "*/" "* /" shown "${shown}")
  set(text "/* ${shown}: the assets as C arrays, written by tilewright_embed. */\n")
  set(part "${OUTPUT}.part.h")
  set(guards "")
  foreach(file name IN ZIP_LISTS files names)
    set(words --c-array -o "${part}")
    # "-": tiledump names the array after the file itself.
    if(NOT name STREQUAL "-")
      list(APPEND words --name "${name}")
    endif()
    run_tool(status out ${TILEDUMP} ${words} -- "${file}")
    if(NOT status EQUAL 0)
      file(REMOVE "${part}")
      fail("tiledump --c-array cannot embed ${file} (above)" "${out}")
    endif()
    file(READ "${part}" header)
    # Two arrays under one include guard: the second would be compiled out
    # without a word. tiledump writes the guard on the header's second line.
    string(REGEX MATCH "\n#ifndef ([A-Za-z0-9_]+)\n" guard "${header}")
    set(guard "${CMAKE_MATCH_1}")
    list(FIND guards "${guard}" earlier)
    if(earlier GREATER_EQUAL 0)
      list(GET files ${earlier} other)
      file(REMOVE "${part}")
      fail("tilewright_embed: ${other} and ${file} would both be embedded under ${guard}" "")
    endif()
    list(APPEND guards "${guard}")
    string(APPEND text "\n${header}")
  endforeach()
  file(REMOVE "${part}")
  file(WRITE "${OUTPUT}.new" "${text}")
  keep_if_changed()
endfunction()

if(MODE STREQUAL cells)
  build_cells()
elseif(MODE STREQUAL tileset_cells)
  import_cells()
  build_cells()
elseif(MODE STREQUAL raw_map)
  build_raw_map()
  if(CELLS)
    check_strictly(--cells "${CELLS}" -- "${OUTPUT}.new")
  else()
    check_strictly(-- "${OUTPUT}.new")
  endif()
  keep_if_changed()
elseif(MODE STREQUAL embed)
  embed_files()
else()
  message(FATAL_ERROR "tilewright_run.cmake: no such MODE \"${MODE}\"")
endif()
