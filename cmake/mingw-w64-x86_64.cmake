# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix-threads compilers, which
# C++ threads need). The static Qt built for Windows lives outside the tree: name
# its install prefix in MURMELOT_WINDOWS_PREFIXES, so that libraries and CMake packages are
# looked for there and in the mingw sysroot, never among the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MURMELOT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MURMELOT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MURMELOT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MURMELOT_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${MURMELOT_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${MURMELOT_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# try_compile projects read this file again; hand them the prefixes too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MURMELOT_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${MURMELOT_MINGW_TRIPLET} ${MURMELOT_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
