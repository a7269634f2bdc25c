#pragma once
// The career's local header: what the files of career/ (progression, events,
// results, fame, rewards and the career screens) share among themselves and nowhere
// else. The game class's members stay in AppZEBKROX.h, its statics in statics/.

#include "defaultpkg/GameLocal.h"
