#pragma once
// The base of every screen: its size and the event hooks the shell calls (touches
// as pointer events with ids, key events, resizes). Every hook does nothing here;
// the game's canvas overrides what it uses. The pointer operations with an id do not
// forward to the ones without. Commands are not kept: the game draws its own.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"
#include "javax/microedition/lcdui/Command.h"
#include "javax/microedition/lcdui/CommandListener.h"

namespace javax::microedition::lcdui {

class Displayable : public virtual java::lang::Object {
public:
    // width and height stay 0 until a subclass sets them.
    Displayable() = default;

    virtual void addCommand(com::velmora::memory::Reference<Command> command);
    virtual int getHeight();
    virtual int getWidth();
    virtual void setCommandListener(com::velmora::memory::Reference<CommandListener> listener);
    ~Displayable() override = default;
    virtual void sizeChanged(int w, int h);
    virtual void keyDownEvent(int keyCode);
    virtual void keyUpEvent(int keyCode);
    virtual void pointerPressed(int x, int y);
    virtual void pointerReleased(int x, int y);
    virtual void pointerDragged(int x, int y);
    virtual void pointerPressed(int x, int y, int pointerId);
    virtual void pointerReleased(int x, int y, int pointerId);
    virtual void pointerDragged(int x, int y, int pointerId);
    // The view controller's hook for a rotation; stores the size. Rotation is refused,
    // so it never runs in the game.
    virtual void resizeImpl(int w, int h);

    void setWidth(int w) { width = w; }
    void setHeight(int h) { height = h; }

    std::int32_t width = 0;
    std::int32_t height = 0;
};

} // namespace javax::microedition::lcdui
