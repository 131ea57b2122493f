// pin-stretch-baseline ROUNDS: the PIN stretch (5001 SHA-256 digests) in C++
// with OpenSSL, ROUNDS times; prints the median time of one stretch in
// microseconds.
#include "stretch_pin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    int const rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    if (rounds < 1) {
        std::fputs("usage: pin-stretch-baseline ROUNDS\n", stderr);
        return 2;
    }
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        auto const start = std::chrono::steady_clock::now();
        auto const hash = hmi::test::stretch_pin("00112233445566778899aabbccddeeff", "1234");
        auto const end = std::chrono::steady_clock::now();
        if (hash.empty())
            return 1;
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f\n", times[times.size() / 2]);
    return 0;
}
