# Cross-build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix flavour is the one whose libstdc++ has std::thread; -static links libstdc++, libgcc and
# winpthread into each .exe, so that it imports only Windows system DLLs and runs without them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TERMFLAG_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TERMFLAG_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TERMFLAG_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TERMFLAG_MINGW_TRIPLE}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Target headers and libraries come from the mingw sysroot only, never from the build machine;
# programs (the compilers, wine) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TERMFLAG_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs, and the test discovery that lists their cases, run under Wine, through a wrapper
# that tries a launch again when Wine fails before the program has started.
find_program(TERMFLAG_WINE wine)
if(TERMFLAG_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/win32/wine_run.sh)
endif()
