; Kestrafold's installer: 64-bit, per user, no administrator rights.
;
; Built by packaging/CMakeLists.txt, which passes what it knows as defines:
;   makensis -DVERSION=1.0.0 -DVERSION_QUAD=1.0.0.0 -DPROGRAM_EXE=.../Kestrafold.exe
;            -DCONSOLE_COM=.../Kestrafold.com
;            -DICON=.../Kestrafold.ico -DOUTFILE=.../Kestrafold-1.0.0-win64-installer.exe
;            [-DHELP_DIR=.../help -DHELP_REMOVAL=.../help_removal.nsh] Kestrafold.nsi
;
; Command line of the installer (besides NSIS's own /S and /D=folder):
;   /AUTOSTART=1   choose the component "Start with Windows"; /AUTOSTART=0 leaves it out.
;                  Without it the component starts as it is now: on when this installation
;                  already starts with Windows, off otherwise.
; Command line of the uninstaller (besides /S):
;   /REMOVERULES=1 also remove the user's rules (the default, silent or not, keeps them).

!ifndef VERSION | VERSION_QUAD | PROGRAM_EXE | ICON | OUTFILE
  !error "Build with CMake, or pass VERSION, VERSION_QUAD, PROGRAM_EXE, ICON and OUTFILE"
!endif

; Without this makensis writes a 32-bit installer, which a 64-bit-only Windows (or Wine) runs as
; a no-op that still reports success.
Target amd64-unicode

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrafold"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Kestrafold"
; Where Windows (Task Manager's Startup tab, Settings > Apps > Startup) records that the user
; turned a Run value off; a value there for ours is removed whenever ours is written or removed.
!define STARTUP_APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"
!define RULES_KEY "Software\Quorvell"
!define PUBLISHER "Quorvell"
; How long a running Kestrafold gets to close when asked, in milliseconds.
!define CLOSE_WAIT_MS 8000

Name "Kestrafold"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Kestrafold"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
; A file that cannot be written (a Kestrafold we could not close holds it) stops the installation
; instead of being skipped, which a silent run would do without a word.
AllowSkipFiles off
ManifestDPIAware true
ShowInstDetails show
ShowUninstDetails show
BrandingText "Kestrafold ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "Kestrafold"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Kestrafold ${VERSION} installer"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WinMessages.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The description under the list rather than beside it, which leaves the list wider. The names are
; short: Wine's list cut off the end of a name that filled most of its width at 96 DPI.
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_WELCOMEPAGE_TEXT "This installs Kestrafold ${VERSION} for you alone; it needs no administrator rights.$\r$\n$\r$\nA running Kestrafold is closed first. Your rules are kept.$\r$\n$\r$\nClick Next to continue."
!define MUI_FINISHPAGE_RUN "$INSTDIR\Kestrafold.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Kestrafold"

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ComponentsPageShow
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ComponentsPageShow
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; 1 when the installer found the watcher running (and closed it to replace its exe).
Var WatcherWasRunning

; ---- Shared by the installer and the uninstaller -----------------------------------------------

; Asks every window of CLASS (and TITLE, when not empty) to close, one after the other, and waits
; for its process to end. Sets $R9 to WHAT when one does not close in time.
; Uses $R0-$R4.
!macro CLOSE_WINDOWS_OF CLASS TITLE WHAT
  StrCpy $R1 0
  ${Do}
    FindWindow $R0 "${CLASS}" "${TITLE}"
    ${If} $R0 P= 0
      ${Break}
    ${EndIf}
    ${If} $R0 P= $R1
      ; Asked already, and still there.
      StrCpy $R9 "${WHAT}"
      ${Break}
    ${EndIf}
    StrCpy $R1 $R0
    DetailPrint "Closing ${WHAT}, which is running (your rules are saved as it closes)..."
    System::Call 'user32::GetWindowThreadProcessId(p $R0, *i .R2) i'
    ; SYNCHRONIZE, to wait for the process: its exe is free only once it has ended.
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i $R2) p .R3'
    System::Call 'user32::PostMessageW(p $R0, i ${WM_CLOSE}, p 0, p 0)'
    ${If} $R3 P<> 0
      System::Call 'kernel32::WaitForSingleObject(p $R3, i ${CLOSE_WAIT_MS}) i .R4'
      System::Call 'kernel32::CloseHandle(p $R3)'
      ${If} $R4 <> 0
        StrCpy $R9 "${WHAT}"
        ${Break}
      ${EndIf}
    ${Else}
      ; Its process could not be opened: wait for the window instead.
      StrCpy $R4 0
      ${Do}
        System::Call 'user32::IsWindow(p $R0) i .R2'
        ${If} $R2 = 0
        ${OrIf} $R4 >= ${CLOSE_WAIT_MS}
          ${Break}
        ${EndIf}
        Sleep 100
        IntOp $R4 $R4 + 100
      ${Loop}
    ${EndIf}
  ${Loop}
!macroend

; Closes a running Kestrafold, the rule window and the watcher, before its exe is replaced or
; removed. When one stays, asks the user to close it and retry; cancelling (and a silent run)
; aborts before anything has been changed.
!macro DEFINE_CLOSE_RUNNING_KESTRAFOLD UN
Function ${UN}CloseRunningKestrafold
  !if "${UN}" == ""
    ; An update closes the watcher to replace its exe; it is started again at the end.
    FindWindow $R0 "KestrafoldWatcher" ""
    ${If} $R0 P<> 0
      StrCpy $WatcherWasRunning 1
    ${EndIf}
  !endif
  ${Do}
    StrCpy $R9 ""
    !insertmacro CLOSE_WINDOWS_OF "TForm1" "Kestrafold" "the Kestrafold window"
    ${If} $R9 == ""
      !insertmacro CLOSE_WINDOWS_OF "KestrafoldWatcher" "" "the Kestrafold watcher"
    ${EndIf}
    ${If} $R9 == ""
      ${Break}
    ${EndIf}
    DetailPrint "Kestrafold is still running: $R9 did not close when asked."
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Kestrafold is still running: $R9 did not close when asked.$\r$\n$\r$\nClose it, then click Retry. Cancel stops here; nothing has been changed." /SD IDCANCEL IDRETRY`
      SetErrorLevel 2
      Abort "Stopped: Kestrafold is still running. Nothing has been changed."
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro DEFINE_CLOSE_RUNNING_KESTRAFOLD ""
!insertmacro DEFINE_CLOSE_RUNNING_KESTRAFOLD "un."

; $0 = 1 when the Run value starts this installation's Kestrafold.exe, else 0. Another copy's
; value (an unzipped one, say) is left alone. Uses $1, $2.
!macro DEFINE_RUN_VALUE_IS_OURS UN
Function ${UN}RunValueIsOurs
  StrCpy $0 0
  ReadRegStr $1 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  StrCpy $2 '"$INSTDIR\Kestrafold.exe"'
  StrLen $0 $2
  StrCpy $1 $1 $0
  ; NSIS compares strings without regard to case, as Windows compares paths.
  ${If} $1 == $2
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
FunctionEnd
!macroend
!insertmacro DEFINE_RUN_VALUE_IS_OURS ""
!insertmacro DEFINE_RUN_VALUE_IS_OURS "un."

!macro DEFINE_REMOVE_OUR_RUN_VALUE UN
Function ${UN}RemoveOurRunValue
  Call ${UN}RunValueIsOurs
  ${If} $0 = 1
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
    DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}" "${RUN_VALUE}"
    DetailPrint "Kestrafold no longer starts with Windows."
  ${EndIf}
FunctionEnd
!macroend
!insertmacro DEFINE_REMOVE_OUR_RUN_VALUE ""
!insertmacro DEFINE_REMOVE_OUR_RUN_VALUE "un."

; The components page lays out its controls in dialog units, and with some fonts the description
; box under the list ends below the page, which cuts off its bottom edge (Wine's Tahoma at 96 DPI:
; a few pixels). Moves the box up into the page and shortens the list by as much.
; $R0 is a RECT; sets $R1-$R4 to CONTROL's rectangle in the page's client coordinates.
!macro PAGE_RECT_OF CONTROL
  System::Call 'user32::GetWindowRect(p ${CONTROL}, p R0)'
  System::Call 'user32::MapWindowPoints(p 0, p $mui.ComponentsPage, p R0, i 2)'
  System::Call '*$R0(i .R1, i .R2, i .R3, i .R4)'
!macroend
; SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, and SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE
!define SWP_MOVE_ONLY 0x15
!define SWP_SIZE_ONLY 0x16
!macro DEFINE_COMPONENTS_PAGE_SHOW UN
Function ${UN}ComponentsPageShow
  System::Call '*(i 0, i 0, i 0, i 0) p .R0'
  System::Call 'user32::GetClientRect(p $mui.ComponentsPage, p R0)'
  System::Call '*$R0(i, i, i, i .R5)'
  !insertmacro PAGE_RECT_OF $mui.ComponentsPage.DescriptionTitle
  ; $R6: how far the box reaches below the page, with one pixel to spare.
  IntOp $R6 $R4 - $R5
  IntOp $R6 $R6 + 1
  ${If} $R6 > 0
    IntOp $R2 $R2 - $R6
    System::Call 'user32::SetWindowPos(p $mui.ComponentsPage.DescriptionTitle, p 0, i R1, i R2, i 0, i 0, i ${SWP_MOVE_ONLY})'
    !insertmacro PAGE_RECT_OF $mui.ComponentsPage.DescriptionText
    IntOp $R2 $R2 - $R6
    System::Call 'user32::SetWindowPos(p $mui.ComponentsPage.DescriptionText, p 0, i R1, i R2, i 0, i 0, i ${SWP_MOVE_ONLY})'
    !insertmacro PAGE_RECT_OF $mui.ComponentsPage.Components
    IntOp $R3 $R3 - $R1
    IntOp $R4 $R4 - $R2
    IntOp $R4 $R4 - $R6
    System::Call 'user32::SetWindowPos(p $mui.ComponentsPage.Components, p 0, i 0, i 0, i R3, i R4, i ${SWP_SIZE_ONLY})'
  ${EndIf}
  System::Free $R0
FunctionEnd
!macroend
!insertmacro DEFINE_COMPONENTS_PAGE_SHOW ""
!insertmacro DEFINE_COMPONENTS_PAGE_SHOW "un."

; ---- Installer -----------------------------------------------------------------------------------

Section "Kestrafold" SecProgram
  SectionIn RO
  Call CloseRunningKestrafold
!ifdef HELP_DIR
  ; The help pages, opened by the program's About. Over an installed Kestrafold its older pages
  ; and pictures go first, so that none is left behind that the new pages no longer link to;
  ; never the whole folder: the person may have chosen a folder whose help\ holds files of theirs.
  ${If} ${FileExists} "$INSTDIR\Kestrafold.exe"
    Delete "$INSTDIR\help\*.html"
    Delete "$INSTDIR\help\*.png"
  ${EndIf}
!endif
  SetOutPath "$INSTDIR"
  File "/oname=Kestrafold.exe" "${PROGRAM_EXE}"
  File "/oname=Kestrafold.com" "${CONSOLE_COM}"
!ifdef HELP_DIR
  SetOutPath "$INSTDIR\help"
  File /r "${HELP_DIR}/*.*"
  SetOutPath "$INSTDIR"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Kestrafold.lnk" "$INSTDIR\Kestrafold.exe" "" \
    "$INSTDIR\Kestrafold.exe" 0 SW_SHOWNORMAL "" "Move and resize windows by rules"
  ; The watcher, for anyone who did not choose "Start with Windows": one click in the Start menu.
  CreateShortcut "$SMPROGRAMS\Kestrafold - keep windows in place.lnk" "$INSTDIR\Kestrafold.exe" \
    "/watch" "$INSTDIR\Kestrafold.exe" 0 SW_SHOWNORMAL "" \
    "Keep windows where your rules put them, from the notification area"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kestrafold"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Kestrafold.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "Start with Windows" SecAutostart
  WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\Kestrafold.exe" /watch'
  ; Chosen here, so no longer turned off in Task Manager.
  DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}" "${RUN_VALUE}"
  DetailPrint "Kestrafold starts with Windows and keeps windows in place."
SectionEnd

Section "-Start with Windows left out"
  ${IfNot} ${SectionIsSelected} ${SecAutostart}
    Call RemoveOurRunValue
  ${EndIf}
SectionEnd

; Last: the watcher that was running before the update runs again, now the installed one.
Section "-Start the watcher again"
  ${If} $WatcherWasRunning == 1
    Exec '"$INSTDIR\Kestrafold.exe" /watch'
    DetailPrint "The Kestrafold watcher, which was running, is running again."
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "Installs Kestrafold for you, with Start-menu shortcuts and an entry in Settings > Apps."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecAutostart} "Starts Kestrafold in the background when you sign in, to put windows where your rules say as they open."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  SetShellVarContext current
  Call RunValueIsOurs
  ${If} $0 = 1
    !insertmacro SelectSection ${SecAutostart}
  ${EndIf}
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/AUTOSTART=" $2
  ${IfNot} ${Errors}
    ${If} $2 == "1"
      !insertmacro SelectSection ${SecAutostart}
    ${ElseIf} $2 == "0"
      !insertmacro UnselectSection ${SecAutostart}
    ${Else}
      MessageBox MB_OK|MB_ICONSTOP "/AUTOSTART takes 1 or 0, not '$2'." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; ---- Uninstaller ---------------------------------------------------------------------------------

Section "un.Kestrafold" SecUnProgram
  SectionIn RO
  Call un.CloseRunningKestrafold
  ClearErrors
  Delete "$INSTDIR\Kestrafold.exe"
  ${If} ${Errors}
    DetailPrint "Could not remove $INSTDIR\Kestrafold.exe."
    MessageBox MB_OK|MB_ICONSTOP "Could not remove $INSTDIR\Kestrafold.exe; is it running under another name?" /SD IDOK
    SetErrorLevel 2
    Abort "Stopped: Kestrafold.exe could not be removed."
  ${EndIf}
  Delete "$INSTDIR\Kestrafold.com"
!ifdef HELP_REMOVAL
  ; Exactly the files installed, then the folder if nothing of the person's own is left in it.
  !include "${HELP_REMOVAL}"
  RMDir "$INSTDIR\help"
!endif
  Delete "$SMPROGRAMS\Kestrafold.lnk"
  Delete "$SMPROGRAMS\Kestrafold - keep windows in place.lnk"
  Call un.RemoveOurRunValue
  ; Windows' record of our start turned off, left behind by a start with Windows removed earlier.
  ReadRegStr $1 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${If} $1 == ""
    DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}" "${RUN_VALUE}"
  ${EndIf}
SectionEnd

Section /o "un.Also remove my rules" SecRemoveRules
  ; Only our keys: Software\Quorvell\Kestrafold* (the rows, "Kestrafold Places",
  ; "Kestrafold Settings" and KestrafoldUndo, the record of the last run for /undo), then
  ; Software\Quorvell when nothing is left.
  StrCpy $0 0
  ${Do}
    ClearErrors
    EnumRegKey $1 HKCU "${RULES_KEY}" $0
    ${If} $1 == ""
      ${Break}
    ${EndIf}
    StrCpy $2 $1 10
    ${If} $2 == "Kestrafold"
      DeleteRegKey HKCU "${RULES_KEY}\$1"
      ${If} ${Errors}
        IntOp $0 $0 + 1
      ${EndIf}
    ${Else}
      IntOp $0 $0 + 1
    ${EndIf}
  ${Loop}
  DeleteRegKey /ifempty /ifnovalues HKCU "${RULES_KEY}"
  DetailPrint "Your rules have been removed."
SectionEnd

; Last, so that the entry goes only once everything else has.
Section "-un.Uninstall entry"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUnProgram} "Removes Kestrafold, its Start-menu shortcuts and its start with Windows."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecRemoveRules} "Removes your rules and remembered window places from the registry too; leave it off to keep them."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.onInit
  SetShellVarContext current
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/REMOVERULES=" $2
  ${IfNot} ${Errors}
  ${AndIf} $2 == "1"
    !insertmacro SelectSection ${SecRemoveRules}
  ${EndIf}
FunctionEnd
