// The message codec through the C interface, natively, for bench/bench_web.js to set beside the
// same function compiled to WebAssembly: encodes a UTF-16 LE file's text with
// murmelot_encode_message_utf16_into and prints the best time of RUNS runs.
// Usage: bench_message_core FILE RUNS

#include <murmelot.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE RUNS\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<uint16_t> in(bytes.size() / 2);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = uint16_t(static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    std::vector<uint16_t> out(2 * in.size());
    double best = 1e300;
    for (int run = 0; run < std::stoi(argv[2]); ++run) {
        std::size_t length = 0;
        const auto start = std::chrono::steady_clock::now();
        if (murmelot_encode_message_utf16_into(in.data(), in.size(), out.data(), out.size(), &length) != MURMELOT_OK)
            return 1;
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%.1f ms\n", best);
    return 0;
}
