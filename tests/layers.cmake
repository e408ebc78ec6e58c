# Run by CTest as a script:
#   cmake -DSOURCE_DIR=<project> -P layers.cmake
#
# The layers of docs/CONTRIBUTING.md's table, checked: every
# `#include "folder/..."` of a layer's folder names a folder of its own layer
# or of a layer its row allows. Fails naming every other include, and every
# folder of src/ that no row names.

cmake_policy(SET CMP0057 NEW)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR (the project's root) is not set")
endif()

file(STRINGS "${SOURCE_DIR}/docs/CONTRIBUTING.md" rows REGEX "^\\| [a-z]+ \\| `")
if(NOT rows)
  message(FATAL_ERROR "no layer table found in docs/CONTRIBUTING.md")
endif()

# Each row: | layer | folders | may include | library |
set(layers "")
foreach(row IN LISTS rows)
  string(REGEX MATCH "^\\| ([a-z]+) \\| ([^|]*)\\| ([^|]*)\\|" matched "${row}")
  set(layer "${CMAKE_MATCH_1}")
  set(folder_cell "${CMAKE_MATCH_2}")
  set(allowed_cell "${CMAKE_MATCH_3}")
  list(APPEND layers "${layer}")
  string(REGEX MATCHALL "`[a-z_/]+/`" folders "${folder_cell}")
  set(folders_${layer} "")
  foreach(folder IN LISTS folders)
    string(REGEX REPLACE "^`(.*)/`$" "\\1" folder "${folder}")
    list(APPEND folders_${layer} "${folder}")
  endforeach()
  string(REGEX MATCHALL "`[a-z]+`" allowed "${allowed_cell}")
  set(allowed_${layer} "")
  foreach(name IN LISTS allowed)
    string(REGEX REPLACE "`" "" name "${name}")
    list(APPEND allowed_${layer} "${name}")
  endforeach()
endforeach()

# The folder an include names, as the layers see it: "store" for
# "store/text.h", "src/store" in the table.
set(offending "")
set(known_folders "")
foreach(layer IN LISTS layers)
  set(reachable "")
  foreach(name IN LISTS allowed_${layer} layer)
    if(NOT DEFINED folders_${name})
      list(APPEND offending "docs/CONTRIBUTING.md: the ${layer} row names `${name}`, which is no layer")
    endif()
    foreach(folder IN LISTS folders_${name})
      string(REGEX REPLACE "^src/" "" short "${folder}")
      list(APPEND reachable "${short}")
    endforeach()
  endforeach()
  foreach(folder IN LISTS folders_${layer})
    list(APPEND known_folders "${folder}")
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    if(NOT sources)
      message(FATAL_ERROR "no sources in ${folder}, which the table names")
    endif()
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
      foreach(line IN LISTS includes)
        string(REGEX MATCH "\"([a-z_]+)/" named "${line}")
        set(target "${CMAKE_MATCH_1}")
        if(NOT target IN_LIST reachable)
          file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
          list(APPEND offending "${name} (${layer}): ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# Every folder of src/ is in the table.
file(GLOB children RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*")
foreach(child IN LISTS children)
  if(IS_DIRECTORY "${SOURCE_DIR}/${child}" AND NOT child IN_LIST known_folders)
    list(APPEND offending "${child}: a folder that docs/CONTRIBUTING.md's layer table does not name")
  endif()
endforeach()

if(offending)
  list(JOIN offending "\n  " report)
  message(FATAL_ERROR "Includes that the layer table does not allow:\n  ${report}")
endif()
