@echo off
rem Builds a CEL file and a BGD file from the shipped examples and views both,
rem as examples/run.sh does. tilegen waits for a key before its build and
rem after its view; mapgen never does.
cd /d "%~dp0"

tilegen.exe -nc 4 -att on -cel examples\cells.txt -o example.cel
if errorlevel 1 exit /b 1
tilegen.exe -view example.cel
if errorlevel 1 exit /b 1

rem mapgen ends with status 1 after a successful build, 0 after a failed one.
mapgen.exe -mw 6 -mh 4 -att on -map examples\level.raw -o example.bgd
if not errorlevel 1 exit /b 1
if errorlevel 2 exit /b 1
mapgen.exe -view example.bgd
if errorlevel 1 exit /b 1
