// The menu side of the game: the painters of the main menu, options, pause, help,
// about, match-setting, summary, confirmation and menu loading views; the hooks the
// view handler runs on them; and the texts their text boxes show.
//
// Sections:
//   [SECTION] Menu hooks

#include "defaultpkg/AppZEBKROX.h"

namespace defaultpkg {

// ---------------------------------------------------------------------------
// [SECTION] Menu hooks
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_prepareLanguageMenu() {
    setSelectedListItemIndex(getSelectedLanguageIndex());
}

} // namespace defaultpkg
