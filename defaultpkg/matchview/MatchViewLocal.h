#pragma once
// The match view's local header: what the files of matchview/ (effects painting, the
// HUD, joystick and compass, action ring, intro screens and tutorial overlays) share
// among themselves and nowhere else. The game class's members stay in AppZEBKROX.h,
// its statics in statics/.

#include "defaultpkg/GameLocal.h"
