// The menu's class-level selection state: what to select from and play, in which tile style, and the
// pages of the selection screens. Scenes never pass arguments, so these outlive every scene load.
#pragma once

namespace cubi {

class MenuScript {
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
};

}  // namespace cubi
