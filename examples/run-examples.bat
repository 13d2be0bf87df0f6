@echo off
rem Builds a CEL file and a BGD file from the shipped examples and views both,
rem as examples/run.sh does. tilegen waits for a key before its build and
rem after its view; mapgen never does. Started from Explorer, the window
rem stays open at the end until a key is pressed.
cd /d "%~dp0"

tilegen.exe -nc 4 -att on -cel examples\cells.txt -o example.cel
if errorlevel 1 goto failed
tilegen.exe -view example.cel
if errorlevel 1 goto failed

rem mapgen ends with status 1 after a successful build, 0 after a failed one.
mapgen.exe -mw 6 -mh 4 -att on -map examples\level.raw -o example.bgd
if not errorlevel 1 goto failed
if errorlevel 2 goto failed
mapgen.exe -view example.bgd
if errorlevel 1 goto failed

rem A map drawn in Tiled, its ATTR entries the tiles' "solid" property.
mapimport.exe --attr-property solid -o example-tiled.bgd examples\level.tmx
if errorlevel 1 goto failed
call :pause_if_from_explorer
exit /b 0

:failed
call :pause_if_from_explorer
exit /b 1

rem Explorer starts a batch file as cmd /c "path": its own name is then in
rem the command line; typed at a prompt, it is not.
:pause_if_from_explorer
echo %cmdcmdline% | find /i "%~nx0" >nul
if not errorlevel 1 pause
exit /b 0
