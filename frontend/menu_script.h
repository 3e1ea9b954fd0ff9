// The main menu's controller, with the class-level selection state every scene shares: what to select
// from and play, in which tile style, and the pages of the selection screens. Scenes never pass
// arguments, so the statics outlive every scene load; the instance lives only while "Menu" is shown.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cubi {

class MenuScript : public Behaviour {
  public:
    static constexpr int kSelLevelCount = 20;  // indexed by theme number

    static int SelThemes;   // theme to select from and to play
    static bool SelNewVer;  // true for the new themes 10-12
    static int SelLevel[kSelLevelCount];
    static int SelPage;
    static int SelPageMax;
    static int SelStyle;         // 0 mahjong, 1 fruit
    static bool SetChangeFlag;   // a style button was pressed since the program started
    static int RunStep;          // first-frame marker of the menu
    static int DefMaxLevelB;     // number of challenge levels
    static int SelPageB;         // challenge grid page
    static int SelLevelB;        // challenge level last tapped
    static int RunMaxSubLevelB;  // copy of the "RunMaxLevelB" pref
    static int SelPageC;         // random-level screen page
    static int SelLevelC;
    static int SelPageMaxC;

    static constexpr int kMainPage = 0;
    static constexpr int kHelpPage = 40;

    MenuScript();
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Button handlers
    void OnButtonPlay(int theme);
    void OnButtonStyle(int style);
    void OnButtonHelp();
    void OnButtonPrivacy();
    void OnButtonChallenge();
    void OnButtonRandom();
    void OnButtonPages(int theme);  // the themed page screen of a classic theme

    bool LangZhFlag = false;
    int MainPage = kMainPage;
    float BusyTime = 0.0f;
    float CheckRayTime = 0.0f;
    ObjectRef HelpObjects;
    ObjectRef MenuObjectMahjong;
    ObjectRef MenuObjectFruit;
    ObjectRef PrivacyObj;

  private:
    void ReadSetting();
    void WriteSetting();
    void MenuInit();
    void SetStyleButtonStatus();
    void GotoLevel(int theme);
    void GotoScreen(const char* scene, int theme);
    void Checkray();
    void CloseHelp();
};

}  // namespace cubi
