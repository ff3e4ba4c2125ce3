#include "tools/assetgen/AssetFiles.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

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
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void writePng(const fs::path& file, int size, const std::vector<unsigned char>& rgba) {
    fs::create_directories(file.parent_path());
    if (!stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4))
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace assetgen
