// Every rule the layout tables must follow. The generator refuses to write tables that break one.
#pragma once

#include <string>
#include <vector>

#include "tables.h"

namespace levelgen {

struct RuleError {
    std::string table;
    int entry;  // -1 for a rule about the table as a whole
    std::string rule;
    std::string Str() const;
};

std::vector<RuleError> CheckTables(const TableSet& tables);

}  // namespace levelgen
