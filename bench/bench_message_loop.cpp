// Short messages through the C interface one call each, as a chat bot codes them: the floor that
// bench/bench_programs.sh sets the Python and npm packages beside. Encodes every line of a UTF-8
// file as a message with murmelot_encode_message_utf8_into and prints the best run's time per
// message in nanoseconds.
// Usage: bench_message_loop FILE RUNS

#include <murmelot.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE RUNS\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::vector<std::string> messages;
    for (std::string line; std::getline(file, line);)
        messages.push_back(line);
    if (messages.empty())
        return 1;
    std::vector<char> out(4096);
    double best = 1e300;
    for (int run = 0; run < std::stoi(argv[2]); ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string &message : messages) {
            std::size_t length = 0;
            if (murmelot_encode_message_utf8_into(message.data(), message.size(), out.data(), out.size(), &length) !=
                MURMELOT_OK)
                return 1;
        }
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / double(messages.size()));
    }
    std::printf("%.0f\n", best);
    return 0;
}
