// Timing loops the benchmarks share: the mean of several runs, and every run's time for a median.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// The mean time of runs calls of run, in milliseconds.
template <typename F>
double averageMs(int runs, F&& run)
{
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        total += t.nsecsElapsed() / 1e6;
    }
    return total / runs;
}

// The milliseconds of runs calls of run, shortest first; prepare and undo run around each call,
// untimed.
inline std::vector<double> sortedRunsMs(int runs, const std::function<void()>& run,
                                        const std::function<void()>& prepare = {},
                                        const std::function<void()>& undo = {})
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (undo)
            undo();
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

// The middle value (the upper one of an even count).
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
