#pragma once
// The framework's local header: what the files of framework/ (main loop, view handler,
// view painting, commands, input, threads, database, developer test mode) share among
// themselves and nowhere else. The game class's members stay in AppZEBKROX.h, its
// statics in statics/.

#include "defaultpkg/GameLocal.h"

namespace defaultpkg {

// No soft key and no menu command offered until the view's commands are set again.
inline void emptyCommandSlots() {
    for (std::int32_t slot = 0; slot < CommandSlot::COUNT; ++slot)
        AppZEBKROX::_currentCommands[slot] = Command::EMPTY;
}

} // namespace defaultpkg
