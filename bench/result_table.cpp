/*
 * Turns benchmark rows into a printed table of median, fastest and slowest timings, with ratios to
 * baseline rows. Each statistic takes its samples by value, so Median sorts a copy and a row's own
 * samples keep their order. Ratio applies one statistic both to a row and to every row it names as
 * baseline. PrintTable calls Ratio with Median and with Fastest for the two ratio columns, then
 * lists the rows that kept a failure reason.
 */
#include "result_table.h"

#include <algorithm>

namespace {

using Statistic = std::optional<double> (*)(std::vector<double>);

std::optional<double> Fastest(std::vector<double> samples) {
    // An empty sample list gives nullopt, which Number prints as "n/a".
    if (samples.empty()) return std::nullopt;
    return *std::min_element(samples.begin(), samples.end());
}

std::optional<double> Slowest(std::vector<double> samples) {
    if (samples.empty()) return std::nullopt;
    return *std::max_element(samples.begin(), samples.end());
}

std::string Number(std::optional<double> value, const char* format) {
    if (!value) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

// The row's statistic over the sum of its baseline rows' same statistic.
std::string Ratio(const Row& row, const std::vector<Row>& rows, Statistic statistic) {
    // A baseline row has no ratio of its own and shows "-".
    if (row.baseline.empty()) return "-";
    auto value = statistic(row.samples);
    double base = 0;
    // Baseline entries index into rows, and one baseline without samples makes the whole ratio
    // n/a. With baseline medians 40 and 60 and a row median of 150, the sum is 100 and the ratio
    // prints 1.50.
    for (std::size_t index : row.baseline) {
        auto part = statistic(rows[index].samples);
        if (!part) return "n/a";
        base += *part;
    }
    // The base > 0 test keeps a zero sum from being divided by.
    return value && base > 0 ? Number(*value / base, "%.2f") : "n/a";
}

}  // namespace

std::optional<double> Median(std::vector<double> samples) {
    if (samples.empty()) return std::nullopt;
    std::sort(samples.begin(), samples.end());
    std::size_t middle = samples.size() / 2;
    // An even count averages the two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4, middle is 2,
    // and the result is (2 + 3) / 2 = 2.5.
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

void PrintTable(std::FILE* out, const std::vector<Row>& rows, int runs, const char* note) {
    std::fprintf(out, "Under Wine, in ms: median of %d runs after one warm-up\n%s\n", runs, note);
    const char* format = "%-42s %8s %8s %8s %6s %6s %6s  %s\n";
    std::fprintf(out, format, "what", "median", "min", "max", "runs", "ratio", "(min)", "baseline");
    for (const Row& row : rows) {
        // Shows timed runs over attempted ones, so 9/10 means one attempt gave no timing.
        std::string count = std::to_string(row.samples.size()) + "/" + std::to_string(row.attempts);
        std::fprintf(out, format, row.what.c_str(), Number(Median(row.samples), "%.1f").c_str(),
                     Number(Fastest(row.samples), "%.1f").c_str(),
                     Number(Slowest(row.samples), "%.1f").c_str(), count.c_str(),
                     Ratio(row, rows, Median).c_str(), Ratio(row, rows, Fastest).c_str(),
                     row.baseline.empty() ? "(baseline)" : row.baselineName.c_str());
    }
    // The heading is printed once, and only when some row kept a failure reason, even if that row
    // also has timings.
    bool heading = false;
    for (const Row& row : rows) {
        if (row.failure.empty()) continue;
        if (!heading) std::fprintf(out, "\nRuns without a timing:\n");
        heading = true;
        std::fprintf(out, "  %s: %s\n", row.what.c_str(), row.failure.c_str());
    }
    std::fflush(out);
}
