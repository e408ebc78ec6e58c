# Run by CTest as a script: cmake -DSOURCE_DIR=<src> -P qt_free_core.cmake
#
# The core (store, ops and texts) and the platform layer below it are plain
# C++: none of their sources may include a Qt header, nor a header of the
# window or the programs above them.
# Fails naming every such line.

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR (the src folder) is not set")
endif()

# <QString>, <QtCore/qstring.h>, <qglobal.h>, "QLabel"; and anything of the
# layers above the core.
set(forbidden_include
    "^[ \t]*#[ \t]*include[ \t]*[<\"]((Qt[A-Za-z]*/)|(Q[A-Za-z]+[>\"])|(q[a-z0-9_]*\\.h[>\"])|((ui|app|export|tools)/))")

# The platform layer lies below the core: it includes nothing of it either.
set(above_platform "^[ \t]*#[ \t]*include[ \t]*\"(store|ops|texts|cli|import)/")

set(offending "")
foreach(layer platform store ops texts)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "no sources found in ${SOURCE_DIR}/${layer}")
  endif()
  set(forbidden "${forbidden_include}")
  if(layer STREQUAL "platform")
    set(forbidden "(${forbidden_include})|(${above_platform})")
  endif()
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "${forbidden}")
    foreach(line IN LISTS includes)
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
      list(APPEND offending "src/${name}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(offending)
  list(JOIN offending "\n  " report)
  message(FATAL_ERROR "The core includes what it must not:\n  ${report}")
endif()
