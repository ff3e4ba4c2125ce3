#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace assetgen {

/// Whether this thread already runs jobs of a parallelFor.
inline thread_local bool insideParallelFor = false;

/// Runs `job(i)` for every i below `count` on up to four threads (the generator shares its
/// machine with the rest of the build); inside another parallelFor, on the calling thread. Jobs
/// must not depend on each other's order.
template <typename Job> void parallelFor(size_t count, Job job) {
    if (insideParallelFor) {
        for (size_t i = 0; i < count; ++i)
            job(i);
        return;
    }
    const size_t threads = std::min<size_t>(4, std::max<size_t>(1, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    auto work = [&] {
        insideParallelFor = true;
        for (size_t i = next++; i < count; i = next++)
            job(i);
        insideParallelFor = false;
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
}

} // namespace assetgen
