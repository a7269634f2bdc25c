// A screen full of text on the headless surface: 20 lines of 60 characters drawn
// through the game's font slots, in the sample bundle's bitmap slot 2 (glyph tiles of
// an outfit) and in the system slot 6 (each run rasterised by FreeType into a texture),
// then flushed. The peer, in the same run, is the platform's FreeType path alone drawing
// the same lines into an RGBA bitmap, with no GL. Reports CPU time per frame (the whole
// process, llvmpipe's threads included) and the ratio peer / ours for each slot. A last
// case lays a long text of the bundle out in text box 1 and draws its first page, every
// frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/PeerReport.h"
#include "com/velmora/m3g/OpenGL.h"
#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/StaticData.h"
#include "defaultpkg/ui/TextBox.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/lcdui/Font.h"
#include "javax/microedition/lcdui/FontUtils.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "platform/HeadlessGLContext.h"
#include "platform/Text.h"
// The sample bundle read into the game, as the tests read it.
#include "tests/support/SampleBundle.h"
#include "tests/support/VirtualPlatform.h"

using com::velmora::m3g::OpenGL;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using javax::microedition::lcdui::Graphics;

namespace {

constexpr int LINES = 20;
constexpr int COLUMNS = 60;
constexpr int BITMAP_SLOT = 2;
constexpr int SYSTEM_SLOT = 6;

struct Screen {
    std::unique_ptr<host::HeadlessGLContext> context;
    std::unique_ptr<testing_support::SampleBundle> bundle;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(480 * 320);
    Reference<OpenGL> surface;
    std::vector<Reference<java::lang::String>> lines;
    std::string error;
};

Screen& screen() {
    static Screen s = [] {
        Screen s;
        s.context = host::HeadlessGLContext::create(&s.error);
        if (!s.context)
            return s;
        host::GLContext::install(s.context.get());
        defaultpkg::StaticData::__clinit();
        AppZEBKROX::Instance = new AppZEBKROX();
        s.bundle = std::make_unique<testing_support::SampleBundle>();
        if (!s.bundle->load()) {
            s.error = s.bundle->error;
            return s;
        }
        s.surface = new OpenGL(s.pixels.data(), 480, 320, 24, true, nullptr);
        AppZEBKROX::prePaint(s.surface);
        const std::u16string words = u"The quick brown fox jumps over the lazy dog; 0123456789 (ok)! ";
        for (int i = 0; i < LINES; ++i) {
            std::u16string line;
            for (int k = 0; line.size() < COLUMNS; ++k)
                line += words[(i * 7 + k) % words.size()];
            s.lines.push_back(new java::lang::String(line.data(), COLUMNS));
        }
        return s;
    }();
    return s;
}

void drawFrame(Screen& s, int slot) {
    AppZEBKROX::useItem(0x1B2A44);
    int height = AppZEBKROX::getFontHeight(slot);
    for (int i = 0; i < LINES; ++i)
        AppZEBKROX::drawString(slot, s.lines[i], 4, i * height, Graphics::TOP | Graphics::LEFT);
    s.surface->flush();
}

// The peer: FreeType alone, each line into a bitmap of its own size.
void drawLinesWithFreeType(Screen& s, std::vector<std::uint8_t>& bitmap) {
    host::Text& text = host::Text::current();
    javax::microedition::lcdui::Font* font = AppZEBKROX::_systemFonts[SYSTEM_SLOT].get();
    const host::SystemFont& system = *font->systemFont;
    const int height = javax::microedition::lcdui::FontUtils::getHeight(font);
    for (const auto& line : s.lines) {
        int width = static_cast<int>(text.measure(system, line->units(), line->length())) + 1;
        bitmap.assign(static_cast<std::size_t>(width) * height * 4, 0);
        text.draw(system, line->units(), line->length(), 0xFFFFFFFF, bitmap.data(), width, height, width * 4);
    }
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_TextFrame(benchmark::State& state, int slot, const char* name) {
    Screen& s = screen();
    if (!s.error.empty() || !s.context) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    drawFrame(s, slot); // textures made
    double ours = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        double start = cpuSeconds();
        drawFrame(s, slot);
        ours += cpuSeconds() - start;
        ++frames;
    }
    // The peer, timed the same way over as many frames.
    std::vector<std::uint8_t> bitmap;
    drawLinesWithFreeType(s, bitmap);
    double start = cpuSeconds();
    for (std::int64_t i = 0; i < frames; ++i)
        drawLinesWithFreeType(s, bitmap);
    double theirs = cpuSeconds() - start;
    state.counters["cpu_ms_per_frame"] = ours / static_cast<double>(frames) * 1e3;
    state.counters["freetype_ms_per_frame"] = theirs / static_cast<double>(frames) * 1e3;
    bench::reportAgainstPeer(state, "freetype", "frames", static_cast<double>(frames), ours, theirs);
}

BENCHMARK_CAPTURE(BM_TextFrame, bitmap_slot, BITMAP_SLOT, "bitmap slot 2")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_TextFrame, system_slot, SYSTEM_SLOT, "system slot 6")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// Every frame the text is set again, so the layout of the page is measured too.
void BM_TextBoxPage(benchmark::State& state) {
    Screen& s = screen();
    if (!s.error.empty() || !s.context) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    AppZEBKROX::_initTextBoxSupport();
    Reference<java::lang::StringBuffer> text = new java::lang::StringBuffer(1024);
    for (int id = 332; id <= 335; ++id)
        text->append(AppZEBKROX::getString(id))->append(u'|');
    Reference<java::lang::String> whole = text->toString();
    Reference<defaultpkg::TextBox> box = AppZEBKROX::_textBoxes[1];
    double cpu = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        double start = cpuSeconds();
        box->_setText(whole);
        AppZEBKROX::useItem(0x1B2A44);
        box->paint(AppZEBKROX::graphics);
        s.surface->flush();
        cpu += cpuSeconds() - start;
        ++frames;
    }
    state.counters["cpu_ms_per_frame"] = cpu / static_cast<double>(frames) * 1e3;
    state.counters["lines_per_page"] = defaultpkg::TextBox::_visibleLineCount;
}
BENCHMARK(BM_TextBoxPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    if (!bench::initialise(&argc, argv))
        return 1;
    int status = bench::runAndSummarise("text frames against FreeType alone", "slots");
    screen().surface = nullptr;
    defaultpkg::StaticData::__clfinalize();
    host::GLContext::install(nullptr);
    return status;
}
