// Times each piece of work on three kinds of input and reports it in yardsticks (Y): the time per pixel of
// a plain table lookup on three bytes. Machines are noisy, so the repetitions of all benchmarks are mixed,
// and each counts with its fastest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <numeric>

#include "bench/work.h"

namespace zoepcm::bench {
namespace {

constexpr int kRepetitions = 20;
constexpr char kYardstick[] = "yardstick";

// Aligned, because so short a loop runs at half speed when it straddles two cache lines.
[[gnu::noinline, gnu::aligned(64)]] void lookUpLine(const uint8_t* source, uint8_t* destination,
                                                    const uint8_t* table) {
    for (size_t i = 0; i < 3 * kWidth; i += 3) {
        destination[i] = table[source[i]];
        destination[i + 1] = table[source[i + 1]];
        destination[i + 2] = table[source[i + 2]];
    }
}

LineWork yardstick() {
    std::array<uint8_t, 256> table{};
    std::iota(table.rbegin(), table.rend(), 0);
    return [table](const uint8_t* source, uint8_t* destination) {
        lookUpLine(source, destination, table.data());
    };
}

void timeLines(benchmark::State& state, const Work& work, Input input) {
    const std::vector<uint8_t> lines = makeLines(input, work.channels, work.readsInks ? 0 : 255);
    std::vector<uint8_t> output(4 * kWidth);
    const LineWork convert = work.start();
    convert(lines.data(), output.data());  // the first line may make a transform
    for (uint32_t y = 0; state.KeepRunning(); y = (y + 1) % kLineCount) {
        convert(&lines[y * kWidth * work.channels], output.data());
        benchmark::ClobberMemory();
    }
}

std::string nameOf(const Work& work, const char* input) {
    return work.name + "/" + input;
}

void add(const std::string& name, const Work& work, Input input) {
    benchmark::RegisterBenchmark(name.c_str(), timeLines, work, input)->Repetitions(kRepetitions);
}

// Keeps the fastest time of each benchmark, in nanoseconds a call.
class Fastest : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            double& time =
                times.try_emplace(run.run_name.function_name, run.GetAdjustedCPUTime()).first->second;
            time = std::min(time, run.GetAdjustedCPUTime());
        }
    }

    std::map<std::string, double> times;
};

void report(const std::vector<Work>& works, std::map<std::string, double> times) {
    const double y = times[kYardstick] / kWidth;
    std::printf("One Y is %.2f ns.\n\n%-48s %10s %10s %10s %10s\n", y, "Y per pixel", "photo", "noise",
                "office", "at most");
    for (const Work& work : works) {
        if (!times.contains(nameOf(work, kInputNames[0]))) continue;  // filtered out
        std::printf("%-48s", work.name.c_str());
        double slowest = 0;
        for (const char* input : kInputNames) {
            const double cost = times[nameOf(work, input)] / work.unitsPerCall / y;
            std::printf(cost < 1000 ? " %10.2f" : " %10.0f", cost);
            slowest = std::max(slowest, cost);
        }
        work.target > 0 ? std::printf(" %10.7g", work.target) : std::printf(" %10s", "");
        std::puts(work.target > 0 && slowest > work.target ? "  missed" : "");
    }
    std::printf("\nA job's heap: %zu KiB after 16 lines, %zu KiB after a page of 7,016.\n",
                jobMemory(16) / 1024, jobMemory(7016) / 1024);
}

}  // namespace
}  // namespace zoepcm::bench

using namespace zoepcm::bench;

int main(int argc, char** argv) try {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::vector<Work> works = engineWork();
    std::ranges::copy(frontEndWork(), std::back_inserter(works));
    for (const Work& work : works) {
        for (Input input : {Input::Photo, Input::Noise, Input::Office}) {
            add(nameOf(work, kInputNames[static_cast<int>(input)]), work, input);
        }
    }
    add(kYardstick, {.name = kYardstick, .target = 0, .start = yardstick}, Input::Photo);

    Fastest fastest;
    const std::string filter = benchmark::GetBenchmarkFilter();
    benchmark::RunSpecifiedBenchmarks(&fastest, filter.empty() ? "." : filter + "|" + kYardstick);
    report(works, fastest.times);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "bench: %s\n", error.what());
    return 1;
}
