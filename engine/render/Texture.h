#pragma once

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Pixels in memory: a 2D image or a cube map of six square faces, RGBA8, rows from the top.
/// Shared between materials; the GPU copy follows `version`.
class Texture {
public:
    enum class Kind { Texture2D, Cube };
    enum class Wrap { Repeat, Clamp };
    /// Order of the faces of a cube map: +x, -x, +y, -y, +z, -z.
    static constexpr const char* FaceNames[6] = {"px", "nx", "py", "ny", "pz", "nz"};

    Texture(int width, int height, Kind kind = Kind::Texture2D);

    std::string name;
    Wrap wrap = Wrap::Repeat;
    bool linearFilter = true;
    /// Smaller copies for minified sampling (with linear filtering).
    bool mipmaps = true;

    int width() const { return width_; }
    int height() const { return height_; }
    Kind kind() const { return kind_; }
    int faceCount() const { return kind_ == Kind::Cube ? 6 : 1; }
    /// Bytes of one face, width * height * 4.
    std::vector<std::uint8_t>& face(int i = 0) { return faces_.at(static_cast<size_t>(i)); }
    const std::vector<std::uint8_t>& face(int i = 0) const { return faces_.at(static_cast<size_t>(i)); }
    Color32 getPixel(int x, int y, int faceIndex = 0) const;
    void setPixel(int x, int y, Color32 c, int faceIndex = 0);
    /// Marks the pixels as changed so that the GPU copy is refreshed.
    void apply() { version_ = nextContentVersion(); }
    std::uint64_t version() const { return version_; }

    /// A 2D texture read from a PNG or JPEG file; throws EngineError naming the file on failure.
    static std::shared_ptr<Texture> loadFile(const std::string& path);
    /// A cube map from six files "<folder>/px.png" … "<folder>/nz.png".
    static std::shared_ptr<Texture> loadCube(const std::string& folder);
    /// One-colour 2D texture.
    static std::shared_ptr<Texture> solid(Color32 c, int size = 4);

private:
    int width_;
    int height_;
    Kind kind_;
    std::vector<std::vector<std::uint8_t>> faces_;
    std::uint64_t version_ = nextContentVersion();
};

} // namespace engine
