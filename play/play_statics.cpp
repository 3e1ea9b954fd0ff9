// The camera rig's statics and the keyboard focus's cell in the statics registry.
#include "play/play_statics.h"

#include "play/free_look_cam.h"
#include "play/protect_camera_from_wall_clip.h"
#include "play/tile_focus.h"

namespace cubi {

void RegisterPlayStatics() {
    FreeLookCam::RegisterStatics();
    ProtectCameraFromWallClip::RegisterStatics();
    play::TileFocus::RegisterStatics();
}

}  // namespace cubi
