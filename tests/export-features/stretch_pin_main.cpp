// hmi-stretch-pin SALT PIN...: prints the PIN hash of each PIN, one a line.
#include "stretch_pin.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: hmi-stretch-pin SALT PIN...\n", stderr);
        return 2;
    }
    for (int i = 2; i < argc; ++i)
        std::printf("%s\n", hmi::test::stretch_pin(argv[1], argv[i]).c_str());
    return 0;
}
