/*
 * Builds the view lazily on the first view() call and hands it to the application as its content
 * view. loaded_ is set before the attempt, so a failed drawable is tried once; view() then keeps
 * returning null, with the reason held in loadError_.
 */
#include "shell/kroxViewController.h"

#include "javax/microedition/lcdui/Display.h"
#include "javax/microedition/midlet/MIDlet.h"
#include "shell/Application.h"
#include "shell/kroxView.h"

using com::velmora::memory::Reference;

namespace shell {

kroxViewController::~kroxViewController() = default;

kroxView* kroxViewController::view() {
    if (!loaded_)
        loadView();
    return view_.get();
}

void kroxViewController::loadView() {
    loaded_ = true;
    auto view = std::make_unique<kroxView>();
    // On failure the new view is destroyed when this returns, and the application gets no content
    // view.
    if (!view->initWithFrame(application_, &loadError_))
        return;
    view_ = std::move(view);
    application_.setContentView(view_.get());
}

void kroxViewController::willAnimateSecondHalfOfRotationFromInterfaceOrientation(int orientation) {
    Reference<javax::microedition::lcdui::Displayable> current =
        javax::microedition::lcdui::Display::getDisplay(nullptr)->getCurrent();
    if (!current)
        return;
    // Orientations 1 and 2 give 320 x 480, 3 and 4 give 480 x 320; any other value leaves the
    // screen's size alone.
    if (orientation == 1 || orientation == 2)
        current->resizeImpl(320, 480);
    else if (orientation == 3 || orientation == 4)
        current->resizeImpl(480, 320);
}

} // namespace shell
