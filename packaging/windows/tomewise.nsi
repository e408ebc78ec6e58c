; SPDX-License-Identifier: GPL-3.0-or-later
; SPDX-FileCopyrightText: 2026 The Tomewise developers
; The per-user installer of Tomewise for Windows: no administrator rights,
; the programs in %LOCALAPPDATA%\Programs\Tomewise, a Start menu shortcut
; that opens the catalogue in Documents\Tomewise (through tomewise-launch),
; an entry in "Apps & features", and an uninstaller that removes exactly the
; files it installed and never the catalogue. scripts/windows.sh builds it:
;   makensis -DVERSION=1.0.0 -DBIN=<laid-out folder> -DFILES=<files.nsh>
;            -DOUTFILE=<installer.exe> tomewise.nsi
; FILES names the generated list of the laid-out files: the commands that
; install them (INSTALL_FILES), and each file and folder handed to a macro
; (FOR_EACH_FILE, FOR_EACH_FOLDER, deepest folders first), with which the
; installer and the uninstaller find a file in use and the uninstaller removes
; exactly them.
;
; Windows removes no file a running program holds: the program's .exe and the
; DLLs it loaded, the fonts it opened. So neither the installer nor the
; uninstaller touches anything while one of the installed files is in use (a
; Tomewise window, its launcher or a command-line tool runs): it asks to close
; the program and try again, and in silent mode (/S) it ends with error level
; 2 and leaves the installation as it is. A file that still cannot be removed
; is named, and the uninstaller then keeps itself and its entry in "Apps &
; features", so that it can be run again.

; 64-bit, as the programs are (NSIS then writes Unicode only).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"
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

; --- A file in use --------------------------------------------------------
; A file is in use when it cannot be opened for writing: Windows never shares
; a running program's .exe or a loaded DLL for writing, nor a file another
; program opened without sharing. $R0 is the first such file, or empty.
!macro CHECK_FILE_FREE FILE
  ${If} $R0 == ""
  ${AndIf} ${FileExists} "$INSTDIR\${FILE}"
    ClearErrors
    FileOpen $R1 "$INSTDIR\${FILE}" a
    ${If} ${Errors}
      StrCpy $R0 "$INSTDIR\${FILE}"
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
!macroend

; Until no installed file is in use, asks to close Tomewise; Cancel (and
; silent mode, where nobody can close it) leaves with $R0 not empty.
!macro WAIT_UNTIL_CLOSED_FUNCTION UN
Function ${UN}WaitUntilClosed
  ${Do}
    StrCpy $R0 ""
    !insertmacro FOR_EACH_FILE CHECK_FILE_FREE
    ${If} $R0 == ""
      ${Break}
    ${EndIf}
    DetailPrint "Файл занят: $R0"
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Закройте Tomewise и нажмите «Повтор»" /SD IDCANCEL IDRETRY`
      ${Break}
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED_FUNCTION ""
!insertmacro WAIT_UNTIL_CLOSED_FUNCTION "un."

; --- Installing -------------------------------------------------------------
Function .onInit
  Call WaitUntilClosed
  ${If} $R0 != ""
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Section "Tomewise"
  SetShellVarContext current
  ; Tomewise may have been started while the licence was read.
  Call WaitUntilClosed
  ${If} $R0 != ""
    SetErrorLevel 2
    Abort "Установка отменена: Tomewise запущен."
  ${EndIf}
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

; --- Uninstalling -----------------------------------------------------------
; $R2 collects what could not be removed, a line each.
!macro REMOVE_FILE FILE
  Delete "$INSTDIR\${FILE}"
  ${If} ${FileExists} "$INSTDIR\${FILE}"
    StrCpy $R2 "$R2$\r$\n$INSTDIR\${FILE}"
  ${EndIf}
!macroend
!macro REMOVE_FOLDER FOLDER
  RMDir "$INSTDIR\${FOLDER}"
!macroend

Function un.onInit
  Call un.WaitUntilClosed
  ${If} $R0 != ""
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  ; Tomewise may have been started while the first page was shown.
  Call un.WaitUntilClosed
  ${If} $R0 != ""
    SetErrorLevel 2
    Abort "Удаление отменено: Tomewise запущен."
  ${EndIf}
  Delete "$SMPROGRAMS\Tomewise.lnk"
  StrCpy $R2 ""
  !insertmacro FOR_EACH_FILE REMOVE_FILE
  !insertmacro FOR_EACH_FOLDER REMOVE_FOLDER
  ${If} $R2 != ""
    ; The uninstaller and its entry stay, to be run again once the files
    ; are free.
    SetDetailsView show
    DetailPrint "Не удалось удалить:$R2"
    MessageBox MB_OK|MB_ICONSTOP "Не удалось удалить файлы Tomewise:$R2$\r$\n$\r$\nЗакройте программы, которые могут их открывать, и запустите удаление ещё раз." /SD IDOK
    SetErrorLevel 2
    Abort "Удаление не завершено: не все файлы удалены."
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Only when empty: whatever else someone put there stays, and is named.
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\*.*"
    DetailPrint "Папка $INSTDIR не удалена: в ней остались файлы, которые установила не программа установки Tomewise."
    MessageBox MB_OK|MB_ICONINFORMATION "Программа удалена, но папка $INSTDIR осталась: в ней есть файлы, которые установила не программа установки Tomewise." /SD IDOK
  ${EndIf}
SectionEnd
