# The libraries that tiledump and mapimport use, as five interface targets:
# dependency_xml (pugixml), dependency_zlib (zlib), dependency_zstd (libzstd),
# dependency_json (nlohmann-json) and dependency_png (libspng). tilegen and
# mapgen link none of them.
#
# On Linux they are Debian's packages (libpugixml-dev, zlib1g-dev,
# libzstd-dev, nlohmann-json3-dev), found through their CMake packages and
# linked statically, and libspng, which Debian ships with no static archive,
# built from its source package (cmake/debian_sources.cmake) as the Windows
# build builds it, so that every Linux program is static. The Windows build
# takes zlib from libz-mingw-w64-dev and builds the others from Debian's
# source packages, in cmake/windows_dependencies.cmake.
include_guard(GLOBAL)

foreach(name xml zlib zstd json png)
  add_library(dependency_${name} INTERFACE)
endforeach()

if(CMAKE_CROSSCOMPILING AND WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_dependencies.cmake)
else()
  find_package(pugixml REQUIRED)
  find_package(zstd REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  set(ZLIB_USE_STATIC_LIBS ON)
  find_package(ZLIB REQUIRED)
  if(TILEWRIGHT_SANITIZE OR TILEWRIGHT_FUZZ)
    # The shared libraries under the sanitizers: their archives are built
    # without position-independent code for every use.
    target_link_libraries(dependency_xml INTERFACE pugixml::shared)
    target_link_libraries(dependency_zstd INTERFACE zstd::libzstd_shared)
  else()
    target_link_libraries(dependency_xml INTERFACE pugixml::static)
    target_link_libraries(dependency_zstd INTERFACE zstd::libzstd_static)
  endif()
  target_link_libraries(dependency_zlib INTERFACE ZLIB::ZLIB)
  target_link_libraries(dependency_json INTERFACE nlohmann_json::nlohmann_json)
  include(${CMAKE_CURRENT_LIST_DIR}/debian_sources.cmake)
  add_spng_from_debian_source(ZLIB::ZLIB)
  target_link_libraries(dependency_png INTERFACE spng_static dependency_zlib)
endif()
