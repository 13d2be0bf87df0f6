# Libraries built from Debian's source packages, one way for every platform:
# libspng on Linux (Debian ships no static archive of it) and on Windows,
# and pugixml, libzstd and nlohmann-json too for the Windows build. The
# sources come through apt-get source (which needs a deb-src entry in the
# apt sources: .ci/run adds one), which checks each .dsc against the
# archive's signed index; dpkg-source -x then checks each tarball against
# its .dsc.
include_guard(GLOBAL)

set(debian_sources ${CMAKE_BINARY_DIR}/debian-sources)

# Unpacks version `version` of the source package `package` into a folder
# named with both, once: another version is another folder, never the old
# sources kept. The versions are Debian 12's own (the main archive's, which
# every mirror has), so that every build uses the same code.
function(unpack_debian_source package version tree_var)
  set(tree ${debian_sources}/${package}_${version})
  if(NOT EXISTS ${tree}/debian)
    file(MAKE_DIRECTORY ${debian_sources})
    set(dsc ${debian_sources}/${package}_${version}.dsc)
    if(NOT EXISTS ${dsc})
      execute_process(COMMAND apt-get source --download-only ${package}=${version}
                      WORKING_DIRECTORY ${debian_sources} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE error)
      if(failed OR NOT EXISTS ${dsc})
        message(FATAL_ERROR "apt-get source ${package} failed; it needs a deb-src entry in the apt sources, "
                            "which bash .ci/run adds:\n${error}")
      endif()
    endif()
    execute_process(COMMAND dpkg-source --no-check -x ${dsc} ${tree} RESULT_VARIABLE failed OUTPUT_QUIET
                    ERROR_VARIABLE error)
    # --no-check skips only the signature (no keyring here); the checksums
    # of the .dsc are checked all the same.
    if(failed)
      message(FATAL_ERROR "dpkg-source -x ${dsc} failed:\n${error}")
    endif()
    message(STATUS "From Debian's sources: ${package} ${version}")
  endif()
  set(${tree_var} ${tree} PARENT_SCOPE)
endfunction()

# libspng is one C file; its own CMake project needs a shared build beside
# the static one, so the file is built here as a library of ours, linked
# into the programs.
function(add_spng_from_debian_source zlib_target)
  unpack_debian_source(libspng 0.7.3-3 spng_tree)
  add_library(spng_static STATIC ${spng_tree}/spng/spng.c)
  target_compile_definitions(spng_static PUBLIC SPNG_STATIC)
  target_include_directories(spng_static SYSTEM PUBLIC ${spng_tree}/spng)
  target_link_libraries(spng_static PRIVATE ${zlib_target})
  set_target_properties(spng_static PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  # Reproducible builds: its objects name no build directory either.
  if(NOT MSVC)
    target_compile_options(spng_static PRIVATE -ffile-prefix-map=${spng_tree}/=spng/
                                               -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
  endif()
endfunction()
