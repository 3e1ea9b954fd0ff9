// The board's free-tile pass, pair search and automatic reshuffle against the step-by-step reference
// (board_oracle.h) on thousands of random boards and seeds: identical marks, dark twins, counts, stored
// pair, deals, glide starts, names, attempts and random draws.
#include "board_oracle.h"

#include <fmt/format.h>

#include <random>
#include <sstream>

#include "board_test_support.h"

namespace cubi::test {
namespace {

// Builds a random reference board, copies it into a MakeCube, runs the same calls on both and
// reports where they part. Generate draws from a std::mt19937, apart from the Random service the
// deals use, so building a board does not disturb the draws under test. Mirror must run before
// either board is changed, as it copies the starting state once. Both sides share Random's
// sequence, so it is seeded again before each side's turn, and Difference then compares the
// results.
struct Generated {
    oracle::Board ref;
    int tiles = 0;
};

// A random board: extents, occupancy, removed cells, faces from a pool of the given size (1 for
// plenty of pairs, large for none), tile numbers in random order and tiles off their homes.
Generated Generate(std::mt19937& rng) {
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Generated g;
    oracle::Board& o = g.ref;
    // 19 is the largest extent whose x + 1 and z + 1 neighbours still fit the reference's 20
    // cells.
    o.DefMaxX = uniform(3, 19);
    o.DefMaxZ = uniform(3, 19);
    o.DefMaxY = uniform(3, 10);
    const float density = std::uniform_real_distribution<float>(0.05f, 0.95f)(rng);
    const int pool = std::vector<int>{2, 5, 12, 34, 400}[static_cast<std::size_t>(uniform(0, 4))];
    std::vector<std::array<int, 3>> cells;
    // Tiles stay off index 0, which keeps the lookups at x - 1 and z - 1 in range, and off the top
    // layer: a y extent of 3 allows y = 1 alone.
    for (int z = 1; z < o.DefMaxZ; ++z)
        for (int y = 1; y < o.DefMaxY - 1; ++y)
            for (int x = 1; x < o.DefMaxX; ++x) {
                // One draw picks among three outcomes: with density 0.60, below 0.60 is a tile,
                // from there to 0.65 a removed cell with face -1, and the rest a cell that never
                // held a tile, its face left at 0.
                const float r = std::uniform_real_distribution<float>(0, 1)(rng);
                if (r < density) {
                    cells.push_back({x, y, z});
                } else if (r < density + 0.05f) {
                    o.childCubeObjType[x][y][z] = -1;  // emptied by a removal
                    o.childCubeObjIdx[x][y][z] = -1;
                } else {
                    o.childCubeObjIdx[x][y][z] = -1;
                }
            }
    // Cells cut here keep number and face 0, so they read as empty. The cap keeps tile numbers
    // within the reference's 500 slots.
    if (cells.size() > 400) cells.resize(400);
    std::vector<int> numbers(cells.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int>(i) + 1;
    // Shuffled so that a tile's number does not follow its place in the scan; code that mixes up
    // the two would then show a difference.
    std::shuffle(numbers.begin(), numbers.end(), rng);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto [x, y, z] = cells[i];
        const int n = numbers[i];
        o.childCubeObjIdx[x][y][z] = n;
        o.childCubeObjType[x][y][z] = uniform(1, pool);
        // Up to 0.20 off home in x and y, so even a tile dealt back to its own cell can have a
        // distance to glide.
        o.tilePosition[static_cast<std::size_t>(n)] =
            o.Home(x, y, z) + Vector3(uniform(-20, 20) * 0.01f, uniform(-20, 20) * 0.01f, 0.0f);
    }
    g.tiles = static_cast<int>(cells.size());
    return g;
}

// The game's board set up as the reference, with a tile and a dark twin object per tile number.
MakeCube* Mirror(World& world, const oracle::Board& o, int tiles) {
    MakeCube* b = world.Create("Scripts")->Add<MakeCube>();
    MakeCube::DefMaxX = o.DefMaxX;
    MakeCube::DefMaxY = o.DefMaxY;
    MakeCube::DefMaxZ = o.DefMaxZ;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            for (int z = 0; z < 20; ++z) {
                const auto c = static_cast<std::size_t>(BoardCell(x, y, z));
                // Cells that Generate did not visit still hold 0 in the reference, while the board
                // is given -1 for empty, so 0 is mapped to -1 here and again in Difference.
                b->childCubeObjIdx[c] = o.childCubeObjIdx[x][y][z] == 0 ? -1 : o.childCubeObjIdx[x][y][z];
                b->childCubeObjType[c] = o.childCubeObjType[x][y][z];
            }
    for (int n = 1; n <= tiles; ++n) {
        Object* t = world.Create(fmt::format("T{}", n));
        t->SetPosition(o.tilePosition[static_cast<std::size_t>(n)]);
        Object* d = world.Create(fmt::format("D{}", n));
        d->SetActive(false);
        b->childCubeObj[static_cast<std::size_t>(n)] = t;
        b->childCubeObjDark[static_cast<std::size_t>(n)] = d;
    }
    return b;
}

// The first difference between the two boards, or empty.
std::string Difference(const MakeCube& b, const oracle::Board& o, int tiles, bool names) {
    // The text written so far doubles as the stop signal: the scan ends at the first differing
    // cell, while the later checks add to it.
    std::ostringstream out;
    for (int x = 0; x < 20 && out.str().empty(); ++x)
        for (int y = 0; y < 20 && out.str().empty(); ++y)
            for (int z = 0; z < 20 && out.str().empty(); ++z) {
                const auto c = static_cast<std::size_t>(BoardCell(x, y, z));
                const int refIdx = o.childCubeObjIdx[x][y][z] == 0 ? -1 : o.childCubeObjIdx[x][y][z];
                // The distances are compared exactly, without a tolerance, so the board has to
                // arrive at the very same float.
                if (b.childCubeObjIdx[c] != refIdx || b.childCubeObjType[c] != o.childCubeObjType[x][y][z] ||
                    b.childCubeObjEnChk[c] != o.childCubeObjEnChk[x][y][z] ||
                    b.childCubeObjTempB[c] != o.childCubeObjTempB[x][y][z] ||
                    !(b.childCubeObjOrgPos[c] == o.childCubeObjOrgPos[x][y][z]) ||
                    b.childCubeObjDistance[c] != o.childCubeObjDistance[x][y][z])
                    out << "cell " << x << "," << y << "," << z;
            }
    if (b.enPairHitX1 != o.enPairHitX1 || b.enPairHitY1 != o.enPairHitY1 || b.enPairHitZ1 != o.enPairHitZ1 ||
        b.enPairHitX2 != o.enPairHitX2 || b.enPairHitY2 != o.enPairHitY2 || b.enPairHitZ2 != o.enPairHitZ2)
        out << " stored pair";
    for (int n = 1; n <= tiles; ++n) {
        const auto i = static_cast<std::size_t>(n);
        if (b.DarkTwinShown(n) != o.darkShown[i] || b.DarkTwin(n)->activeSelf() != o.darkShown[i])
            out << " dark twin " << n;
        // The reference fills in names in RandomStartup, so they can be compared only after a
        // re-deal.
        if (names && b.Tile(n)->name() != o.tileName[i]) out << " name " << n << " " << b.Tile(n)->name();
    }
    return out.str();
}

TEST(BoardOracle, MatchesTheReferenceOnRandomBoards) {
    ResetGameStatics();
    std::mt19937 rng(20240611);
    World world;
    int stuck = 0, redealt = 0;
    for (int round = 0; round < 3000; ++round) {
        Generated g = Generate(rng);
        oracle::Board& o = g.ref;
        MakeCube* b = Mirror(world, o, g.tiles);

        ASSERT_EQ(b->MaskCanbeSelect(), o.MaskCanbeSelect()) << "round " << round;
        ASSERT_EQ(b->CheckAllEnPair(), o.CheckAllEnPair()) << "round " << round;
        ASSERT_EQ(Difference(*b, o, g.tiles, false), "") << "round " << round << " after pass and search";

        // A second search without a pass pairs nothing new, in both.
        ASSERT_EQ(b->CheckAllEnPair(), o.CheckAllEnPair()) << "round " << round;

        const std::uint64_t seed = 1000u + static_cast<std::uint64_t>(round);
        LogCapture log;
        Random::Seed(seed);
        const int attempts = b->AutoReshuffle();
        // One extra draw after each side's reshuffle: the two values show whether both used up the
        // same number of draws, which equal boards alone would not prove.
        const int nextDraw = Random::Range(0, 1 << 30);
        Random::Seed(seed);
        const int refAttempts = o.AutoReshuffle();
        ASSERT_EQ(attempts, refAttempts) << "round " << round;
        ASSERT_EQ(nextDraw, Random::Range(0, 1 << 30)) << "round " << round << ": draws differ";
        ASSERT_EQ(log.Count("info: RandomStartup"), o.redealLogLines) << "round " << round;
        ASSERT_EQ(Difference(*b, o, g.tiles, g.tiles > 0), "") << "round " << round << " after the reshuffle";
        ASSERT_EQ(b->MoveTime, o.MoveTime);
        ASSERT_EQ(b->MoveSpeed, o.MoveSpeed);
        stuck += attempts == 130;
        redealt += attempts < 130;
        // Removes this round's objects, so the next Mirror does not add to thousands of old ones.
        world.ClearAll();
    }
    // The boards cover both ends: reshuffles that find a pair and boards that stay stuck.
    EXPECT_GT(stuck, 100);
    EXPECT_GT(redealt, 1000);
}

TEST(BoardOracle, SingleRedealMatchesTheReference) {
    ResetGameStatics();
    std::mt19937 rng(77);
    World world;
    for (int round = 0; round < 300; ++round) {
        Generated g = Generate(rng);
        MakeCube* b = Mirror(world, g.ref, g.tiles);
        Random::Seed(static_cast<std::uint64_t>(round));
        // One re-deal with no pass before it, so a difference in a single deal shows directly
        // rather than after up to 130 of them; marks, stored pair and dark twins must stay as they
        // were.
        b->RandomStartup();
        Random::Seed(static_cast<std::uint64_t>(round));
        g.ref.RandomStartup();
        ASSERT_EQ(Difference(*b, g.ref, g.tiles, g.tiles > 0), "") << "round " << round;
        world.ClearAll();
    }
}

}  // namespace
}  // namespace cubi::test
