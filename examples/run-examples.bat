@echo off
rem Builds a CEL file and a BGD file from the shipped examples and views both,
rem takes the example level from Tiled to a BGD file and draws it, as
rem examples/run.sh does (all but its round trip back to Tiled). tilegen waits for a key before its build and
rem after its view; mapgen never does. Started from Explorer, the window
rem stays open at the end until a key is pressed.
cd /d "%~dp0"

rem The cells of the example tileset (examples\cells.tsx, its image
rem examples\tiles.png), as a description that tilegen packs.
cellimport.exe -o cells.txt examples\cells.tsx
if errorlevel 1 goto failed
tilegen.exe -nc 9 -cw 16 -ch 16 -att on -cel cells.txt -o example.cel
if errorlevel 1 goto failed
tilegen.exe -view example.cel
if errorlevel 1 goto failed
tiledump.exe --png -o cells.png --image examples\tiles.png example.cel
if errorlevel 1 goto failed

rem mapgen ends with status 1 after a successful build, 0 after a failed one.
mapgen.exe -mw 6 -mh 4 -cw 16 -ch 16 -att on -map examples\level.raw -o example.bgd
if not errorlevel 1 goto failed
if errorlevel 2 goto failed
mapgen.exe -view example.bgd
if errorlevel 1 goto failed

rem A map drawn in Tiled, its ATTR entries the tiles' "solid" property, and
rem its picture as the game draws it, with its collision over it.
mapimport.exe --attr-property solid --cells example.cel -o example-tiled.bgd examples\level.tmx
if errorlevel 1 goto failed
tiledump.exe --png -o example-tiled.png --cells example.cel --image examples\tiles.png --attr example-tiled.bgd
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
