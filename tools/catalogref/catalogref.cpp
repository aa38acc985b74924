// catalogref: prints the reference of the catalog keys (docs/catalog-keys.md)
// from setup's table of catalog keys.
//
//   catalogref                 prints the reference
//   catalogref --write FILE    writes it to FILE
//   catalogref --check FILE    fails when FILE is not the reference as printed now

#include "tools/catalogref/CatalogReference.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kRegenerate = "cmake --build --preset native --target catalog-keys-doc";

int Usage()
{
    std::cerr << "usage: catalogref [--write FILE | --check FILE]\n";
    return 2;
}

int Write(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "catalogref: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

int Check(const std::string& path, const std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "catalogref: cannot read " << path << "; print it with: " << kRegenerate << "\n";
        return 1;
    }
    const std::string found{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (found != text) {
        std::cerr << "catalogref: " << path << " is not the reference of the catalog key table in "
                  << "setup/CatalogKeys.h; print it again with: " << kRegenerate << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string text = CatalogReference(kCatalogKeys);
    if (argc == 1) {
        std::cout << text;
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    if (argc != 3) {
        return Usage();
    }
    const std::string_view mode = argv[1];
    if (mode == "--write") {
        return Write(argv[2], text);
    }
    if (mode == "--check") {
        return Check(argv[2], text);
    }
    return Usage();
}
