// Packs a folder of game data into a zip archive, as a phone's package holds it.
// Usage: pack_data FOLDER OUT.zip [--under PREFIX]   (PREFIX "assets/" for a package's layout)
#include "tools/pack/ZipWriter.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--under")) {
        std::fprintf(stderr, "usage: pack_data FOLDER OUT.zip [--under PREFIX]\n");
        return 2;
    }
    try {
        const std::string under = argc == 5 ? argv[4] : "";
        const auto entries = datapack::folderEntries(argv[1], under);
        if (entries.empty() || !datapack::writeFile(argv[2], datapack::zipArchive(entries))) {
            std::fprintf(stderr, "pack_data: cannot pack %s into %s\n", argv[1], argv[2]);
            return 1;
        }
        std::printf("pack_data: %zu files of %s in %s\n", entries.size(), argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pack_data: %s\n", e.what());
        return 1;
    }
    return 0;
}
