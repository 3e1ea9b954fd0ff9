// The camera rig's statics in the statics registry.
#include "play/play_statics.h"

#include "play/free_look_cam.h"
#include "play/protect_camera_from_wall_clip.h"

namespace cubi {

void RegisterPlayStatics() {
    FreeLookCam::RegisterStatics();
    ProtectCameraFromWallClip::RegisterStatics();
}

}  // namespace cubi
