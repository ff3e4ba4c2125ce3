/*
 * Runs bake jobs in order on the calling thread and leaves the PNG writing to asynchronous tasks.
 */
#include "tools/assetgen/Bake.h"

#include <future>
#include <memory>
#include <stdexcept>

namespace assetgen {

void bakeToFiles(const std::vector<BakeJob>& jobs, const BakeOptions& options) {
    std::vector<std::future<void>> writes;
    auto wait = [&] {
        for (auto& w : writes)
            w.get();
        writes.clear();
    };
    try {
        for (const BakeJob& job : jobs) {
            if (!job.mesh)
                throw std::invalid_argument("bake job for " + job.albedoFile.string() + " has no mesh");
            // Shared ownership keeps the pixels alive until both writers have finished.
            auto texture =
                std::make_shared<const BakedTexture>(bake(*job.mesh, job.size, job.painter, options));
            writes.push_back(std::async(
                std::launch::async, [texture, file = job.albedoFile] { writeAlbedoPng(*texture, file); }));
            // An empty normal path means that only the albedo is wanted.
            if (!job.normalFile.empty())
                writes.push_back(std::async(std::launch::async, [texture, file = job.normalFile] {
                    writeNormalPng(*texture, file);
                }));
        }
    } catch (...) {
        // Uses wait and not get, which could throw a writer's error in place of the one being
        // handled.
        for (auto& w : writes)
            w.wait();
        throw;
    }
    wait();
}

} // namespace assetgen
