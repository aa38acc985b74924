// How long setup's check of a payload archive takes: the SHA-256 of a file,
// read in the blocks setup reads it in (64 KiB), as MiB per second of wall
// time. Run natively and under Wine on the same file:
//     hash_bench FILE [RUNS]
// The file is read once before the first run, so every run reads it from the
// page cache: what is measured is the hashing.

#include "platform/Sha256.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: hash_bench FILE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<char> block(64 * 1024);
    for (int run = 0; run <= runs; ++run) {
        std::FILE* file = std::fopen(argv[1], "rb");
        if (file == nullptr) {
            std::fprintf(stderr, "hash_bench: cannot open %s\n", argv[1]);
            return 1;
        }
        const auto start = std::chrono::steady_clock::now();
        platform::Sha256 hash;
        unsigned long long size = 0;
        for (std::size_t count; (count = std::fread(block.data(), 1, block.size(), file)) > 0;) {
            hash.Update(block.data(), count);
            size += count;
        }
        const platform::Sha256Digest digest = hash.Finish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fclose(file);
        if (run > 0) { // the first run only warms the cache
            std::printf("run %d: %llu bytes in %.3f s, %.1f MiB/s (digest starts %02x%02x)\n", run, size, seconds,
                        static_cast<double>(size) / (1024.0 * 1024.0) / seconds, digest[0], digest[1]);
        }
    }
    return 0;
}
