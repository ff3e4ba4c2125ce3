/*
 * Hands a glTF file or a block of bytes to tinygltf and returns the parsed model, turning a failed
 * parse into an EngineError. read chooses the binary or text parser by the file's ending, parse by
 * the leading bytes, and both pass the outcome through check. Parser warnings are collected but
 * not reported.
 */
#include "engine/render/GltfFile.h"

#include "engine/core/Object.h"

#include <limits>

namespace engine::GltfFile {

namespace {

void check(bool ok, const std::string& err) {
    if (!ok) throw EngineError(err.empty() ? "not a glTF file" : err);
}

} // namespace

tinygltf::Model read(const std::string& file) {
    tinygltf::TinyGLTF reader;
    tinygltf::Model model;
    std::string err, warn;
    // The comparison is case-sensitive; any other ending goes to the text parser.
    const bool binary = file.size() > 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
    // check takes err by reference, so it sees the parser's message whichever argument is
    // evaluated first.
    check(binary ? reader.LoadBinaryFromFile(&model, &err, &warn, file)
                 : reader.LoadASCIIFromFile(&model, &err, &warn, file),
          err);
    return model;
}

tinygltf::Model parse(std::string_view bytes) {
    tinygltf::TinyGLTF reader;
    tinygltf::FsCallbacks noFiles{};
    noFiles.FileExists = [](const std::string&, void*) { return false; };
    noFiles.ExpandFilePath = [](const std::string& path, void*) { return path; };
    noFiles.ReadWholeFile = [](std::vector<unsigned char>*, std::string* e, const std::string& path, void*) {
        if (e) *e += "external file '" + path + "' is not read for a glTF in memory\n";
        return false;
    };
    noFiles.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
        return false;
    };
    // Must come before loading, so that references to external files reach these refusing
    // callbacks.
    reader.SetFsCallbacks(noFiles);
    // The parser takes an unsigned int length, and the cast below would silently shorten a larger
    // size.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) throw EngineError("larger than 4 GB");
    tinygltf::Model model;
    std::string err, warn;
    const auto size = static_cast<unsigned int>(bytes.size());
    const bool binary = bytes.substr(0, 4) == "glTF";
    check(binary ? reader.LoadBinaryFromMemory(&model, &err, &warn,
                                               reinterpret_cast<const unsigned char*>(bytes.data()), size)
                 : reader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, ""),
          err);
    return model;
}

} // namespace engine::GltfFile
