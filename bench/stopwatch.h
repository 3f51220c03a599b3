/*
 * Times from construction: the counter is read once when the object is made, and each Ms call
 * reads it again together with its frequency.
 */
#pragma once
#include <windows.h>

// Elapsed wall time in milliseconds from the performance counter.
class Stopwatch {
  public:
    Stopwatch() { QueryPerformanceCounter(&start_); }
    double Ms() const {
        LARGE_INTEGER now;
        LARGE_INTEGER frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) /
               static_cast<double>(frequency.QuadPart);
    }

  private:
    LARGE_INTEGER start_;
};
