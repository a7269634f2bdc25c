#pragma once
// RecordingPass3D: a stand-in for the match frame's 3D calls (defaultpkg::Pass3D) that
// draws nothing and records each call with its arguments: the kind, the object drawn
// (world, node or appearance), a copy of the transform, the bind's depth flag and
// hints, and for immediate geometry its vertex, strip and index counts and scales.
// Each call also notes how many 2D calls the RecordingGraphics `g` had recorded by
// then, so a test sees where the 3D pass fell among the 2D layers.
//
//     RecordingPass3D pass(g);   // installed for its life
//     A::paintGameM3G();
//     EXPECT_EQ(pass.kinds(), (std::vector<std::string>{"bind", "world", "release"}));
//
// A node's render also notes the mesh's active controller (its user object's user id,
// or -1) and its alpha factor, which a test's keyframes may make tell the model time.

#include <array>
#include <string>
#include <vector>

#include "com/velmora/memory/Reference.h"
#include "defaultpkg/matchview/Pass3D.h"
#include "javax/microedition/m3g/AnimationController.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/IndexBuffer.h"
#include "javax/microedition/m3g/Node.h"
#include "javax/microedition/m3g/Transform.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "javax/microedition/m3g/World.h"
#include "support/RecordingGraphics.h"

namespace testing_support {

struct Call3D {
    std::string kind; // bind, world, node, immediate, release
    const java::lang::Object* object = nullptr;
    bool depthBuffer = false;
    int hints = 0;
    std::array<float, 16> transform{};
    int controller = -1;
    float alpha = 1;
    int vertices = 0, strips = 0, indices = 0;
    float positionScale = 0, uvScale = 0;
    std::size_t drawn2D = 0;
};

class RecordingPass3D final : public defaultpkg::Pass3D {
public:
    explicit RecordingPass3D(const com::velmora::memory::Reference<RecordingGraphics>& g) : g_(g) {
        defaultpkg::usePass3D(this);
    }
    ~RecordingPass3D() override { defaultpkg::usePass3D(nullptr); }
    RecordingPass3D(const RecordingPass3D&) = delete;
    RecordingPass3D& operator=(const RecordingPass3D&) = delete;

    void bindTarget(Ref<java::lang::Object> target, bool depthBuffer, std::int32_t hints) override {
        Call3D c = start("bind", target.get());
        c.depthBuffer = depthBuffer;
        c.hints = hints;
        calls.push_back(c);
    }
    void render(Ref<World> world) override { calls.push_back(start("world", world.get())); }
    void render(Ref<Node> node, Ref<Transform> transform) override {
        Call3D c = start("node", node.get());
        copy(c, transform);
        c.alpha = node->getAlphaFactor();
        Ref<java::lang::Object> active = node->getUserObject();
        if (active && active->instanceOf(javax::microedition::m3g::AnimationController::CLASS_ID))
            c.controller =
                static_cast<javax::microedition::m3g::AnimationController*>(active.get())->getUserID();
        calls.push_back(c);
    }
    void render(Ref<VertexBuffer> vertices, Ref<IndexBuffer> indices, Ref<Appearance> appearance,
                Ref<Transform> transform) override {
        Call3D c = start("immediate", appearance.get());
        copy(c, transform);
        c.vertices = vertices->getPositions() ? vertices->getPositions()->getVertexCount() : 0;
        c.positionScale = vertices->positionScale;
        c.uvScale = vertices->texCoordScale;
        if (auto* strips = dynamic_cast<javax::microedition::m3g::TriangleStripArray*>(indices.get())) {
            c.strips = strips->getStripCount();
            c.indices = strips->getIndexCount();
        }
        calls.push_back(c);
    }
    void releaseTarget() override { calls.push_back(start("release", nullptr)); }

    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const Call3D& c : calls)
            out.push_back(c.kind);
        return out;
    }
    std::vector<Call3D> ofKind(const std::string& kind) const {
        std::vector<Call3D> out;
        for (const Call3D& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }

    std::vector<Call3D> calls;

private:
    Call3D start(const char* kind, const java::lang::Object* object) const {
        Call3D c;
        c.kind = kind;
        c.object = object;
        c.drawn2D = g_ ? g_->calls.size() : 0;
        return c;
    }
    static void copy(Call3D& c, const Ref<Transform>& t) {
        if (t)
            std::copy(t->matrix, t->matrix + 16, c.transform.begin());
    }

    com::velmora::memory::Reference<RecordingGraphics> g_;
};

} // namespace testing_support
