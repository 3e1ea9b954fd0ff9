// Re-dealing the remaining tiles among their cells, the glide to the new cells, the automatic reshuffle
// that re-deals until a free pair exists, and the reshuffle and hint requests.
#include <fmt/format.h>

#include <cstdint>
#include <vector>

#include "board/grid_scan.h"
#include "board/make_cube.h"
#include "frontend/game_sounds.h"
#include "frontend/state/play_state.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/time.h"

namespace cubi {
namespace {

constexpr int kRedealSwaps = 300;

// Swaps tile numbers and faces together, drawing exactly as the re-deal does.
void ShuffleTogether(std::vector<int>& numbers, std::vector<int>& faces) {
    const int c = static_cast<int>(numbers.size());
    for (int i = 0; i < kRedealSwaps; ++i) {
        const int a = Random::Range(0, c);
        const int b = Random::Range(0, c);
        if (c == 0) continue;
        std::swap(numbers[static_cast<std::size_t>(a)], numbers[static_cast<std::size_t>(b)]);
        std::swap(faces[static_cast<std::size_t>(a)], faces[static_cast<std::size_t>(b)]);
    }
}

// Whether two of the free positions hold the same face: what a pair search after a fresh free-tile pass
// reports as "at least one pair".
bool HasFreePair(const std::vector<int>& faces, const std::vector<int>& freeSlots) {
    constexpr int kSmall = 1024;  // face codes are below 64; anything else takes the slow path
    thread_local std::array<std::uint32_t, kSmall> seenAt{};
    thread_local std::uint32_t generation = 0;
    if (++generation == 0) {
        seenAt.fill(0);
        generation = 1;
    }
    bool anyLarge = false;
    for (int k : freeSlots) {
        const int f = faces[static_cast<std::size_t>(k)];
        if (f >= 1 && f < kSmall) {
            if (seenAt[static_cast<std::size_t>(f)] == generation) return true;
            seenAt[static_cast<std::size_t>(f)] = generation;
        } else {
            anyLarge = true;
        }
    }
    if (!anyLarge) return false;
    for (std::size_t i = 0; i < freeSlots.size(); ++i) {
        const int fi = faces[static_cast<std::size_t>(freeSlots[i])];
        if (fi >= 1 && fi < kSmall) continue;
        for (std::size_t j = i + 1; j < freeSlots.size(); ++j)
            if (faces[static_cast<std::size_t>(freeSlots[j])] == fi) return true;
    }
    return false;
}

}  // namespace

void MakeCube::NameTileAt(int tileNumber, int x, int y, int z) {
    if (tileNumber < 0 || tileNumber >= kBoardObjects) return;
    const auto n = static_cast<std::size_t>(tileNumber);
    const int cell = BoardCell(x, y, z);
    Object* tile = childCubeObj[n].get();
    if (!tile || namedCell_[n] == cell) return;
    tile->SetName(fmt::format("MJ:{}:{}:{}:{}", tileNumber, x, y, z));
    namedCell_[n] = cell;
}

void MakeCube::RecordGlideStarts() {
    ScanGrid(DefMaxX, DefMaxY, DefMaxZ, GridFrom::Edge, [&](int x, int y, int z) {
        const auto cell = static_cast<std::size_t>(BoardCell(x, y, z));
        const int n = childCubeObjIdx[cell];
        if (n < 1) return;
        const Vector3 home = HomePosition(x, y, z);
        Object* tile = Tile(n);
        const Vector3 p = tile ? tile->position() : home;
        childCubeObjOrgPos[cell] = p;
        childCubeObjDistance[cell] = Vector3::Distance(p, home);
        NameTileAt(n, x, y, z);
    });
}

void MakeCube::RandomStartup() {
    std::vector<int> numbers, faces;
    numbers.reserve(kBoardObjects);
    faces.reserve(kBoardObjects);
    ScanGrid(DefMaxX, DefMaxY, DefMaxZ, GridFrom::Edge, [&](int x, int y, int z) {
        const auto cell = static_cast<std::size_t>(BoardCell(x, y, z));
        if (childCubeObjIdx[cell] < 1) return;
        numbers.push_back(childCubeObjIdx[cell]);
        faces.push_back(childCubeObjType[cell]);
    });
    ShuffleTogether(numbers, faces);
    std::size_t k = 0;
    ScanGrid(DefMaxX, DefMaxY, DefMaxZ, GridFrom::Edge, [&](int x, int y, int z) {
        const auto cell = static_cast<std::size_t>(BoardCell(x, y, z));
        if (childCubeObjIdx[cell] < 1) return;
        childCubeObjIdx[cell] = numbers[k];
        childCubeObjType[cell] = faces[k];
        ++k;
    });
    RecordGlideStarts();
    Log::Info("RandomStartup");
    MoveTime = 1.25f;
    MoveSpeed = 3.5f;
}

int MakeCube::AutoReshuffle() {
    // A re-deal only moves tiles among occupied cells, so which cells are free cannot change between
    // attempts: the free cells are found once, and each attempt only shuffles and looks for two equal
    // faces among them. The grid, the marks, the dark twins and the names are written once, for the
    // attempt that stands; every attempt still draws and logs exactly as a full re-deal would.
    thread_local std::vector<int> cells, numbers, faces, freeSlots;
    cells.clear();
    numbers.clear();
    faces.clear();
    freeSlots.clear();
    bool facesValid = true;
    ScanGrid(DefMaxX, DefMaxY, DefMaxZ, GridFrom::Edge, [&](int x, int y, int z) {
        const int cell = BoardCell(x, y, z);
        const auto c = static_cast<std::size_t>(cell);
        if (childCubeObjIdx[c] < 1) return;
        if (y >= 1 && x >= 1 && CheckOneCanbeSelect(x, y, z) == 0)
            freeSlots.push_back(static_cast<int>(cells.size()));
        if (childCubeObjType[c] < 1) facesValid = false;
        cells.push_back(cell);
        numbers.push_back(childCubeObjIdx[c]);
        faces.push_back(childCubeObjType[c]);
    });

    int attempts = 0;
    if (!facesValid) {
        // An occupied cell without a face would move the free cells around; take every step in full.
        while (attempts < kAutoReshuffleAttempts) {
            ++attempts;
            RandomStartup();
            MaskCanbeSelect();
            if (CheckAllEnPair() > 0) break;
        }
        return attempts;
    }

    while (attempts < kAutoReshuffleAttempts) {
        ++attempts;
        ShuffleTogether(numbers, faces);
        Log::Info("RandomStartup");
        if (HasFreePair(faces, freeSlots)) break;
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto c = static_cast<std::size_t>(cells[k]);
        childCubeObjIdx[c] = numbers[k];
        childCubeObjType[c] = faces[k];
    }
    RecordGlideStarts();
    MoveTime = 1.25f;
    MoveSpeed = 3.5f;
    MaskCanbeSelect();
    CheckAllEnPair();
    return attempts;
}

void MakeCube::MoveRandom() {
    if (MoveTime <= 0.0f) return;
    const float dt = Time::deltaTime;
    MoveTime -= dt;
    ScanGrid(DefMaxX, DefMaxY, DefMaxZ, GridFrom::Edge, [&](int x, int y, int z) {
        const auto cell = static_cast<std::size_t>(BoardCell(x, y, z));
        const int n = childCubeObjIdx[cell];
        if (n < 1) return;
        Object* tile = Tile(n);
        if (!tile) return;
        Object* dark = DarkTwin(n);
        const Vector3 home = HomePosition(x, y, z);
        const Vector3 p = tile->position();
        // The square of 1e-5, as a float.
        if ((p - home).SqrMagnitude() >= 9.9999994e-11f) {
            const float step = childCubeObjDistance[cell] * MoveSpeed * dt * 1.5f;
            tile->SetPosition(Vector3::MoveTowards(p, home, step));
            if (dark) dark->SetPosition(Vector3::MoveTowards(dark->position(), home, step));
            if (MoveTime > 0.0f) return;
            tile->SetPosition(home);
            if (dark) dark->SetPosition(home);
        }
        childCubeObjOrgPos[cell] = home;
        NameTileAt(n, x, y, z);
    });
}

void MakeCube::SetReshuffle() {
    EnsureInitialised();
    if (BusyTime > 0.0f) return;
    if (PlayScript::ReshuffleCount <= 0) return;
    --PlayScript::ReshuffleCount;
    reshuffleRequested_ = true;
    RepTime = 0.5f;
    BusyTime = 1.2f;
    HideMaskCube0();
    HideMaskCube1();
    SeledCount = 0;
    DestroyHintMarkers();
}

void MakeCube::SetHint() {
    EnsureInitialised();
    if (BusyTime > 0.0f || enPairHitX1 < 0) return;
    if (PlayScript::HintCount < 1) return;
    --PlayScript::HintCount;
    PlaySfx(Sfx::Hint);
    const Quaternion rotation = Quaternion::Euler(270.0f, 0.0f, 0.0f);
    Object* mast = MjMastObj.get();
    if (Object* h = childCubeHint0.get()) Destroy(h);
    childCubeHint0 =
        Instantiate("MjCube/MjCubeBox__mask", HomePosition(enPairHitX1, enPairHitY1, enPairHitZ1), rotation);
    if (Object* h = childCubeHint0.get()) h->SetParent(mast, true);
    if (Object* h = childCubeHint1.get()) Destroy(h);
    childCubeHint1 =
        Instantiate("MjCube/MjCubeBox__mask", HomePosition(enPairHitX2, enPairHitY2, enPairHitZ2), rotation);
    if (Object* h = childCubeHint1.get()) h->SetParent(mast, true);
    HideMaskCube0();
    HideMaskCube1();
    ShowHintTime = 10.5f;
    SeledCount = 0;
    BusyTime = 0.35f;
}

}  // namespace cubi
