// Runs a fuzz target over kept inputs, for builds without libFuzzer: each argument is a file
// or a folder of files, and every one of them goes through the target once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Replay(const std::filesystem::path& file)
{
    // A block of exactly the file's size, so that a read past the end of the input is a read
    // past the end of the block.
    std::vector<char> input(std::filesystem::file_size(file));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(input.data(), static_cast<std::streamsize>(input.size()))) {
        std::cerr << "cannot read " << file << '\n';
        std::exit(2);
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                Replay(entry.path());
                ++count;
            }
        } else {
            Replay(path);
            ++count;
        }
    }
    std::cout << count << " inputs replayed\n";
    return count > 0 ? 0 : 1;
}
