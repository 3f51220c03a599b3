#include "result_table.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Number(std::optional<double> value, const char* format) {
    if (!value) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

std::optional<double> BaselineOf(const Row& row, const std::vector<Row>& rows) {
    double sum = 0;
    for (std::size_t index : row.baseline) {
        auto median = Median(rows[index].samples);
        if (!median) return std::nullopt;
        sum += *median;
    }
    return sum;
}

}  // namespace

std::optional<double> Median(std::vector<double> samples) {
    if (samples.empty()) return std::nullopt;
    std::sort(samples.begin(), samples.end());
    std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

void PrintTable(std::FILE* out, const std::vector<Row>& rows, int runs) {
    std::fprintf(out,
                 "Start-up and backup under Wine, in ms: median of %d runs after one warm-up\n\n",
                 runs);
    std::fprintf(out, "%-38s %9s %9s %9s %6s %7s  %s\n", "what", "median", "min", "max", "runs",
                 "ratio", "baseline");
    for (const Row& row : rows) {
        std::optional<double> low, high;
        if (!row.samples.empty()) {
            low = *std::min_element(row.samples.begin(), row.samples.end());
            high = *std::max_element(row.samples.begin(), row.samples.end());
        }
        auto median = Median(row.samples);
        std::string ratio = "-";
        std::string against = "(baseline)";
        if (!row.baseline.empty()) {
            auto base = BaselineOf(row, rows);
            ratio = median && base && *base > 0 ? Number(*median / *base, "%.2f") : "n/a";
            against = row.baselineName;
        }
        std::string count = std::to_string(row.samples.size()) + "/" + std::to_string(row.attempts);
        std::fprintf(out, "%-38s %9s %9s %9s %6s %7s  %s\n", row.what.c_str(),
                     Number(median, "%.1f").c_str(), Number(low, "%.1f").c_str(),
                     Number(high, "%.1f").c_str(), count.c_str(), ratio.c_str(), against.c_str());
    }
    bool heading = false;
    for (const Row& row : rows) {
        if (row.failure.empty()) continue;
        if (!heading) std::fprintf(out, "\nRuns without a timing:\n");
        heading = true;
        std::fprintf(out, "  %s: %s\n", row.what.c_str(), row.failure.c_str());
    }
    std::fflush(out);
}
