# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the g++ built
# with POSIX threads, so that std::thread and std::mutex work):
#   cmake -S . -B build/x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64.cmake
# A Qt built for Windows is found when its prefix is in CMAKE_PREFIX_PATH;
# the tools that run during the build (moc, rcc, uic) are the host's own, from
# QT_HOST_PATH (/usr by default).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOMEWISE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOMEWISE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOMEWISE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOMEWISE_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${TOMEWISE_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${TOMEWISE_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")

# Headers and libraries come from the mingw sysroot and the prefixes given in
# CMAKE_PREFIX_PATH, never from the host's /usr; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TOMEWISE_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here are run with Wine (try_run, tests started by CTest).
# Wine finds the DLLs they import in WINEPATH: the compiler's run time
# (libstdc++-6, libgcc_s_seh-1, libwinpthread-1) and the bin folder of each
# prefix in CMAKE_PREFIX_PATH (Qt's DLLs), as Wine names them (Z: is /).
find_program(TOMEWISE_WINE NAMES wine64 wine)
if(TOMEWISE_WINE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE tomewise_runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(tomewise_runtime_dir "${tomewise_runtime_dll}" DIRECTORY)
  set(tomewise_wine_path "")
  foreach(folder IN LISTS tomewise_runtime_dir CMAKE_PREFIX_PATH)
    if(folder STREQUAL tomewise_runtime_dir)
      set(dlls "${folder}")
    else()
      set(dlls "${folder}/bin")
    endif()
    get_filename_component(dlls "${dlls}" REALPATH)
    string(REPLACE "/" "\\" dlls "Z:${dlls}")
    # "\\;" keeps the separator inside one argument of the emulator's list.
    string(APPEND tomewise_wine_path "${dlls}\\;")
  endforeach()
  string(APPEND tomewise_wine_path "Z:\\usr\\${TOMEWISE_MINGW_TRIPLE}\\lib")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env "WINEPATH=${tomewise_wine_path}" ${TOMEWISE_WINE})
endif()

# The host's Qt supplies moc, rcc and uic of the same version.
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "Prefix of the host's Qt (its build tools)")
endif()
