#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// A GL ES 3.0 program's sources, found by name as <assets>/shaders/<name>.vert and .frag; a
/// full-screen pass (image filters) may leave out the .vert and gets FullScreen.vert.
/// A line `#include "File.glsl"` takes in assets/shaders/File.glsl (code the stages share).
/// Materials refer to shaders; the GL backend compiles each once per variant (ShaderVariant).
struct Shader {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;

    /// The shader of that name, loaded once; nullptr when there is none.
    static std::shared_ptr<Shader> find(const std::filesystem::path& assets, const std::string& name);
};

} // namespace engine
