// The arena lights on the real screen surface, drawn as the match frame draws them:
// the 1665 vertices of lightPositions and lightUvs as 555 triangles (positions x
// 0.0096, texture coordinates x 1/256) with the light-beam appearance over the
// arena's lightmap (built by the game's stage loader from the sample bundle: the hue
// ramp and the white columns, whitened at the top, darkening row by row), over a
// black clear.
// A lit spot light shows its colour where its beam leaves it, a dark or switched-off
// light nothing. The entrance programs are kept as frames under
// $KROX_KEEP_FRAMES/lights/ from the entrance camera (shot 0) and the far view of the
// entrance (shot 7).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "defaultpkg/AppZEBKROX.h"
#include "defaultpkg/Ids.h"
#include "defaultpkg/framework/Clock.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "support/SampleArena.h"
#include "support/SampleGameGLTest.h"

namespace {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using defaultpkg::AppZEBKROX;
using A = AppZEBKROX;
using namespace javax::microedition::m3g;

struct Shot {
    float position[3], lookAt[3], fov; // camera units, degrees
};
// The entrance camera, and the far view of the entrance, at their base positions.
constexpr Shot kShot0{{1499, 1523, 2340}, {0, 246, -2}, 25};
constexpr Shot kShot7{{1499, 1523, 2340}, {-1065, 252, 63}, 50};

struct Pixel {
    int x, y;
};

class LightBeamsGLTest : public krox::test::SampleGameGLTest {
protected:
    void SetUp() override {
        SampleGameGLTest::SetUp();
        if (HasFatalFailure())
            return;
        defaultpkg::Clock::_Random->setSeed(1);
        A::_clock->_time = 0;
        A::gameClock->_time = 0;
        A::_currentView = defaultpkg::View::GameIntro;
        A::matchVenue = 0;
        g3d = Graphics3D::getInstance();
        // The beams' appearance as the stage loader builds it over the arena's lightmap.
        testing_support::loadSampleVenue(0);
        look = A::m3gLightmapAppearance;
        ASSERT_TRUE(look);
        camera = new Camera();
        useShot(kShot0);
        A::createSceneLights();
    }
    void TearDown() override {
        if (g3d && g3d->isBound())
            g3d->releaseTarget();
        g3d = nullptr;
        SampleGameGLTest::TearDown();
    }

    // The camera of a shot, its basis in the statics the streaks face, and the
    // streaks of the lit lights turned to it, as a camera cut does.
    void useShot(const Shot& shot) {
        float p[3], f[3], s[3], u[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = shot.position[i] * 0.01f;
            f[i] = (shot.lookAt[i] - shot.position[i]) * 0.01f;
        }
        normalise(f);
        s[0] = -f[2];
        s[1] = 0;
        s[2] = f[0]; // f x (0, 1, 0)
        normalise(s);
        u[0] = s[1] * f[2] - s[2] * f[1];
        u[1] = s[2] * f[0] - s[0] * f[2];
        u[2] = s[0] * f[1] - s[1] * f[0];
        normalise(u);
        const float m[16] = {s[0], u[0], -f[0], p[0], s[1], u[1], -f[1], p[1],
                             s[2], u[2], -f[2], p[2], 0,    0,    0,     1};
        cameraToWorld = new Transform();
        cameraToWorld->set(m);
        camera->setPerspective(shot.fov, 1.5f, 1, 1000);
        A::cameraRightX = static_cast<int>(s[0] * 4096);
        A::cameraRightY = static_cast<int>(s[1] * 4096);
        A::cameraRightZ = static_cast<int>(s[2] * 4096);
        A::cameraUpX = static_cast<int>(u[0] * 4096);
        A::cameraUpY = static_cast<int>(u[1] * 4096);
        A::cameraUpZ = static_cast<int>(u[2] * 4096);
        for (int light = 0; light < A::LIGHT_COUNT; ++light)
            if (A::isLightOn[light])
                A::createSceneLightStreak(light, true, 1024);
    }
    static void normalise(float* v) {
        const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int i = 0; i < 3; ++i)
            v[i] /= n;
    }

    // The beams and streaks of every light as the match frame draws them.
    host::Frame draw(const std::string& name = {}) {
        const int vertices = A::lightPositions->length / 3;
        auto indices = ArrayReference<std::int32_t>::create(vertices);
        for (int i = 0; i < vertices; ++i)
            indices[i] = i;
        auto lengths = ArrayReference<std::int32_t>::create(vertices / 3);
        for (int i = 0; i < lengths->length; ++i)
            lengths[i] = 3;
        Reference<VertexArray> positions(new VertexArray(vertices, 3, 2));
        positions->set(0, vertices, A::lightPositions);
        Reference<VertexArray> uvs(new VertexArray(vertices, 2, 2));
        uvs->set(0, vertices, A::lightUvs);
        Reference<VertexBuffer> buffer(new VertexBuffer());
        buffer->setPositions(positions, 0.0096f, nullptr);
        buffer->setTexCoords(0, uvs, 1.0f / 256, nullptr);
        Reference<Background> black(new Background());
        black->setColor(0x000000);
        black->setColorClearEnable(true);

        surface->setClip(0, 0, 480, 320);
        g3d->bindTarget(surface, true, Graphics3D::ANTIALIAS);
        g3d->clear(black);
        g3d->setCamera(camera, cameraToWorld);
        g3d->render(buffer, new TriangleStripArray(indices, lengths), look, new Transform());
        g3d->releaseTarget();
        host::Frame f = frame();
        if (const char* directory = std::getenv("KROX_KEEP_FRAMES"); directory && !name.empty()) {
            const std::string folder = std::string(directory) + "/lights";
            std::filesystem::create_directories(folder);
            f.writePng(folder + "/" + name + ".png");
        }
        return f;
    }

    // Where a point in the lights' units lands on the landscape frame.
    Pixel project(int x, int y, int z) const {
        Transform m(*camera->getProjection());
        Transform view(*cameraToWorld);
        view.invert();
        m.mulLeft(view);
        float px = x * 0.0096f, py = y * 0.0096f, pz = z * 0.0096f;
        m.transform(px, py, pz);
        return {static_cast<int>((px + 1) * 240), static_cast<int>((1 - py) * 160)};
    }
    // A point of light L's beam a tenth of the way from the light to its floor.
    Pixel nearTheLight(int light) const {
        auto at = [](int v, int c) { return A::lightPositions[3 * v + c]; };
        int p[3];
        for (int c = 0; c < 3; ++c) {
            const int apex = at(3 * light, c), floor = (at(3 * light + 1, c) + at(3 * light + 2, c)) / 2;
            p[c] = apex + (floor - apex) / 10;
        }
        return project(p[0], p[1], p[2]);
    }
    static int brightest(const host::Frame& f) {
        int most = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x) {
                const std::uint32_t p = f.pixel(x, y);
                most = std::max({most, int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)});
            }
        return most;
    }
    static int lit(const host::Frame& f) {
        int n = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x)
                n += (f.pixel(x, y) & 0xFFFFFF) > 0x101010 ? 1 : 0;
        return n;
    }

    Reference<Graphics3D> g3d;
    Reference<Appearance> look;
    Reference<Camera> camera;
    Reference<Transform> cameraToWorld;
};

TEST_F(LightBeamsGLTest, ASpotLightShowsItsColourWhereItsBeamLeavesIt) {
    // Light 21 stands at the stage's front corner, in view of the entrance camera.
    constexpr int L = 21;
    struct Case {
        const char* name;
        int colour;
        int channel; // 16 red, 8 green, 0 blue
    } cases[] = {{"red", 0xFF0000, 16}, {"blue", 0x0000FF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A::turnSceneLightOn(L, 1024);
        A::setSceneLightColor(L, c.colour, true);
        A::setSceneLightBrightness(L, 1024);
        const host::Frame f = draw(std::string("spot-") + c.name);
        const Pixel p = nearTheLight(L);
        ASSERT_TRUE(p.x >= 0 && p.x < 480 && p.y >= 0 && p.y < 320) << p.x << ", " << p.y;
        const std::uint32_t got = f.pixel(p.x, p.y);
        const int mine = got >> c.channel & 0xFF;
        for (int other : {0, 8, 16}) {
            if (other != c.channel) {
                EXPECT_GT(mine, int(got >> other & 0xFF) + 30) << std::hex << (got & 0xFFFFFF);
            }
        }
        // Red's column 0 lies on the texture's edge: the beams' texture is clamped there,
        // so red is as bright as any other colour.
        EXPECT_GT(mine, 150);
    }
    // Dark, then off: nothing to see.
    A::setSceneLightBrightness(L, 0);
    EXPECT_LE(brightest(draw("spot-dark")), 3);
    A::setSceneLightBrightness(L, 1024);
    A::turnSceneLightOff(L);
    EXPECT_EQ(brightest(draw("spot-off")), 0);
}

TEST_F(LightBeamsGLTest, TheEntranceProgramsFromTwoShots) {
    struct Program {
        int number;
        std::vector<int> times;
    } programs[] = {{1, {300, 3000, 7500, 12000}}, {0, {1000, 14000, 16000, 23000}}};
    for (const Program& program : programs) {
        SCOPED_TRACE(program.number);
        A::_clock->_time = 0;
        A::startLightProgram(program.number);
        for (int time : program.times) {
            while (A::_clock->getTime() < time) {
                A::_clock->_time += 60;
                A::gameClock->_time += 60;
                A::tickLightPrograms();
                A::fxPaint(1);
                A::fxPaint(6);
            }
            const std::string name = "program" + std::to_string(program.number) + "-" + std::to_string(time);
            useShot(kShot7);
            EXPECT_GT(lit(draw(name + "-shot7")), 300) << time;
            useShot(kShot0);
            draw(name + "-shot0");
        }
    }
}

} // namespace
