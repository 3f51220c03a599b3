#pragma once
#include <utility>

// Runs a function when the scope is left, however it is left, unless released
// first: the second half of a pair that has no handle to own.
template <typename Function>
class ScopeExit {
  public:
    explicit ScopeExit(Function function) : function_(std::move(function)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (armed_) function_();
    }

    void release() { armed_ = false; }

  private:
    Function function_;
    bool armed_ = true;
};
