// Graphics3D::render(World) against a hand-written OpenGL ES 1.1 loop that draws the
// same buffers in the same state (texture, fog, alpha test) with the fewest calls, in the same run, on Mesa's
// llvmpipe through the headless context. The scene is the cube test scene's mesh (two textured submeshes)
// replicated 16, 64 and 256 times in a grid, half the copies sharing the file's Appearances and half with
// Appearances of their own (same textures), drawn into an 8 x 8 viewport so that rasterising stays out of the
// figure. Each side's time is the CPU time of the calling thread for one frame
// (bind, clear, camera, traversal, sort and draws, release); glFinish runs outside
// the timing. Reports microseconds per frame of both and the ratio (the loop's time
// over ours: at least 0.8 is the goal). A second set times whole 480 x 320 frames of
// the cube and arm scenes on the software path beside the OpenGL ES path.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PeerReport.h"
#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "javax/microedition/m3g/World.h"
#include "platform/HeadlessGLContext.h"
// The recorder (linked) interposes the GL functions of this program to count calls.
#include "tests/support/GLRecorder.h"

using com::velmora::m3g::OpenGL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;

namespace {

constexpr int kViewport = 8;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Mesh* loadCubeMesh(Loader::ObjectArray& keep) {
    std::ifstream in(std::string(KROX_BINARY_DIR) + "/test-scenes/cube.m3g", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto data = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        data[static_cast<std::int32_t>(i)] = static_cast<std::int8_t>(bytes[i]);
    keep = Loader::load(data, 0, data->length);
    for (std::int32_t i = 0; keep && i < keep->length; ++i)
        if (Reference<Object3D> mesh = keep[i]->find(20))
            return static_cast<Mesh*>(mesh.get());
    return nullptr;
}

struct Scene {
    Reference<OpenGL> surface;
    Reference<World> world;
    Reference<Camera> camera;
    std::vector<Reference<Mesh>> meshes;
};

Scene build(Reference<OpenGL> surface, Mesh* cube, int count) {
    Scene s;
    s.surface = surface;
    s.world = new World();
    Reference<Background> background(new Background());
    background->setColor(0x102030);
    s.world->setBackground(background);
    s.camera = new Camera();
    s.camera->setPerspective(60, 1.5f, 1, 200);
    s.camera->setTranslation(0, 0, 40);
    s.world->addChild(s.camera);
    s.world->setActiveCamera(s.camera);
    int side = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int i = 0; i < count; ++i) {
        Mesh::Appearances looks = cube->appearances;
        if (i % 2) { // Appearances of its own, sharing the attribute objects
            looks = Mesh::Appearances::create(cube->appearances->length);
            for (std::int32_t k = 0; k < looks->length; ++k)
                looks[k] = static_cast<Appearance*>(cube->appearances[k]->duplicate().get());
        }
        Reference<Mesh> mesh(new Mesh(cube->vertexBuffer, cube->indexBuffers, looks));
        mesh->setTranslation(static_cast<float>(i % side) * 3 - side * 1.5f,
                             static_cast<float>(i / side) * 3 - side * 1.5f, 0);
        mesh->setOrientation(static_cast<float>(i * 17), 1, 1, 0);
        s.world->addChild(mesh);
        s.meshes.push_back(mesh);
    }
    return s;
}

// The landscape clip both sides draw into: the small viewport when timing, the whole
// screen when comparing their pixels.
struct Clip {
    int width = kViewport, height = kViewport;
};

void renderOurs(Scene& s, Clip clip = {}) {
    Reference<Graphics3D> g3d = Graphics3D::getInstance();
    s.surface->setClip(0, 0, clip.width, clip.height);
    g3d->bindTarget(Reference<java::lang::Object>(s.surface.get()), true, Graphics3D::ANTIALIAS);
    g3d->render(s.world);
    g3d->releaseTarget();
}

// What a hand-written renderer would do for the same scene: the state set once, then
// per submesh its matrix, its strip, a texture bind when the texture changes, and the
// draw, from the buffers our renderer made.
struct HandLoop {
    struct Draw {
        GLfloat matrix[16];
        GLuint arrayBuffer, elementBuffer, texture;
        GLsizei count;
        bool alphaTest;
    };
    std::vector<Draw> draws;
    GLfloat projection[16];
    GLfloat view[16];

    void prepare(Scene& s) {
        Transform p;
        p.postRotate(-90, 0, 0, 1);
        p.mulLeft(*s.camera->getProjection());
        std::copy(p.matrix, p.matrix + 16, projection);
        Transform v;
        s.camera->getCompositeTransform(v);
        v.invert();
        std::copy(v.matrix, v.matrix + 16, view);
        for (Reference<Mesh>& mesh : s.meshes) {
            VertexBuffer* vb = mesh->vertexBuffer.get();
            for (std::int32_t k = 0; k < mesh->getSubmeshCount(); ++k) {
                Transform m;
                mesh->getCompositeTransform(m);
                // The position scale and bias on the stored fixed-point components, as
                // our renderer sends them.
                Transform scale;
                vb->positionTransform(scale);
                float glScale = vb->positionScale * (vb->positions->byteData ? 256.0f : 65536.0f);
                scale.matrix[0] = scale.matrix[5] = scale.matrix[10] = glScale;
                scale.classMask = scale.computeMask();
                m.mulLeft(scale);
                Draw d{};
                std::copy(m.matrix, m.matrix + 16, d.matrix);
                auto* strips = static_cast<TriangleStripArray*>(mesh->indexBuffers[k].get());
                d.arrayBuffer = vb->bufferName;
                d.elementBuffer = strips->glBufferName;
                d.count = strips->joinedStrip->length;
                Appearance* look = mesh->appearances[k].get();
                d.texture = look->texture->glTextureName;
                d.alphaTest = look->compositingMode && look->compositingMode->alphaThreshold > 0;
                draws.push_back(d);
            }
        }
        // Grouped by texture, as any renderer would.
        std::stable_sort(draws.begin(), draws.end(),
                         [](const Draw& a, const Draw& b) { return a.texture < b.texture; });
    }

    void render(Scene& s, Clip clip = {}) {
        s.surface->setClip(0, 0, clip.width, clip.height);
        s.surface->startRendering();
        Graphics3D::Viewport v = Graphics3D::portraitViewport(0, 0, clip.width, clip.height,
                                                              OpenGL::backingWidth, OpenGL::backingHeight);
        com::velmora::m3g::GL::setViewport(v.x, v.y, v.width, v.height);
        glClearColorx(0x1000, 0x2000, 0x3000, 0xFFFF);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(view);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // The scene's fog and alpha test, so the driver draws what ours draws.
        static const GLfixed fogColor[4] = {0x8080, 0x8080, 0x8080, 0xFFFF};
        glFogx(GL_FOG_MODE, GL_LINEAR);
        glFogx(GL_FOG_START, 4 << 16);
        glFogx(GL_FOG_END, 12 << 16);
        glFogxv(GL_FOG_COLOR, fogColor);
        glEnable(GL_FOG);
        glAlphaFuncx(GL_GEQUAL, 32896);
        bool alphaTest = false;
        const GLsizei stride = sizeof(InterleavedVertex);
        GLuint boundArray = 0, boundTexture = 0;
        for (const Draw& d : draws) {
            if (d.arrayBuffer != boundArray) {
                glBindBuffer(GL_ARRAY_BUFFER, d.arrayBuffer);
                glVertexPointer(3, GL_FIXED, stride, reinterpret_cast<void*>(offsetof(InterleavedVertex, x)));
                glColorPointer(4, GL_UNSIGNED_BYTE, stride,
                               reinterpret_cast<void*>(offsetof(InterleavedVertex, color)));
                glTexCoordPointer(2, GL_FIXED, stride,
                                  reinterpret_cast<void*>(offsetof(InterleavedVertex, s)));
                boundArray = d.arrayBuffer;
            }
            if (d.texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, d.texture);
                boundTexture = d.texture;
            }
            if (d.alphaTest != alphaTest) {
                if (d.alphaTest)
                    glEnable(GL_ALPHA_TEST);
                else
                    glDisable(GL_ALPHA_TEST);
                alphaTest = d.alphaTest;
            }
            glPushMatrix();
            glMultMatrixf(d.matrix);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.elementBuffer);
            glDrawElements(GL_TRIANGLE_STRIP, d.count, GL_UNSIGNED_SHORT, nullptr);
            glPopMatrix();
        }
        // Back to what the GL cache holds after our own pass.
        glDisableClientState(GL_COLOR_ARRAY);
        if (!com::velmora::m3g::GL::_textureUnits[0].texCoordArray)
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_FOG);
        if (alphaTest)
            glDisable(GL_ALPHA_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        com::velmora::m3g::GL::_arrayBuffer = 0;
        com::velmora::m3g::GL::pointersStale();
        com::velmora::m3g::GL::forgetColor();
        s.surface->endRendering();
    }
};

void renderWorld(benchmark::State& state) {
    std::string error;
    auto context = host::HeadlessGLContext::create(&error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    host::GLContext::install(context.get());
    {
        std::vector<std::uint32_t> pixels(480 * 320);
        // The surface first: strips and images take the form of the active path.
        Reference<OpenGL> surface(new OpenGL(pixels.data(), 480, 320, 24, true, nullptr));
        Loader::ObjectArray keep;
        Mesh* cube = loadCubeMesh(keep);
        if (!cube) {
            state.SkipWithError("the cube test scene is missing: build krox_test_scenes");
            host::GLContext::install(nullptr);
            return;
        }
        Scene scene = build(surface, cube, static_cast<int>(state.range(0)));
        Reference<Graphics3D> g3d = Graphics3D::getInstance();
        renderOurs(scene); // buffers uploaded, textures made
        glFinish();
        HandLoop hand;
        hand.prepare(scene);
        std::size_t ourCalls = 0, handCalls = 0;
        {
            krox::test::GLRecorder recorder;
            renderOurs(scene);
            ourCalls = recorder.calls().size();
            if (std::getenv("KROX_G3D_LISTING"))
                std::fputs(recorder.listing().c_str(), stderr);
            recorder.clear();
            hand.render(scene);
            if (std::getenv("KROX_G3D_LISTING"))
                std::fputs(("---- handwritten\n" + recorder.listing()).c_str(), stderr);
            handCalls = recorder.calls().size();
        }
        // Both sides over the whole screen draw the same picture (±2 per channel).
        std::vector<std::uint32_t> ourPixels(480 * 320), handPixels(480 * 320);
        renderOurs(scene, {480, 320});
        glReadPixels(0, 0, OpenGL::backingWidth, OpenGL::backingHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     ourPixels.data());
        hand.render(scene, {480, 320});
        glReadPixels(0, 0, OpenGL::backingWidth, OpenGL::backingHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     handPixels.data());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < ourPixels.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(static_cast<int>(ourPixels[i] >> shift & 0xFF) -
                             static_cast<int>(handPixels[i] >> shift & 0xFF)) > 2) {
                    ++differing;
                    break;
                }
        double ours = 0, theirs = 0;
        // KROX_G3D_ONLY=ours or =handwritten runs one side alone, for profiling.
        const char* only = std::getenv("KROX_G3D_ONLY");
        bool runOurs = !only || std::string(only) == "ours",
             runHand = !only || std::string(only) == "handwritten";
        for (auto _ : state) {
            double t0 = threadSeconds();
            if (runOurs)
                renderOurs(scene);
            double t1 = threadSeconds();
            glFinish();
            double t2 = threadSeconds();
            if (runHand)
                hand.render(scene);
            double t3 = threadSeconds();
            glFinish();
            ours += t1 - t0;
            theirs += t3 - t2;
        }
        double frames = static_cast<double>(state.iterations());
        state.counters["ours_us_per_frame"] = ours / frames * 1e6;
        state.counters["handwritten_us_per_frame"] = theirs / frames * 1e6;
        state.counters["vs_handwritten"] = theirs / ours;
        state.counters["pixels_differing"] = static_cast<double>(differing);
        state.counters["draws"] = static_cast<double>(hand.draws.size());
        state.counters["ours_gl_calls"] = static_cast<double>(ourCalls);
        state.counters["handwritten_gl_calls"] = static_cast<double>(handCalls);
    }
    host::GLContext::install(nullptr);
}

Reference<World> loadWorld(const std::string& name) {
    std::ifstream in(std::string(KROX_BINARY_DIR) + "/test-scenes/" + name + ".m3g", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto data = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        data[static_cast<std::int32_t>(i)] = static_cast<std::int8_t>(bytes[i]);
    Loader::ObjectArray roots = Loader::load(data, 0, data->length);
    for (std::int32_t i = 0; roots && i < roots->length; ++i)
        if (roots[i]->instanceOf(World::CLASS_ID))
            return static_cast<World*>(roots[i].get());
    return nullptr;
}

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One whole 480 x 320 frame of a test scene (the cube, or the arm animated over a
// second) on each path: the software renderer into a plain Graphics (one thread, so
// its time is the frame's) and the OpenGL ES path on llvmpipe with glFinish (wall
// time: llvmpipe rasterises on threads of its own). Milliseconds per frame.
void renderSceneFrame(benchmark::State& state, const std::string& name) {
    std::string error;
    auto context = host::HeadlessGLContext::create(&error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    host::GLContext::install(context.get());
    {
        // Each path loads its own copy: images keep the layout of the path that read them.
        Reference<World> software = loadWorld(name);
        std::vector<std::uint32_t> softPixels(480 * 320), glPixels(480 * 320);
        Reference<javax::microedition::lcdui::Graphics> graphics(
            new javax::microedition::lcdui::Graphics(softPixels.data(), 480, 320, 24, false));
        Reference<OpenGL> surface(new OpenGL(glPixels.data(), 480, 320, 24, true, nullptr));
        Reference<World> gl = loadWorld(name);
        if (!software || !gl) {
            state.SkipWithError("the test scene is missing: build krox_test_scenes");
        } else {
            Reference<Graphics3D> g3d = Graphics3D::getInstance();
            double softSeconds = 0, glSeconds = 0;
            std::int32_t time = 0;
            for (auto _ : state) {
                time = (time + 16) % 1000;
                OpenGL* saved = OpenGL::instance;
                OpenGL::instance = nullptr;
                software->animate(time);
                double t0 = threadSeconds();
                g3d->bindTarget(Reference<java::lang::Object>(graphics.get()), true, 0);
                g3d->render(software);
                g3d->releaseTarget();
                softSeconds += threadSeconds() - t0;
                OpenGL::instance = saved;

                gl->animate(time);
                surface->setClip(0, 0, 480, 320);
                double t1 = wallSeconds();
                g3d->bindTarget(Reference<java::lang::Object>(surface.get()), true, 0);
                g3d->render(gl);
                g3d->releaseTarget();
                glFinish();
                glSeconds += wallSeconds() - t1;
            }
            const double frames = static_cast<double>(state.iterations());
            state.counters["software_ms_per_frame"] = softSeconds / frames * 1e3;
            state.counters["gl_ms_per_frame"] = glSeconds / frames * 1e3;
        }
    }
    host::GLContext::install(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (!bench::initialise(&argc, argv))
        return 1;
    for (int meshes : {16, 64, 256})
        benchmark::RegisterBenchmark(("g3d_render/" + std::to_string(meshes) + "_meshes").c_str(),
                                     renderWorld)
            ->Arg(meshes)
            ->Unit(benchmark::kMicrosecond);
    for (const char* scene : {"cube", "arm"})
        benchmark::RegisterBenchmark((std::string("g3d_render/frame_480x320_") + scene).c_str(),
                                     renderSceneFrame, std::string(scene))
            ->Unit(benchmark::kMillisecond);
    return bench::runAndSummarise("render(World) vs a hand-written GLES 1.1 loop (loop CPU time / ours)",
                                  "scenes");
}
