#pragma once
// The presenter of the software path: when no OpenGL surface exists, the game canvas
// hands it a copy of its frame buffer and the flusher asks the view to show it. In
// this system the canvas always has an OpenGL surface, so the flusher stays idle from
// start-up (the shell makes it and gives it the view) to termination.

#include <cstdint>
#include <memory>
#include <vector>

namespace com::velmora::m3g {

class GraphicsFlusher {
public:
    // A frame: 0x00RRGGBB pixels, rows top first.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };
    // What shows a flushed frame; the shell's view.
    class View {
    public:
        virtual ~View() = default;
        virtual void setNeedsDisplay() = 0;
    };

    virtual ~GraphicsFlusher() = default;

    // The single instance, made on first use with no image and no view.
    static GraphicsFlusher* getInstance();
    // Destroys the instance and its pending image.
    static void deleteInstance();

    void setView(View* view) { this->view = view; }
    // Replaces the pending image and asks the view to redraw.
    void requestFlush(std::unique_ptr<Image> image);
    const Image* getPendingImage() const { return pendingImage.get(); }

    std::unique_ptr<Image> pendingImage;
    View* view = nullptr; // not owned

    static GraphicsFlusher* _instance;
};

} // namespace com::velmora::m3g
