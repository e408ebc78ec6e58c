# Run by CTest as a script: cmake -DSOURCE_DIR=<root> -P system_headers.cmake
#
# Only the platform layer (src/platform) talks to the system: no other
# source of src/ or tools/ includes a POSIX or Win32 header, so that the
# rest builds unchanged for either. Fails naming every such line.

cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR (the project's root) is not set")
endif()

set(exceptions "")

# <unistd.h>, <sys/stat.h>, <linux/fs.h>, <pthread.h>, <windows.h> ...
set(system_include
    "^[ \t]*#[ \t]*include[ \t]*<((sys|linux|asm)/[^>]*|unistd\\.h|fcntl\\.h|dlfcn\\.h|sched\\.h|signal\\.h|csignal|pthread\\.h|malloc\\.h|dirent\\.h|poll\\.h|termios\\.h|pwd\\.h|grp\\.h|spawn\\.h|syslog\\.h|[wW]indows\\.h|winbase\\.h|winnt\\.h|io\\.h|direct\\.h|process\\.h|sh[a-z]*\\.h)>")

set(offending "")
file(GLOB_RECURSE sources "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/tools/*.h"
     "${SOURCE_DIR}/tools/*.cpp")
if(NOT sources)
  message(FATAL_ERROR "no sources found in ${SOURCE_DIR}")
endif()
foreach(source IN LISTS sources)
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
  if(name MATCHES "^src/platform/" OR name IN_LIST exceptions)
    continue()
  endif()
  file(STRINGS "${source}" includes REGEX "${system_include}")
  foreach(line IN LISTS includes)
    list(APPEND offending "${name}: ${line}")
  endforeach()
endforeach()

if(offending)
  list(JOIN offending "\n  " report)
  message(FATAL_ERROR "System headers outside the platform layer (src/platform):\n  ${report}")
endif()
