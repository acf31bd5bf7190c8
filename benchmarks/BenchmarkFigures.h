#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

// What every benchmark here measures with and reports: thread CPU time, summarised as the
// median, the 99th percentile and the worst of many measurements.
namespace benchmark
{
// CPU time of the calling thread: what the work costs, not what the scheduler adds.
inline double threadNanoseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return 1.0e9 * (double) t.tv_sec + (double) t.tv_nsec;
}

struct Figures
{
    double median, p99, worst;
};

inline Figures summarise (std::vector<double> samples)
{
    std::sort (samples.begin(), samples.end());
    return { samples[samples.size() / 2], samples[(samples.size() * 99) / 100], samples.back() };
}
} // namespace benchmark
