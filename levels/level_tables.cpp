/*
 * Serves the built-in layouts as vectors of strings, and holds the shared statics of the selection
 * screen. Each table class builds its vector from the embedded data on the first call of its
 * TabDef0 and hands out the same vector from then on. Lookup by id goes through a switch to those
 * cached vectors, while a direct build makes a new copy each time. The id doubles as the index
 * into the embedded tables, so the two orders must agree.
 */
#include "levels/level_tables.h"

#include <cstddef>

#include "levels/level_data.h"

namespace cubi {
namespace {

// Must stay equal to the initialiser of MaxEveryLevel below, or a reset would give other values
// than a fresh start. The three add up to the 70 levels of the theme.
constexpr int kDefaultMaxEveryLevel[3] = {25, 25, 20};

}  // namespace

int LevelScript::MaxEveryLevel[3] = {25, 25, 20};
int LevelScript::MaxLevel[3] = {70, 70, 70};
int LevelScript::RunStep = 0;
float LevelScript::RecordTime[LevelScript::kRecordSlots] = {};
int LevelScript::RecordCount[LevelScript::kRecordSlots] = {};

// Puts back the values the statics have at program start; a static added to this class needs a
// line here too.
void LevelScript::ResetStatics() {
    for (int i = 0; i < 3; ++i) {
        MaxEveryLevel[i] = kDefaultMaxEveryLevel[i];
        MaxLevel[i] = 70;
    }
    RunStep = 0;
    for (int i = 0; i < kRecordSlots; ++i) {
        RecordTime[i] = 0.0f;
        RecordCount[i] = 0;
    }
}

// Returns a reference into the table, so the table must outlive its use; don't pass a temporary
// such as the result of BuildLevelTable. The fallback "z" decodes to no layers and no tiles, which
// CheckPlayable reports as "no tiles".
const std::string& LayoutOrEmpty(const std::vector<std::string>& table, int index) {
    static const std::string kEmpty = "z";
    // The sign is tested first, since the cast would turn a negative index into a huge one.
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return kEmpty;
    return table[static_cast<std::size_t>(index)];
}

const char* LevelTableName(LevelTableId id) {
    switch (id) {
        case LevelTableId::kTable0:
            return "LevelTable0";
        case LevelTableId::kTable1:
            return "LevelTable1";
        case LevelTableId::kTable2:
            return "LevelTable2";
        case LevelTableId::kTable20:
            return "LevelTable20";
        case LevelTableId::kTable21:
            return "LevelTable21";
        case LevelTableId::kTable31:
            return "LevelTable31";
        case LevelTableId::kTable32:
            return "LevelTable32";
        case LevelTableId::kCTable0:
            return "LevelCTable0";
        case LevelTableId::kCTable1:
            return "LevelCTable1";
        case LevelTableId::kRandTable:
            return "LevelRandTable";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

std::vector<std::string> BuildLevelTable(LevelTableId id) {
    const auto index = static_cast<std::size_t>(id);
    std::vector<std::string> out;
    // An id beyond the embedded tables gives an empty vector instead of a read past the array.
    if (index >= level_data::kTableCount) return out;
    const level_data::Table& table = level_data::kTables[index];
    out.reserve(table.count);
    // The stored size is passed on, so the text needs no terminating zero and isn't measured
    // again.
    for (std::size_t i = 0; i < table.count; ++i)
        out.emplace_back(table.entries[i].text, table.entries[i].size);
    return out;
}

const std::vector<std::string>& LevelTableEntries(LevelTableId id) {
    switch (id) {
        case LevelTableId::kTable0:
            return LevelTable0::TabDef0();
        case LevelTableId::kTable1:
            return LevelTable1::TabDef0();
        case LevelTableId::kTable2:
            return LevelTable2::TabDef0();
        case LevelTableId::kTable20:
            return LevelTable20::TabDef0();
        case LevelTableId::kTable21:
            return LevelTable21::TabDef0();
        case LevelTableId::kTable31:
            return LevelTable31::TabDef0();
        case LevelTableId::kTable32:
            return LevelTable32::TabDef0();
        case LevelTableId::kCTable0:
            return LevelCTable0::TabDef0();
        case LevelTableId::kCTable1:
            return LevelCTable1::TabDef0();
        case LevelTableId::kRandTable:
            return LevelRandTable::TabDef0();
    }
    // A static, because the function returns a reference that must stay valid after the call.
    static const std::vector<std::string> kNone;
    return kNone;
}

// The local static is built once, even if several threads make the first call together, and
// references to it hold until the program ends.
#define CUBI_DEFINE_LEVEL_TABLE(Name, Id)                                   \
    const std::vector<std::string>& Name::TabDef0() {                       \
        static const std::vector<std::string> kTable = BuildLevelTable(Id); \
        return kTable;                                                      \
    }

CUBI_DEFINE_LEVEL_TABLE(LevelTable0, LevelTableId::kTable0)
CUBI_DEFINE_LEVEL_TABLE(LevelTable1, LevelTableId::kTable1)
CUBI_DEFINE_LEVEL_TABLE(LevelTable2, LevelTableId::kTable2)
CUBI_DEFINE_LEVEL_TABLE(LevelTable20, LevelTableId::kTable20)
CUBI_DEFINE_LEVEL_TABLE(LevelTable21, LevelTableId::kTable21)
CUBI_DEFINE_LEVEL_TABLE(LevelTable31, LevelTableId::kTable31)
CUBI_DEFINE_LEVEL_TABLE(LevelTable32, LevelTableId::kTable32)
CUBI_DEFINE_LEVEL_TABLE(LevelCTable0, LevelTableId::kCTable0)
CUBI_DEFINE_LEVEL_TABLE(LevelCTable1, LevelTableId::kCTable1)
CUBI_DEFINE_LEVEL_TABLE(LevelRandTable, LevelTableId::kRandTable)

#undef CUBI_DEFINE_LEVEL_TABLE

}  // namespace cubi
