// compare_launch RUNS TABLE PROGRAM...: times each program from CreateProcess to
// its first visible window, the programs taking turns run by run after one
// warm-up run each, and writes one table into the file TABLE, the first program
// being the baseline of the others. Each program starts in its own folder. For
// trying one change of a program against another build of it, side by side.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "launch_timing.h"
#include "result_table.h"

namespace {

constexpr DWORD kTimeoutMs = 120000;
constexpr DWORD kSettleMs = 100;

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('\\');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: compare_launch RUNS TABLE PROGRAM...\n");
        return 2;
    }
    int runs = std::atoi(argv[1]);
    if (runs < 1) runs = 1;
    std::vector<Row> rows;
    std::vector<std::string> programs(argv + 3, argv + argc);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        rows.push_back(i == 0 ? Row(programs[i]) : Row(programs[i], {0}, "the first"));
    }
    for (int round = 0; round <= runs; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Outcome outcome = TimeToWindow(programs[i], FolderOf(programs[i]), kTimeoutMs);
            Sleep(kSettleMs);
            if (round == 0) continue;
            ++rows[i].attempts;
            if (outcome.ok()) {
                rows[i].samples.push_back(outcome.ms);
            } else {
                rows[i].failure = outcome.failure;
            }
        }
    }
    std::FILE* out = std::fopen(argv[2], "w");
    PrintTable(out ? out : stdout, rows, runs,
               "CreateProcess to the first visible window, each program against the first\n");
    if (out) std::fclose(out);
    return 0;
}
