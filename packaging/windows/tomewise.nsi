; SPDX-License-Identifier: GPL-3.0-or-later
; SPDX-FileCopyrightText: 2026 The Tomewise developers
; The per-user installer of Tomewise for Windows: no administrator rights,
; the programs in %LOCALAPPDATA%\Programs\Tomewise, a Start menu shortcut
; that opens the catalogue in Documents\Tomewise (through tomewise-launch),
; an entry in "Apps & features", and an uninstaller that removes exactly the
; files it installed and never the catalogue. scripts/windows.sh builds it:
;   makensis -DVERSION=1.0.0 -DBIN=<laid-out folder> -DFILES=<files.nsh>
;            -DOUTFILE=<installer.exe> tomewise.nsi
; FILES names the generated list of the laid-out files, as the commands that
; install them (INSTALL_FILES) and remove them (REMOVE_FILES).

; 64-bit, as the programs are (NSIS then writes Unicode only).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tomewise"

Name "Tomewise"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tomewise"
BrandingText "Tomewise ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "Tomewise"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка Tomewise — каталога домашней библиотеки"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 The Tomewise developers, GPL-3.0-or-later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tomewise-launch.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Открыть каталог"
!insertmacro MUI_PAGE_LICENSE "${BIN}\COPYING.txt"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "Tomewise"
  SetShellVarContext current
  !insertmacro INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut starts the launcher in the program's folder; the launcher
  ; opens the window in Documents\Tomewise, made on the first start.
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\Tomewise.lnk" "$INSTDIR\tomewise-launch.exe" "" "$INSTDIR\tomewise.exe" 0 \
    SW_SHOWNORMAL "" "Каталог домашней библиотеки"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tomewise"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tomewise developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tomewise.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Tomewise.lnk"
  !insertmacro REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: whatever else someone put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
