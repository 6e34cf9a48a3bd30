#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

// The best and the median of a few runs: the best is the figure least disturbed by other work
// on the machine, the median what a user would usually see. In the unit given (seconds by
// default; 1e3 for milliseconds).
struct Timing {
    double best = 0, median = 0;
};

inline Timing timeRuns(int runs, const std::function<void()>& work, double unitsPerSecond = 1) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e9 * unitsPerSecond);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}
