// Test-only: one save of the text in the second argument into the path in
// the first, as save_project_data makes it, printing "saved" or the answer,
// so that a test can run a save in a process of its own (one with a library
// preloaded, for example).

#include "commands/file_save.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    auto const saved = hmi::commands::save_whole_file(argv[1], argv[2]);
    std::fputs(saved ? "saved" : saved.error().c_str(), stdout);
    return 0;
}
