// The test-suite side of a fuzz target: feeds every file of the folders (or the files) named on
// the command line to the target's entry function, in name order, and fails on the first input
// that crashes, throws what the target does not accept, or takes longer than a minute.
//     replay_<target> fuzz/corpus/<target> fuzz/regressions/<target>
// A folder that does not exist holds no inputs; finding no input at all is a failure.

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#if defined(__SANITIZE_ADDRESS__)
// An allocation of gigabytes is the sign of a size read unchecked: report it as an error.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=2048";
}
#endif

namespace fs = std::filesystem;

namespace {

constexpr unsigned SecondsPerInput = 60;

void onAlarm(int) {
    static const char message[] = "replay: the input took longer than a minute\n";
    [[maybe_unused]] auto written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

void limitMemory() {
#if !defined(__SANITIZE_ADDRESS__)
    // Without the sanitizer's own limit, an address space of 4 GiB makes an unchecked size throw
    // std::bad_alloc instead of swapping.
    const rlimit limit{4ull << 30, 4ull << 30};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

std::vector<fs::path> inputsOf(int argc, char** argv) {
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg = argv[i];
        if (fs::is_directory(arg)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::recursive_directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(arg)) {
            inputs.push_back(arg);
        }
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    limitMemory();
    std::signal(SIGALRM, onAlarm);
    const std::vector<fs::path> inputs = inputsOf(argc, argv);
    if (inputs.empty()) {
        std::cerr << "replay: no input in the folders given\n";
        return 1;
    }
    for (const fs::path& input : inputs) {
        std::cerr << "replay: " << input.string() << "\n";
        std::ifstream in(input, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        alarm(SecondsPerInput);
        try {
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const std::exception& e) {
            std::cerr << "replay: " << input.string() << ": uncaught exception: " << e.what() << "\n";
            return 1;
        }
        alarm(0);
    }
    std::cerr << "replay: " << inputs.size() << " inputs, none failed\n";
    return 0;
}
