# The Windows build's copies of the libraries that tiledump and mapimport
# use, for cmake/dependencies.cmake. zlib is Debian's libz-mingw-w64-dev.
# pugixml, libzstd and libspng are built here with the MinGW toolchain from
# Debian's source packages, and nlohmann-json (header-only) is taken from its
# source package, through cmake/debian_sources.cmake.
include_guard(GLOBAL)

include(${CMAKE_CURRENT_LIST_DIR}/debian_sources.cmake)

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

add_spng_from_debian_source(ZLIB::ZLIB)
target_link_libraries(dependency_png INTERFACE spng_static dependency_zlib)
