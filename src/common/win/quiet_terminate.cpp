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

// The containers report a length or an index out of range, which our code never
// asks for, through these. The runtime's versions make std::logic_error and its
// kin, which bring a second, reference-counted string class along (some 25 KB).
// Such an exception would end the program at a callback's guard; these end it at
// once, with the same report. Running out of memory still throws std::bad_alloc.
namespace std {
[[noreturn]] static void EndOnContainerError() {
    FatalAppExitW(0, L"An unexpected error occurred.");
    ExitProcess(3);
}
void __throw_length_error(const char*) {
    EndOnContainerError();
}
void __throw_logic_error(const char*) {
    EndOnContainerError();
}
void __throw_out_of_range(const char*) {
    EndOnContainerError();
}
void __throw_out_of_range_fmt(const char*, ...) {
    EndOnContainerError();
}
void __throw_invalid_argument(const char*) {
    EndOnContainerError();
}
void __throw_bad_alloc() {
    EndOnContainerError();
}
void __throw_bad_array_new_length() {
    EndOnContainerError();
}
}  // namespace std
