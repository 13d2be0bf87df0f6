# The libraries that tiledump and mapimport use, as five interface targets:
# dependency_xml (pugixml), dependency_zlib (zlib), dependency_zstd (libzstd),
# dependency_json (nlohmann-json) and dependency_png (libspng). tilegen and
# mapgen link none of them.
#
# On Linux they are Debian's packages (libpugixml-dev, zlib1g-dev,
# libzstd-dev, nlohmann-json3-dev, libspng-dev), linked statically where the
# package has an archive. libspng-dev has none: a program that links
# dependency_png is linked dynamically (TILEWRIGHT_PNG_IS_SHARED).
# The Windows build takes zlib from libz-mingw-w64-dev and builds the others
# from Debian's source packages, in cmake/windows_dependencies.cmake.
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
  find_path(SPNG_INCLUDE_DIR spng.h REQUIRED)
  find_library(SPNG_LIBRARY spng REQUIRED)
  target_include_directories(dependency_png INTERFACE ${SPNG_INCLUDE_DIR})
  target_link_libraries(dependency_png INTERFACE ${SPNG_LIBRARY} dependency_zlib)
  set(TILEWRIGHT_PNG_IS_SHARED ON)
endif()
