# The Windows build's copies of the libraries that tiledump and mapimport
# use, for cmake/dependencies.cmake. zlib is Debian's libz-mingw-w64-dev.
# pugixml, libzstd and libspng are built here with the MinGW toolchain from Debian's
# source packages, and nlohmann-json (header-only) is taken from its source
# package. The sources come through apt-get source (which needs a deb-src
# entry: .ci/run adds one), and it checks each .dsc against the archive's
# signed index; dpkg-source -x then checks each tarball against its .dsc.
include_guard(GLOBAL)

set(debian_sources ${CMAKE_BINARY_DIR}/debian-sources)

# Unpacks version `version` of the source package `package` into
# `tree_var`'s directory, once. The versions are Debian 12's own (the main
# archive's, which every mirror has), so that every build uses the same code.
function(unpack_debian_source package version tree_var)
  set(tree ${debian_sources}/${package})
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
    get_filename_component(unpacked ${dsc} NAME)
    message(STATUS "Windows dependency: ${unpacked}")
  endif()
  set(${tree_var} ${tree} PARENT_SCOPE)
endfunction()

set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
target_link_libraries(dependency_zlib INTERFACE ZLIB::ZLIB)

unpack_debian_source(pugixml 1.13-0.2 pugixml_tree)
set(BUILD_SHARED_LIBS OFF)
set(PUGIXML_BUILD_TESTS OFF CACHE BOOL "" FORCE)
add_subdirectory(${pugixml_tree} ${CMAKE_BINARY_DIR}/pugixml EXCLUDE_FROM_ALL)
set_target_properties(pugixml-static PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
target_link_libraries(dependency_xml INTERFACE pugixml::static)

unpack_debian_source(libzstd 1.5.4+dfsg2-5 zstd_tree)
set(ZSTD_BUILD_PROGRAMS OFF CACHE BOOL "" FORCE)
set(ZSTD_BUILD_SHARED OFF CACHE BOOL "" FORCE)
set(ZSTD_BUILD_STATIC ON CACHE BOOL "" FORCE)
set(ZSTD_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(ZSTD_LEGACY_SUPPORT OFF CACHE BOOL "" FORCE)
set(ZSTD_MULTITHREAD_SUPPORT OFF CACHE BOOL "" FORCE)
add_subdirectory(${zstd_tree}/build/cmake ${CMAKE_BINARY_DIR}/zstd EXCLUDE_FROM_ALL)
set_target_properties(libzstd_static PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
target_link_libraries(dependency_zstd INTERFACE libzstd_static)
target_include_directories(dependency_zstd INTERFACE ${zstd_tree}/lib)

unpack_debian_source(nlohmann-json3 3.11.2-2 json_tree)
target_include_directories(dependency_json INTERFACE ${json_tree}/single_include)

# libspng is one C file; its own CMake project needs a shared build beside
# the static one, so the file is built here as a library of ours.
unpack_debian_source(libspng 0.7.3-3 spng_tree)
add_library(spng_static STATIC ${spng_tree}/spng/spng.c)
target_compile_definitions(spng_static PUBLIC SPNG_STATIC)
target_include_directories(spng_static PUBLIC ${spng_tree}/spng)
target_link_libraries(spng_static PRIVATE ZLIB::ZLIB)
set_target_properties(spng_static PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
target_link_libraries(dependency_png INTERFACE spng_static dependency_zlib)
