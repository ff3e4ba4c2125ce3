#pragma once

// What the fuzz targets share. Each target, fuzz/<name>.cpp, defines LLVMFuzzerTestOneInput:
// libFuzzer runs it in the fuzz build, tests/fuzz/Replay.cpp over the committed inputs in the
// test suite.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A folder of this process's own under the temporary folder, removed at exit.
inline const std::filesystem::path& scratchFolder() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "showcase-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
            path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

/// Writes the bytes to `name` under the scratch folder; returns the file's path.
inline std::filesystem::path writeScratch(const std::string& name, const std::uint8_t* data,
                                          std::size_t size) {
    const std::filesystem::path file = scratchFolder() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
    return file;
}

/// Runs a reader on the input. Refusing it with an exception is the reader's right; but
/// std::bad_alloc and std::length_error say that a size read from the input went to the
/// allocator unchecked, so they go on and end the run like a crash.
template <class Read> void readOrRefuse(Read&& read) {
    try {
        read();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::length_error&) {
        throw;
    } catch (const std::exception&) {
    }
}

/// Ends the run on a broken promise that no sanitizer sees (say, objects left by a failed load).
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

} // namespace fuzz
