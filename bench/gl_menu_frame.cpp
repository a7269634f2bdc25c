// A typical menu frame on the screen surface, on Mesa's llvmpipe through the headless
// context: a background, a gradient header, a list of items with highlights, icons,
// labels and separators, a few hundred small decorations, and the flush that
// presents it. Reports the wall and CPU time of a frame, frames per second, the page
// faults and the GL calls of one frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "HeadlessContext.h"
#include "Main.h"
#include "com/velmora/m3g/OpenGL.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Image.h"
// The recorder (linked) interposes the GL functions of this program to count calls.
#include "tests/support/GLRecorder.h"

using com::velmora::m3g::OpenGL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;

namespace {

struct Scene {
    Reference<OpenGL> surface;
    Reference<Image> icon;
    Reference<Image> panel;
    std::vector<Reference<java::lang::String>> labels;
};

Reference<Image> makeImage(int w, int h, bool alpha) {
    ArrayReference<int> pixels = ArrayReference<int>::create(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[y * w + x] = static_cast<int>(((alpha && (x + y) % 7 == 0) ? 0x00000000u : 0xFF000000u) |
                                                 static_cast<unsigned>(x * 255 / w) << 16 |
                                                 static_cast<unsigned>(y * 255 / h) << 8 | 0x40u);
    return Reference<Image>(new Image(pixels, w, h));
}

void drawMenuFrame(Scene& s) {
    OpenGL& g = *s.surface;
    g.setClip(0, 0, 480, 320);
    g.setColor(0x101828);
    g.fillRect(0, 0, 480, 320);
    g.fillVerticalGradient(0, 0, 480, 48, static_cast<int>(0xFF3050A0), static_cast<int>(0xFF101828));
    g.setColor(0xFFFFFF);
    g.drawString(s.labels[0], 240, 12, Graphics::HCENTER | Graphics::TOP);
    // Decorations: 240 small translucent squares and triangles.
    for (int i = 0; i < 120; ++i) {
        g.setARGBColor(static_cast<int>(0x30FFFFFFu));
        g.fillRect((i * 37) % 470, 50 + (i * 53) % 260, 4, 4);
        g.fillTriangle((i * 41) % 470, 60 + (i * 29) % 250, (i * 41) % 470 + 6, 60 + (i * 29) % 250,
                       (i * 41) % 470 + 3, 66 + (i * 29) % 250, static_cast<int>(0x20FFD040u));
    }
    // Eight list items: a panel, a highlight, an icon, a label and a separator each.
    for (int item = 0; item < 8; ++item) {
        int y = 56 + item * 30;
        g.setClip(20, y, 440, 28);
        g.drawImage(s.panel, 20, y, Graphics::LEFT | Graphics::TOP);
        if (item == 2)
            g.fillHorizontalGradient(20, y, 440, 28, static_cast<int>(0x80FFFF00u),
                                     static_cast<int>(0x00FFFF00u));
        g.drawRegion(s.icon, 0, 0, 24, 24, item % 8, 26, y + 2, Graphics::LEFT | Graphics::TOP);
        g.setColor(item == 2 ? 0x000000 : 0xE0E0E0);
        g.drawString(s.labels[1 + item % 4], 60, y + 4, Graphics::LEFT | Graphics::TOP);
        g.setColor(0x506080);
        g.drawLine(20, y + 27, 459, y + 27);
    }
    g.setClip(0, 0, 480, 320);
    g.setColor(0xC0C0C0);
    g.fillRoundRect(10, 290, 100, 24, 12, 12);
    g.fillRoundRect(370, 290, 100, 24, 12, 12);
    g.setColor(0x000000);
    g.drawString(s.labels[5], 60, 294, Graphics::HCENTER | Graphics::TOP);
    g.drawString(s.labels[6], 420, 294, Graphics::HCENTER | Graphics::TOP);
    g.fillArc(230, 290, 20, 20, 0, 360);
    g.flush();
}

void BM_MenuFrame(benchmark::State& state) {
    auto context = bench::installHeadlessContext(state);
    if (!context)
        return;
    std::vector<std::uint32_t> pixels(480 * 320);
    Scene scene;
    scene.surface = new OpenGL(pixels.data(), 480, 320, 24, true, nullptr);
    scene.icon = makeImage(24, 24, true);
    scene.panel = makeImage(440, 28, false);
    for (const char16_t* text :
         {u"MAIN MENU", u"Exhibition", u"Career", u"Create a wrestler", u"Options", u"Back", u"Select"})
        scene.labels.push_back(new java::lang::String(text));

    drawMenuFrame(scene); // textures made, pointers set
    std::size_t calls = 0;
    {
        krox::test::GLRecorder recorder;
        drawMenuFrame(scene);
        calls = recorder.calls().size();
    }
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state)
        drawMenuFrame(scene);
    getrusage(RUSAGE_SELF, &after);
    // Memory handed back to the system and faulted in again shows here.
    state.counters["page_faults_per_frame"] =
        static_cast<double>(after.ru_minflt - before.ru_minflt) / static_cast<double>(state.iterations());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["gl_calls_per_frame"] = static_cast<double>(calls);
    scene = Scene();
    host::GLContext::install(nullptr);
}
// llvmpipe renders on its own threads: "Time" is the wall time of a frame (what tells
// the frame rate) and "CPU" the CPU time of every thread of the process per frame.
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

KROX_BENCHMARK_MAIN()
