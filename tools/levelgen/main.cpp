// levelgen: writes the level layout tables (levels/data/*.txt) from a fixed seed, checks every table
// rule before writing, prints a quality report and draws contact sheets.
//
//   levelgen --out DIR [--sheet DIR] [--cell N] [--page N] [--layouts] [--quiet]
//   levelgen --check DIR [--sheet DIR] [--layouts]     (checks and reports existing data files)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "report.h"
#include "rules.h"
#include "tables.h"

namespace {

using levelgen::TableSet;

std::string Header(const levelgen::TableSpec& shape) {
    return "// " + std::string(shape.name) + ": " + std::to_string(shape.entries) + " entries, the first " +
           std::to_string(shape.layouts) +
           " are layouts. Written by tools/levelgen, do not edit. One entry per line: '#' or '@' a tile, '.' "
           "an "
           "empty cell, '-' ends a row, '/' ends a layer, 'z' ends the layout (a lone 'z' is an unused "
           "entry).";
}

bool WriteTables(const std::string& dir, const TableSet& tables) {
    const auto& specs = levelgen::TableSpecs();
    for (std::size_t t = 0; t < specs.size(); ++t) {
        const std::string path = dir + "/" + specs[t].name + ".txt";
        std::ofstream f(path, std::ios::binary);
        f << Header(specs[t]) << "\n";
        for (const std::string& e : tables[t]) f << e << "\n";
        if (!f) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

bool ReadTables(const std::string& dir, TableSet& tables) {
    const auto& specs = levelgen::TableSpecs();
    tables.assign(specs.size(), {});
    for (std::size_t t = 0; t < specs.size(); ++t) {
        const std::string path = dir + "/" + specs[t].name + ".txt";
        std::ifstream f(path, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "levelgen: cannot read %s\n", path.c_str());
            return false;
        }
        std::string line;
        bool first = true;
        while (std::getline(f, line)) {
            if (first) {
                first = false;
                if (line.rfind("//", 0) == 0) continue;
            }
            tables[t].push_back(line);
        }
    }
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: levelgen --out DIR [--sheet DIR] [--cell N] [--page N] [--layouts] [--quiet]\n"
                 "       levelgen --check DIR [--sheet DIR] [--layouts]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, check, sheet;
    int cell = 4, page = 0;
    bool layouts = false, quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out")
            out = value();
        else if (a == "--check")
            check = value();
        else if (a == "--sheet")
            sheet = value();
        else if (a == "--cell")
            cell = std::max(2, std::atoi(value().c_str()));
        else if (a == "--page")
            page = std::max(0, std::atoi(value().c_str()));
        else if (a == "--layouts")
            layouts = true;
        else if (a == "--quiet")
            quiet = true;
        else
            return Usage();
    }
    if (out.empty() == check.empty()) return Usage();

    TableSet tables;
    std::vector<std::vector<std::string>> families;
    int touchedUp = 0;
    const auto start = std::chrono::steady_clock::now();
    if (!out.empty()) {
        try {
            levelgen::Generated g = levelgen::GenerateAll();
            tables = std::move(g.tables);
            families = std::move(g.families);
            touchedUp = g.touchedUp;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "levelgen: %s\n", e.what());
            return 1;
        }
    } else if (!ReadTables(check, tables)) {
        return 1;
    }
    const double genMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    const auto errors = levelgen::CheckTables(tables);
    for (const auto& e : errors) std::fprintf(stderr, "levelgen: %s\n", e.Str().c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "levelgen: %zu rule(s) broken, nothing written\n", errors.size());
        return 1;
    }
    if (!out.empty() && !WriteTables(out, tables)) return 1;
    if (!quiet) {
        levelgen::WriteReport(std::cout, tables, families, layouts);
        if (!out.empty())
            std::printf("generated in %.0f ms; %d layouts had their tile count touched up\n", genMs,
                        touchedUp);
    }
    if (!sheet.empty() && !levelgen::WriteSheets(sheet, tables, cell, page)) {
        std::fprintf(stderr, "levelgen: cannot write contact sheets to %s\n", sheet.c_str());
        return 1;
    }
    return 0;
}
