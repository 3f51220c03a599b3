#pragma once
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The timings of one benchmark row and what it is compared with.
struct Row {
    // A baseline row.
    explicit Row(std::string name) : what(std::move(name)) {}
    // A row compared with the sum of the medians of other rows.
    Row(std::string name, std::vector<std::size_t> against, std::string againstName)
        : what(std::move(name)),
          baseline(std::move(against)),
          baselineName(std::move(againstName)) {}

    std::string what;
    // Rows whose medians add up to this row's baseline; none for a baseline row.
    std::vector<std::size_t> baseline;
    std::string baselineName;

    std::vector<double> samples;
    int attempts = 0;
    std::string failure;  // the last reason a run gave no timing
};

std::optional<double> Median(std::vector<double> samples);

// One table: median, spread and runs of each row, and its ratio to its baseline;
// "n/a" where no timing could be taken, with the reasons below the table.
// `note` is printed under the heading, one or more lines each ending in a line break.
void PrintTable(std::FILE* out, const std::vector<Row>& rows, int runs, const char* note);
