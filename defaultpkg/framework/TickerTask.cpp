/*
 * Gives two timer tasks their run bodies: TickerTask repaints the shared canvas on each run, and
 * RepaintTicker asks for a forced repaint only while the application is suspended.
 */
#include "defaultpkg/framework/TickerTask.h"

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/framework/AppCanvas.h"

namespace defaultpkg {

bool TickerTask::__initialized = false;
bool RepaintTicker::__initialized = false;

void TickerTask::run() {
    AppZEBKROX::appCanvas->_repaintGraphics();
}

void RepaintTicker::run() {
    if (AppZEBKROX::isApplicationSuspended())
        AppZEBKROX::appCanvas->_forceRepaintAfterOrientationSwitchIfNecessary(true);
}

} // namespace defaultpkg
