# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tomewise developers
# What a Windows program carries inside its .exe: the icon
# (packaging/windows/tomewise.ico, drawn from packaging/tomewise.svg by
# make-icon.sh) and the version and description Explorer shows.
#   tomewise_windows_resources(target "description")
enable_language(RC)
function(tomewise_windows_resources target description)
  set(TOMEWISE_RC_NAME ${target})
  set(TOMEWISE_RC_DESCRIPTION "${description}")
  set(TOMEWISE_RC_ICON "${PROJECT_SOURCE_DIR}/packaging/windows/tomewise.ico")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${TOMEWISE_RC_ICON})
endfunction()
