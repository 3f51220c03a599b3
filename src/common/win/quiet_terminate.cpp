// Linked into every program as an object of its own, so that it is chosen before
// the runtime library's version: the runtime's handler prints the unexpected
// exception's demangled type name and brings some 45 KB of demangler along. Our
// window procedures stop every exception before it reaches the runtime, so this
// handler only ends the program, with the standard report.
#include <windows.h>

namespace __gnu_cxx {
void __verbose_terminate_handler() {
    FatalAppExitW(0, L"An unexpected error occurred.");
    ExitProcess(3);
}
}  // namespace __gnu_cxx
