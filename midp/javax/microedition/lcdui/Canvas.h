#pragma once
// The low-level screen: 480 x 320, landscape, always covering the whole screen. The
// device has no keys, so no key event is ever turned into keyPressed or keyReleased;
// touches reach the pointer operations with an id (Displayable). Every hook does
// nothing here; subclasses override them.
//
// Canvas has a class id of its own, so that the shell can tell a canvas among the
// displayables before it calls canvas-only operations; subclasses with ids of their
// own fall back to Canvas's answers rather than Object's.

#include "javax/microedition/lcdui/Displayable.h"

namespace javax::microedition::lcdui {

class Canvas : public Displayable {
public:
    static constexpr ClassId CLASS_ID = 4;

    Canvas();
    ~Canvas() override = default;

    using Displayable::pointerDragged;
    using Displayable::pointerPressed;
    using Displayable::pointerReleased;

    // Stores the size, like resizeImpl.
    void sizeChanged(int w, int h) override;
    void keyDownEvent(int keyCode) override;
    void keyUpEvent(int keyCode) override;
    void pointerPressed(int x, int y) override;
    void pointerReleased(int x, int y) override;
    void pointerDragged(int x, int y) override;

    // 0 for every key code and every game action: there are no keys.
    virtual int getGameAction(int keyCode);
    virtual int getKeyCode(int gameAction);
    virtual bool hasPointerEvents();       // false
    virtual bool hasPointerMotionEvents(); // false
    virtual bool hasRepeatEvents();        // false
    virtual bool isDoubleBuffered();       // true
    // The canvas always covers the screen.
    virtual void setFullScreenMode(bool mode);
    virtual void hideNotify();
    virtual void showNotify();
    virtual void keyPressed(int keyCode);
    virtual void keyReleased(int keyCode);
    virtual void keyRepeated(int keyCode);

    bool instanceOf(ClassId id) override;
    void* queryInterface(ClassId id) override;

    // Calls showNotify; the shell's resume path uses it.
    void invokeShowNotify() { showNotify(); }
};

} // namespace javax::microedition::lcdui
