/*
 * Turns engine vectors and quaternions into JSON arrays, w last for a quaternion, and writes JSON
 * documents to disk.
 */
#include "tools/assetgen/AssetFiles.h"
#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace fs = std::filesystem;

Json vec(engine::Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

Json quat(engine::Quaternion q) {
    return Json::array({q.x, q.y, q.z, q.w});
}

void writeJson(const fs::path& file, const Json& j) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << j.dump(2) << "\n";
    // Catches a file that never opened too.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

} // namespace assetgen
