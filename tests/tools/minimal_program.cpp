// Writes the stand-in setup.exe of the builder's tests (MinimalProgram.h: a
// PE32+ program with a blank distribution record) to the file named by its
// argument, for the tests that run the builder as a command.

#include "tools/MinimalProgram.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: minimal_program FILE\n");
        return 2;
    }
    const std::string program = testing_support::MinimalProgram::Make(true);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(program.data(), static_cast<std::streamsize>(program.size()));
    out.close();
    return out ? 0 : 1;
}
