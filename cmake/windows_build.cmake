# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# What a build for Windows needs beyond the common settings (included from
# the top CMakeLists.txt when the target is Windows).

# Windows' headers without their min/max macros and the rarely used parts;
# the wide (UTF-16) forms of the Win32 calls are named explicitly (...W).
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

# The programs carry the compiler's run time inside them, so that an .exe
# needs no libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll beside
# it: -static takes libgcc, libstdc++ and libwinpthread as archives, while
# Windows' own DLLs (kernel32, shell32, ...) are still imported.
if(MINGW)
  add_link_options(-static)
  # The Release hardening's stack protector and checked buffer functions
  # live in mingw's libssp, which the compiler links when told at the link.
  if(NOT TOMEWISE_SANITIZE)
    add_link_options("$<$<CONFIG:Release>:-fstack-protector-strong>")
  endif()
endif()

# The Qt-free programs and tests need no DLL of ours, so Wine runs them as
# they are. (The toolchain's emulator also hands Wine a WINEPATH for Qt's
# DLLs; GoogleTest's discovery splits that list at its semicolons.)
if(CMAKE_CROSSCOMPILING AND MINGW AND NOT TOMEWISE_BUILD_UI AND TOMEWISE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TOMEWISE_WINE})
endif()

# GoogleTest for the cross build comes from Debian's googletest source
# package, built here with the same compiler (the host's libgtest is for
# Linux); it names its targets GTest::gtest and GTest::gtest_main itself.
if(CMAKE_CROSSCOMPILING AND TOMEWISE_BUILD_TESTS)
  set(TOMEWISE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source (Debian's googletest package)")
  if(NOT EXISTS ${TOMEWISE_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's source is not in ${TOMEWISE_GOOGLETEST_SOURCE} (Debian package googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TOMEWISE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# pkg-config (uchardet for tomewise-import) looks only at the libraries built
# for Windows: the prefixes of CMAKE_PREFIX_PATH and the mingw sysroot, never
# the host's .pc files.
if(CMAKE_CROSSCOMPILING)
  set(tomewise_pkg_config_dirs "")
  foreach(prefix IN LISTS CMAKE_PREFIX_PATH CMAKE_FIND_ROOT_PATH)
    list(APPEND tomewise_pkg_config_dirs "${prefix}/lib/pkgconfig")
  endforeach()
  list(JOIN tomewise_pkg_config_dirs ":" tomewise_pkg_config_dirs)
  set(ENV{PKG_CONFIG_LIBDIR} "${tomewise_pkg_config_dirs}")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
