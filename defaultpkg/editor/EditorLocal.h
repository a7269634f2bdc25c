#pragma once
// The editor's local header: what the files of editor/ (created wrestlers' slots and
// items, looks, the editor, colour picker, keyboard, attributes and styles) share
// among themselves and nowhere else. The game class's members stay in AppZEBKROX.h,
// its statics in statics/.

#include "defaultpkg/GameLocal.h"
