// The main menu: play buttons per theme, the tile-style choice, the help picture, the privacy button,
// and the back key that quits.
#include "frontend/menu_script.h"

#include "frontend/primary_pointer.h"
#include "frontend/records.h"
#include "frontend/start_script.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/services/time.h"
#include "platform/ui/widgets.h"

namespace cubi {
namespace {

// The image that shows a picture: the object's own, or where the scene backs the picture with a plain
// shade, the first child's that has a sprite.
Image* PictureOf(Object* o) {
    if (!o) return nullptr;
    Image* own = o->Get<Image>();
    if (own && !own->sprite.empty()) return own;
    for (const ObjectRef& c : o->children())
        if (Object* child = c.get())
            if (Image* img = child->Get<Image>(); img && !img->sprite.empty()) return img;
    return own;
}

}  // namespace

MenuScript::MenuScript() {
    OnMessageInt("OnButtonPlay", [this](int theme) { OnButtonPlay(theme); });
    OnMessageInt("OnButtonStyle", [this](int style) { OnButtonStyle(style); });
    OnMessage("OnButtonHelp", [this] { OnButtonHelp(); });
    OnMessage("OnButtonPrivacy", [this] { OnButtonPrivacy(); });
    OnMessage("OnButtonChallenge", [this] { OnButtonChallenge(); });
    OnMessage("OnButtonRandom", [this] { OnButtonRandom(); });
    OnMessageInt("OnButtonPages", [this](int theme) { OnButtonPages(theme); });
}

void MenuScript::Start() {
    StartScript::BannerViewReloadFlag = true;
    LangZhFlag = StartScript::LangZhFlag;
    MainPage = kMainPage;
    SelLevel[0] = SelLevel[1] = SelLevel[2] = 0;
    SelPage = 0;
    SelThemes = 0;
    ReadSetting();
    MenuInit();
    SetStyleButtonStatus();
    RunStep = 0;
}

void MenuScript::ReadSetting() {
    SelStyle = ReadSelStyle();
}

void MenuScript::WriteSetting() {
    if (SetChangeFlag) WriteSelStyle(SelStyle);
}

void MenuScript::MenuInit() {
    if (LangZhFlag)
        if (Image* img = PictureOf(Find("MenuObjects/Title"))) img->sprite = "Menu/title_zh";
    PrivacyObj = Find("MenuObjects/PbPrivacy");
    MenuObjectFruit = Find("MenuObjects/pb_fruit");
    MenuObjectMahjong = Find("MenuObjects/pb_mahjong");
    HelpObjects = Find("MenuObjects/HelpImage");
    if (Object* help = HelpObjects.get()) {
        if (LangZhFlag)
            if (Image* img = PictureOf(help)) img->sprite = "Menu/help_zh";
        help->SetActive(false);
    }
}

void MenuScript::SetStyleButtonStatus() {
    const bool fruit = SelStyle != 0;
    if (Object* o = MenuObjectMahjong.get()) o->SetActive(!fruit);
    if (Object* o = MenuObjectFruit.get()) o->SetActive(fruit);
}

void MenuScript::Update() {
    if (CheckRayTime > 0) CheckRayTime -= Time::deltaTime;
    if (BusyTime > 0) BusyTime -= Time::deltaTime;
    if (RunStep == 0) {
        MainPage = kMainPage;
        RunStep = 1;
    }
    // Written every frame so the button follows the consent flow as soon as it changes the flag.
    if (Object* o = PrivacyObj.get()) o->SetActive(StartScript::PrivacyButtonFlag);
}

void MenuScript::OnGUI() {
    // Keys close the help picture as a press does, Escape included: back leaves the picture, never the
    // game, while it shows. Not within the hold-off after it opened, so the key that opened it stays out.
    if (MainPage == kHelpPage &&
        (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Escape))) {
        if (BusyTime <= 0 && CheckRayTime <= 0) CloseHelp();
        return;
    }
    if (Input::GetKeyDown(Key::Escape)) {
        // Back closes the sound settings first, as it would any dialog, before it leaves the game.
        if (Object* settings = Find("MenuCanvas/MenuObjects/SoundSettings")) {
            settings->SetActive(false);
            return;
        }
        if (Object* stats = Find("MenuCanvas/MenuObjects/StatsPanel")) {
            stats->SetActive(false);
            return;
        }
        World::Current().Quit();
        return;
    }
    Checkray();
}

void MenuScript::Checkray() {
    if (CheckRayTime > 0 || MainPage != kHelpPage) return;
    Vector2 at;
    if (!PrimaryPointerWentDown(at)) return;
    CloseHelp();
}

void MenuScript::CloseHelp() {
    // Any press closes the help picture, and holds the buttons off so the same press cannot act twice.
    if (Object* help = HelpObjects.get()) help->SetActive(false);
    MainPage = kMainPage;
    CheckRayTime = 0.5f;
    BusyTime = 0.5f;
}

void MenuScript::OnButtonHelp() {
    if (BusyTime > 0 || MainPage != kMainPage) return;
    BusyTime = 0.5f;
    MainPage = kHelpPage;
    if (Object* help = HelpObjects.get()) help->SetActive(true);
}

void MenuScript::OnButtonStyle(int style) {
    if (BusyTime > 0 || MainPage != kMainPage) return;
    BusyTime = 0.1f;
    SetChangeFlag = true;
    SelStyle = style;
    SetStyleButtonStatus();
}

void MenuScript::OnButtonPlay(int theme) {
    if (BusyTime > 0 || MainPage != kMainPage) return;
    BusyTime = 0.75f;
    SelNewVer = theme > 9;
    GotoLevel(theme);
}

void MenuScript::GotoLevel(int theme) {
    WriteSetting();
    SelPage = 0;
    SelThemes = theme;
    LoadScene("LevelSingle");
}

void MenuScript::OnButtonPrivacy() {
    // The busy countdown does not hold this one off: only the help picture does.
    if (MainPage != kMainPage) return;
    Log::Info("ShowPrivacyOptionsForm");
    StartScript::CallShowPrivacyFlag = true;
}

// The challenge ladder and the random set are played as classic theme 0; the themed pages show a
// classic theme.
void MenuScript::GotoScreen(const char* scene, int theme) {
    if (BusyTime > 0 || MainPage != kMainPage) return;
    BusyTime = 0.75f;
    WriteSetting();
    SelNewVer = false;
    SelPage = 0;
    SelThemes = theme;
    LoadScene(scene);
}

void MenuScript::OnButtonChallenge() {
    GotoScreen("LevelChallenge", 0);
}

void MenuScript::OnButtonRandom() {
    GotoScreen("LevelRandom", 0);
}

void MenuScript::OnButtonPages(int theme) {
    if (theme < 0 || theme > 2) return;
    GotoScreen("LevelThemed", theme);
}

}  // namespace cubi
