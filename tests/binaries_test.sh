#!/bin/sh
# binaries_test.sh KITDIR: every binary of the kit imports only Windows' own DLLs
# and the programs carry their manifests.
kit=$1
allowed="kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll comctl32.dll comdlg32.dll"
failed=0
for binary in "$kit"/Mirvane.exe "$kit"/Pondrel.exe "$kit"/Uninstal.exe "$kit"/Stkit432.dll "$kit"/kitpack.exe; do
    if [ ! -f "$binary" ]; then
        echo "missing: $binary"
        failed=1
        continue
    fi
    for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | awk '/DLL Name/ {print tolower($3)}'); do
        case " $allowed " in
            *" $dll "*) ;;
            *) echo "$(basename "$binary") imports $dll"; failed=1 ;;
        esac
    done
done
for program in Mirvane Pondrel Uninstal; do
    strings "$kit/$program.exe" | grep -q 'requestedExecutionLevel' ||
        { echo "$program.exe has no manifest"; failed=1; }
    # Their own file calls reach past 260 characters where the system allows it.
    strings "$kit/$program.exe" |
        grep -qF '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' ||
        { echo "$program.exe is not long-path aware"; failed=1; }
done
# Mirvane runs as the user who starts it, so that a standard user's /COMPARE and
# /LIST run; its window asks for the rights itself.
strings "$kit/Mirvane.exe" | grep -q 'level="asInvoker"' ||
    { echo "Mirvane.exe does not run as the user who starts it"; failed=1; }
# The installer and the uninstaller write where the kit lies: an administrator's
# kit under Program Files needs the rights, a user's own folder needs no prompt.
for program in Pondrel Uninstal; do
    strings "$kit/$program.exe" | grep -q 'level="highestAvailable"' ||
        { echo "$program.exe does not ask for the highest rights available"; failed=1; }
done
[ $failed = 0 ] && echo "binaries: only Windows DLLs, manifests present"
exit $failed
