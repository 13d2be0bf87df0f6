# Cross build of the Windows programs with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix); the tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in, so an .exe runs without any DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(WINE_PROGRAM NAMES wine wine64 REQUIRED)

# Wine maps a few regions at fixed addresses as it starts. With the address
# space randomised, a start now and then finds one taken and the program
# never runs ("failed to map the shared user data"), which fails a test at
# random. Where the machine allows it, run Wine with randomisation off; the
# Wine processes it starts inherit that.
find_program(SETARCH_PROGRAM setarch)
set(wine_without_randomisation ${SETARCH_PROGRAM} ${CMAKE_HOST_SYSTEM_PROCESSOR} -R)
if(SETARCH_PROGRAM)
  execute_process(COMMAND ${wine_without_randomisation} true
                  RESULT_VARIABLE setarch_result OUTPUT_QUIET ERROR_QUIET)
endif()
if(SETARCH_PROGRAM AND setarch_result EQUAL 0)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_without_randomisation} ${WINE_PROGRAM})
else()
  message(WARNING "setarch -R does not work here: Wine may fail to start now and then")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
