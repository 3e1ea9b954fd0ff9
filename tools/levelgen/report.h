// Quality report and contact sheets of the layout tables.
#pragma once

#include <ostream>
#include <string>

#include "tables.h"

namespace levelgen {

// Free tiles at the start of a layout, by the game's in-layer rule, on the decoded grid.
int FreeAtStart(const std::string& layout);

// Per table: spread of tile counts and layers, free tiles at the start, and how difficulty moves
// through the table. With perLayout, one line per layout as well. families may be empty.
void WriteReport(std::ostream& out, const TableSet& tables,
                 const std::vector<std::vector<std::string>>& families, bool perLayout);

// One PNG per table in dir: every layout's layers side by side as small grids. Returns false on a
// write error.
bool WriteSheets(const std::string& dir, const TableSet& tables, int cell, int perPage);

}  // namespace levelgen
