// The menu's showcase: the decoder's extents, one decorative tile per tile cell with random faces, and
// the swing of the viewpoint between its two 10-second phases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/content.h"
#include "frontend/menu_ani_proc.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/services/random.h"

namespace cubi {
namespace {

constexpr float kDt = 1.0f / 60;

class Showcase : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Resources::Exists("MjBox/Mjbox_w1")) RegisterMenuScene();
        world.ClearAll();
        Random::Seed(7);
        target = world.Create("ShowTarget");
        target->SetPosition({0, 100, 0});
    }
    void TearDown() override { world.ClearAll(); }
    MenuAniProc* Make() {
        Object* view = world.Create("ShowCamera");
        return view->Add<MenuAniProc>(target);
    }
    std::vector<std::string> Faces() const {
        std::vector<std::string> out;
        world.ForEach([&](Object& o) {
            if (o.name().rfind("Mjbox_", 0) == 0) out.push_back(o.name());
        });
        return out;
    }
    // The viewpoint's angle about the z axis through the target, in degrees.
    float Angle(const MenuAniProc& p) const {
        const Vector3 d = p.gameObject().position() - target->position();
        return std::atan2(d.x, -d.y) * 180.0f / 3.14159265f;
    }

    World& world = World::Current();
    Object* target = nullptr;
};

TEST_F(Showcase, SecondEntryOfTheFirstTableGivesItsKnownShape) {
    MenuAniProc* p = Make();
    world.RunFrame(kDt);
    EXPECT_EQ(p->DefMaxX, 10);
    EXPECT_EQ(p->DefMaxY, 10);
    EXPECT_EQ(p->DefMaxZ, 5);
    EXPECT_EQ(p->CardDefAmount, 84);
    EXPECT_EQ(Faces().size(), 84u);
}

TEST_F(Showcase, TextWithoutEndMarkInReachPlacesNothing) {
    MenuAniProc* p = Make();
    std::string text;
    while (text.size() < 999) text += "###-";
    text += "/z";  // the end mark lies past the first 1000 characters
    p->CopyLevelText(text);
    EXPECT_EQ(p->DefMaxZ, 0);
    p->CreateCube();
    EXPECT_EQ(p->createdCount(), 0);
}

TEST_F(Showcase, AtSignCellsSitHalfAStepLeft) {
    MenuAniProc* p = Make();  // no frame run, so its own shape is not built
    p->CopyLevelText("#-@-/z");
    ASSERT_EQ(p->DefMaxX, 2);
    p->CreateCube();
    std::vector<float> xs;
    world.ForEach([&](Object& o) {
        if (o.name().rfind("Mjbox_", 0) == 0) xs.push_back(o.position().x);
    });
    ASSERT_EQ(xs.size(), 2u);
    // Even width: h = 1, so column 1 sits at 0.27 * (1 + 1 - 1 - 1) = 0; the '@' half a step left.
    EXPECT_NEAR(std::fabs(xs[0] - xs[1]), 0.5f * 0.27f, 1e-5f);
}

TEST_F(Showcase, TwoShowcasesShareTheShapeButNotTheFaces) {
    Make();
    world.RunFrame(kDt);
    const auto first = Faces();
    world.ClearAll();
    target = world.Create("ShowTarget");
    target->SetPosition({0, 100, 0});
    Make();
    world.RunFrame(kDt);
    const auto second = Faces();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

TEST_F(Showcase, ViewpointSwingsSeventyDegreesEachWayInTenSeconds) {
    MenuAniProc* p = Make();
    world.RunFrame(kDt);  // Start: turned 45 degrees to one side, forward swing begins
    const float start = Angle(*p);
    float lowest = start, highest = start;
    for (int i = 0; i < 60 * 20; ++i) {
        world.RunFrame(kDt);
        lowest = std::min(lowest, Angle(*p));
        highest = std::max(highest, Angle(*p));
    }
    EXPECT_NEAR(std::fabs(start), 45.0f, 0.5f);
    EXPECT_NEAR(highest - lowest, 70.0f, 0.5f);
    // After a full forward and backward swing it is back near where it started.
    EXPECT_NEAR(Angle(*p), start, 0.5f);
    // It keeps looking at the showcase's centre.
    const Vector3 toTarget = (target->position() - p->gameObject().position()).Normalized();
    EXPECT_NEAR(Vector3::Dot(p->gameObject().forward(), toTarget), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace cubi
