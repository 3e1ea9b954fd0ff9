// The built-in layout tables. Each class's TabDef0 is filled from the data embedded at build time on
// its first use; entries past the last layout hold "z", an empty layout.
#pragma once

#include <string>
#include <vector>

namespace cubi {

#define CUBI_DECLARE_LEVEL_TABLE(Name)                    \
    class Name {                                          \
      public:                                             \
        static const std::vector<std::string>& TabDef0(); \
    };

CUBI_DECLARE_LEVEL_TABLE(LevelTable0)
CUBI_DECLARE_LEVEL_TABLE(LevelTable1)
CUBI_DECLARE_LEVEL_TABLE(LevelTable2)
CUBI_DECLARE_LEVEL_TABLE(LevelTable20)
CUBI_DECLARE_LEVEL_TABLE(LevelTable21)
CUBI_DECLARE_LEVEL_TABLE(LevelTable31)
CUBI_DECLARE_LEVEL_TABLE(LevelTable32)
CUBI_DECLARE_LEVEL_TABLE(LevelCTable0)
CUBI_DECLARE_LEVEL_TABLE(LevelCTable1)
CUBI_DECLARE_LEVEL_TABLE(LevelRandTable)

#undef CUBI_DECLARE_LEVEL_TABLE

struct LevelScript {
    static constexpr int kRecordSlots = 250;
    // How the 70 levels of classic theme 0 split over LevelTable0, LevelTable1 and LevelTable2.
    static int MaxEveryLevel[3];
    // State of the themed selection screen, which shares this class.
    static int MaxLevel[3];  // levels per classic theme
    static int RunStep;
    static float RecordTime[kRecordSlots];
    static int RecordCount[kRecordSlots];
    static void ResetStatics();
};

// The entry at index, or a shared "z" when index is outside the table, so callers never read past it.
const std::string& LayoutOrEmpty(const std::vector<std::string>& table, int index);

enum class LevelTableId {
    kTable0,
    kTable1,
    kTable2,
    kTable20,
    kTable21,
    kTable31,
    kTable32,
    kCTable0,
    kCTable1,
    kRandTable,
};
inline constexpr int kLevelTableCount = 10;

// Class name of the table ("LevelTable0", ...).
const char* LevelTableName(LevelTableId id);

// The table's TabDef0.
const std::vector<std::string>& LevelTableEntries(LevelTableId id);

// A fresh copy of the table from the embedded data; what TabDef0 does once. Exposed for measuring.
std::vector<std::string> BuildLevelTable(LevelTableId id);

}  // namespace cubi
