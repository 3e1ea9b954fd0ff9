// Starting a level: choosing the layout of a theme and level index (or the layout file), decoding it
// into the grid, and dealing the faces.
#include <limits>
#include <string_view>
#include <vector>

#include "board/make_cube.h"
#include "levels/layout_decoder.h"
#include "levels/level_tables.h"
#include "platform/core/world.h"
#include "platform/services/device.h"
#include "platform/services/log.h"
#include "platform/services/random.h"

namespace cubi {
namespace {

const char* const kLayoutFile = "mjdef.txt";

// Characters that may surround a layout line in the file (quotes and commas of a pasted table entry);
// none of them belongs to a layout.
bool IsLineTrim(char c) {
    return c == '"' || c == ' ' || c == ',' || c == '+' || c == '\r' || c == '\t';
}

std::string_view TrimLine(std::string_view s) {
    while (!s.empty() && IsLineTrim(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsLineTrim(s.back())) s.remove_suffix(1);
    return s;
}

int ClampIndex(long long index) {
    if (index < 0 || index > std::numeric_limits<int>::max()) return -1;
    return static_cast<int>(index);
}

// The layout text of a theme and level index; null when the theme selects none.
const std::string* SelectLayout(bool newVer, int mode, int level) {
    if (mode == kStartModeFile) return &MakeCube::FileTabDef0;
    // The random set and the challenge ladder have tables of their own, in either family.
    if (mode == kStartModeRandomSet) return &LayoutOrEmpty(LevelRandTable::TabDef0(), level);
    if (mode == kStartModeChallenge) {
        if (level < kChallengeTableSplit) return &LayoutOrEmpty(LevelCTable0::TabDef0(), level);
        return &LayoutOrEmpty(LevelCTable1::TabDef0(), level - kChallengeTableSplit);
    }
    if (newVer) {
        if (mode == 10) return &LayoutOrEmpty(LevelTable0::TabDef0(), level);
        if (mode == 11) return &LayoutOrEmpty(LevelTable31::TabDef0(), level);
        return &LayoutOrEmpty(LevelTable32::TabDef0(), level);
    }
    if (mode == 0) {
        // Wide sums: scripts may set the level counts to anything, and an index past every table
        // reads as an empty layout rather than overflowing.
        const long long m0 = LevelScript::MaxEveryLevel[0];
        const long long m1 = LevelScript::MaxEveryLevel[1];
        if (level < m0) return &LayoutOrEmpty(LevelTable0::TabDef0(), level);
        if (level < m0 + m1) return &LayoutOrEmpty(LevelTable1::TabDef0(), ClampIndex(level - m0));
        return &LayoutOrEmpty(LevelTable2::TabDef0(), ClampIndex(level - m0 - m1));
    }
    if (mode == 1) return &LayoutOrEmpty(LevelTable20::TabDef0(), level);
    if (mode == 2) return &LayoutOrEmpty(LevelTable21::TabDef0(), level);
    return nullptr;
}

}  // namespace

void MakeCube::StartLevel(int mode, int level) {
    EnsureInitialised();
    FinalFlag = false;
    if (!CopyLevelBuffer0(mode, level)) return;
    ClearBoard();
    SetLevel0(CardDefAmount);
    InitPathVal();
    RunStep = 1000;
}

std::string LayoutFromFileLines(const std::vector<std::string>& lines) {
    std::string layout;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        std::string_view text = TrimLine(line);
        if (text.empty()) continue;
        Log::Info("text1  " + std::to_string(text.size()));
        layout.append(text);
        if (text.front() == 'z') break;
    }
    return layout;
}

void MakeCube::ClearBoard() {
    // A level started over one on the board replaces it: its tiles, twins, markers and flights go.
    for (ObjectRef& ref : childCubeObj)
        if (Object* o = ref.get()) Destroy(o);
    for (ObjectRef& ref : childCubeObjDark)
        if (Object* o = ref.get()) Destroy(o);
    for (ObjectRef* ref : {&childCubeMask0, &childCubeMask1, &childCubeHint0, &childCubeHint1, &SeledExp})
        if (Object* o = ref->get()) Destroy(o);
    childCubeObj.fill(ObjectRef());
    childCubeObjDark.fill(ObjectRef());
    PathScripts.fill(ObjectRef());
    PathRunFlag.fill(false);
    childCubeObjIdx.fill(-1);
    childCubeObjType.fill(0);
    childCubeObjEnChk.fill(0);
    childCubeObjTempB.fill(0);
    childPreRemovedCubeIdx.fill(0);
    ShakeCubeExist.fill(false);
    namedCell_.fill(-1);
    darkShown_.fill(false);
    ShowHintTime = 0.0f;
    StartFlag = false;
    history.Clear();
    pendingRestore_.clear();
    reshuffleRequested_ = false;
}

void MakeCube::StartFile() {
    EnsureInitialised();
    FinalFlag = false;
    FileTabDef0.clear();
    std::vector<std::string> lines;
    std::string why;
    if (!ReadTextLines(kLayoutFile, lines, &why)) {
        Log::Error(std::string("StartFile: cannot read ") + kLayoutFile + ": " + why + "; no level started");
        return;
    }
    FileTabDef0 = LayoutFromFileLines(lines);
    StartLevel(kStartModeFile, 0);
}

bool MakeCube::CopyLevelBuffer0(int mode, int level) {
    const std::string* layout = SelectLayout(SelNewVer, mode, level);
    Log::Info(std::string("CopyLevelBuffer0 ") + (SelNewVer ? "True" : "False") + " " +
              std::to_string(level));
    if (!layout) {
        Log::Error("CopyLevelBuffer0: theme " + std::to_string(mode) + " has no layouts in the " +
                   (SelNewVer ? "new" : "classic") + " family; no level started");
        return false;
    }

    const DecodedLayout decoded = DecodeLayout(*layout);
    Log::Info("rmaxz = " + std::to_string(decoded.layers));
    Log::Info(" Max " + std::to_string(decoded.defMaxX) + " " + std::to_string(decoded.defMaxY) + " " +
              std::to_string(decoded.defMaxZ) + " " + std::to_string(decoded.tiles));
    // A layout the board cannot hold or deal would index past the arrays or leave tiles faceless; it is
    // refused before anything of the current board changes.
    const std::string problem = CheckPlayable(decoded);
    if (!problem.empty()) {
        const std::string source = mode == kStartModeFile ? std::string("layout of ") + kLayoutFile
                                                          : "layout of theme " + std::to_string(mode) +
                                                                " level " + std::to_string(level);
        Log::Error("CopyLevelBuffer0: " + source + " cannot be played: " + problem + "; no level started");
        return false;
    }

    CardDefAmount = CardAmount = decoded.tiles;
    DefMaxX = decoded.defMaxX;
    DefMaxY = decoded.defMaxY;
    DefMaxZ = decoded.defMaxZ;
    for (int x = 0; x < kBoardGrid; ++x)
        for (int y = 0; y < kBoardGrid; ++y)
            for (int z = 0; z < kBoardGrid; ++z)
                childCubeObjLoc[static_cast<std::size_t>(BoardCell(x, y, z))] = decoded.At(x, y, z);
    return true;
}

void MakeCube::SetLevel0(int tiles) {
    std::array<int, kFaceCount> faces{};
    for (int i = 0; i < kFaceCount; ++i)
        faces[static_cast<std::size_t>(i)] = TabDefInit[static_cast<std::size_t>(i)];
    for (int i = 0; i < 200; ++i) {
        const int a = Random::Range(0, kFaceCount);
        const int b = Random::Range(0, kFaceCount);
        std::swap(faces[static_cast<std::size_t>(a)], faces[static_cast<std::size_t>(b)]);
    }
    auto put = [this](int index, int face) {
        if (index >= 0 && index < kBoardObjects) TabDefBuf[static_cast<std::size_t>(index)] = face;
    };
    const int n = tiles;
    if (n <= 136) {
        const int q = n / 4;
        for (int g = 0; g < q; ++g)
            for (int k = 0; k < 4; ++k) put(4 * g + k, faces[static_cast<std::size_t>(g)]);
        if (n % 4 != 0 && q < kFaceCount) {
            put(4 * q, faces[static_cast<std::size_t>(q)]);
            put(4 * q + 1, faces[static_cast<std::size_t>(q)]);
        }
    } else if (n <= 204) {
        Log::Info("Amount204 " + std::to_string(n));
        for (int g = 0; g < kFaceCount; ++g)
            for (int k = 0; k < 4; ++k) put(4 * g + k, faces[static_cast<std::size_t>(g)]);
        for (int g = 0; g <= (n - 135) / 2 - 1; ++g) {
            put(136 + 2 * g, faces[static_cast<std::size_t>(g)]);
            put(137 + 2 * g, faces[static_cast<std::size_t>(g)]);
        }
    } else if (n <= 272) {
        Log::Info("Amount272 " + std::to_string(n));
        for (int g = 0; g < kFaceCount; ++g)
            for (int k = 0; k < 6; ++k) put(6 * g + k, faces[static_cast<std::size_t>(g)]);
        for (int g = 0; g <= (n - 203) / 2 - 1; ++g) {
            put(204 + 2 * g, faces[static_cast<std::size_t>(g)]);
            put(205 + 2 * g, faces[static_cast<std::size_t>(g)]);
        }
    } else {
        return;  // more tiles than the faces can serve: nothing dealt
    }
    for (int i = 0; i < 500; ++i) {
        const int a = Random::Range(0, n);
        const int b = Random::Range(0, n);
        if (a >= 0 && b >= 0 && a < kBoardObjects && b < kBoardObjects)
            std::swap(TabDefBuf[static_cast<std::size_t>(a)], TabDefBuf[static_cast<std::size_t>(b)]);
    }
}

}  // namespace cubi
