#pragma once
#include <windows.h>

// What every callback of ours runs its body through: no exception may unwind into
// Windows. An unexpected failure (out of memory, say) ends the program with the
// standard report instead, as an unhandled error does.
[[noreturn]] inline void EndOnUnexpectedError() {
    FatalAppExitW(0, L"An unexpected error occurred.");
    ExitProcess(1);
}

template <typename Body>
auto Guarded(Body&& body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        EndOnUnexpectedError();
    }
}
