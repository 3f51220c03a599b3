@echo off
rem run-windows-tests.cmd FOLDER [ARTIFACTS]
rem Runs every Windows test program in FOLDER\tests natively, one after the other,
rem with the kit in FOLDER\kit and the tests' helpers in FOLDER\test-data (as
rem tools/windows-tests-folder lays them out); screenshots and each program's
rem results go to ARTIFACTS, by default FOLDER\artifacts. Ends with the line
rem "N passed, N failed" and exits non-zero on any failure.
setlocal EnableExtensions DisableDelayedExpansion
if not "%KIT_THROWAWAY_MACHINE%"=="1" goto refuse
if "%~1"=="" goto usage
set "folder=%~f1"
if not exist "%folder%\tests\" (
    echo run-windows-tests: there is no folder "%folder%\tests">&2
    exit /b 2
)
rem What tools/wine-run gives the tests under Wine.
set "KIT_DIR=%folder%\kit"
set "KIT_TEST_DATA=%folder%\test-data"
set "KIT_ARTIFACTS=%~f2"
if "%~2"=="" set "KIT_ARTIFACTS=%folder%\artifacts"
if not exist "%KIT_ARTIFACTS%\" mkdir "%KIT_ARTIFACTS%"

set passed=0
set failed=0
set "failures="
rem From inside the folder: Wine's cmd expands no quoted pattern.
pushd "%folder%\tests"
for %%t in (*.exe) do call :run "%%~ft"
popd
echo.
if defined failures echo failed:%failures%
if %passed%%failed%==00 echo run-windows-tests: no test program in "%folder%\tests">&2
echo %passed% passed, %failed% failed
if not %failed%==0 exit /b 1
if %passed%==0 exit /b 1
exit /b 0

:run
echo == %~n1
"%~1" --gtest_brief=1 "--gtest_output=xml:%KIT_ARTIFACTS%\%~n1.xml"
rem Any exit but 0 fails, a crash's negative code too.
if "%errorlevel%"=="0" (
    set /a passed+=1
) else (
    set /a failed+=1
    set "failures=%failures% %~n1"
    echo FAILED: %~n1 exited with %errorlevel%
)
exit /b 0

:refuse
echo run-windows-tests: refusing to start, because KIT_THROWAWAY_MACHINE is not 1.>&2
echo The tests reset the five Internet-settings keys of this machine's user and>&2
echo write Start Menu and desktop shortcuts, which would wipe your own settings.>&2
echo Run them on a machine you throw away afterwards (a CI runner, a disposable>&2
echo virtual machine) with KIT_THROWAWAY_MACHINE=1 set.>&2
exit /b 2

:usage
echo usage: run-windows-tests.cmd FOLDER [ARTIFACTS]>&2
exit /b 2
