// The level preview's build and tear-down.
#include "selection/quick_show_proc.h"

#include <string>

#include "frontend/menu_script.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"

namespace cubi {

QuickShowProc::QuickShowProc() : layout(std::make_unique<PreviewLayout>()) {
    childCubeObj.resize(kMaxCubes);
    OnMessageInt("CreateLevel", [this](int level) { CreateLevel(level); });
    OnMessageInt("RemoveCube", [this](int i) { RemoveCube(i); });
}

void QuickShowProc::Start() {
    const std::string& own = gameObject().name();
    Sid = own.size() > 1 ? own[1] - '0' : 0;
    MjMastObj = Find("MjMastObj" + std::to_string(Sid));
    SelThemes = MenuScript::SelThemes;
    SelNewVer = MenuScript::SelNewVer;
    if (Object* t = target.get()) gameObject().SetPosition(t->position() + Vector3{0, 7.5f, -10});
}

void QuickShowProc::CreateLevel(int level) {
    if (level < 0) return;
    SelThemes = MenuScript::SelThemes;
    CopyLevelBuffer0(SelThemes, level);
    CreateCube(0);
}

void QuickShowProc::CopyLevelBuffer0(int theme, int level) {
    DecodePreviewLayout(PreviewLayoutText(theme, SelNewVer, level), *layout);
}

float QuickShowProc::CaleLocPointX(int x, int /*z*/, bool /*flag*/) const {
    return PreviewOffsetX({MasterStepX, MasterStepY, MasterStepZ}, x, layout->DefMaxX);
}

float QuickShowProc::CaleLocPointY(int y) const {
    return PreviewOffsetY({MasterStepX, MasterStepY, MasterStepZ}, y);
}

float QuickShowProc::CaleLocPointZ(int z) const {
    return PreviewOffsetZ({MasterStepX, MasterStepY, MasterStepZ}, z, layout->DefMaxZ);
}

void QuickShowProc::CreateCube(int /*ignored*/) {
    const Prefab* box = Resources::Load("Level/Cube_Box");
    if (!box) return;
    Object* parent = MjMastObj.get();
    const Vector3 centre = target.get() ? target.get()->position() : Vector3{0, 0, 0};
    const Quaternion lying = Quaternion::Euler({270, 0, 0});
    const PreviewLayout& g = *layout;
    int made = 0;
    for (int z = 0; z < g.DefMaxZ; ++z)
        for (int y = 0; y < g.DefMaxY; ++y)
            for (int x = 0; x < g.DefMaxX; ++x) {
                const int cell = g.cells[x][y][z];
                if (cell != '#' && cell != '@') continue;
                if (made >= g.CardDefAmount || made >= kMaxCubes) return;
                const Vector3 at =
                    centre + Vector3{CaleLocPointX(x, z, false), CaleLocPointY(y), CaleLocPointZ(z)};
                Object* cube = Instantiate(box, at, lying);
                if (parent) cube->SetParent(parent, true);
                childCubeObj[made++] = cube->ref();
            }
}

void QuickShowProc::RemoveCube(int /*ignored*/) {
    for (int i = 0; i < CardDefAmount() && i < kMaxCubes; ++i)
        if (Object* o = childCubeObj[i].get()) Destroy(o);
}

}  // namespace cubi
