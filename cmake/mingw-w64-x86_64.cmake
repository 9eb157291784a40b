# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, which libstdc++'s std::thread and std::mutex need). The tests run under
# Wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(carpaint_mingw_target x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${carpaint_mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${carpaint_mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${carpaint_mingw_target}-windres)

# Libraries and headers of the target only; programs are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${carpaint_mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in: an exe needs no DLL beside it, and
# one that works under Wine's own copies of them also works on a clean Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Debian's `wine` (the wine package) picks the 64-bit loader when there is no
# 32-bit one; wine64 alone is the loader itself.
find_program(CARPAINT_WINE NAMES wine wine64 wine-stable PATHS /usr/lib/wine
             DOC "Wine, which runs the test programs")
if(CARPAINT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CARPAINT_WINE})
endif()
