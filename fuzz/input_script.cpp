// An input script file (`--input`), read whole.

#include "app/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::writeScratch("input.json", data, size);
    fuzz::readOrRefuse([&] {
        const showcase::InputScript script = showcase::InputScript::load(file);
        // The result is dropped; the call makes the last-frame query run too on each script that
        // loads.
        script.lastFrame();
    });
    return 0;
}
