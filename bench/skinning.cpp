// CPU skinning against a plain float loop, in the same run. The mesh is the bundle
// builder's character test scene: a skinned mesh of 4,000 vertices (16-bit positions,
// byte normals) on 16 bones, the vertices of each bone's first ring shared 1:1 with
// its parent, posed by its first animation controller at 400 ms.
//
// "ours": VertexBuffer::updateBuffer on the headless GL context for a skinned mesh
// whose positions and normals changed (as every frame the mesh is drawn): the
// skinning pass over the skeleton, every vertex's 16.16 position and length-127 normal
// from one blended fixed-point matrix per run of vertices that share their bones, in
// the fastest loop form the processor runs, and the client-array set-up. The colours
// and texture coordinates stay in their buffer object and are not uploaded again.
// After the timing, every loop form skins the pose again and "forms_agree" is 1 when
// all give the same records bit for bit.
// "float": the textbook loop on the same data: per vertex, the two bones' float 4x3
// matrices applied to the position and the normal, blended by the float weights, the
// normal renormalised; float inputs prepared beforehand, float outputs.
// The rates are vertices per second; vs_float is the float loop's time over ours.
// Goal: at least 1.5 x the float loop's rate, the same records in every loop form.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HeadlessContext.h"
#include "PeerReport.h"
#include "com/velmora/m3g/GL.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/VertexBuffer.h"
#include "tools/bundle/M3GWriter.h"
#include "tools/bundle/TestScenes.h"

using javax::microedition::m3g::Loader;
using javax::microedition::m3g::Node;
using javax::microedition::m3g::SkinnedMesh;
using javax::microedition::m3g::VertexBuffer;

namespace {

struct FloatVertex {
    float x, y, z, nx, ny, nz;
};

struct FloatInput {
    std::vector<FloatVertex> in;
    std::vector<const float*> bone0, bone1; // column-major 4x4 per vertex
    std::vector<float> weight1;
};

FloatInput floatInput(SkinnedMesh& mesh, VertexBuffer& vb) {
    FloatInput f;
    const std::int32_t n = vb.getVertexCount();
    for (std::int32_t v = 0; v < n; ++v) {
        FloatVertex x{};
        x.x = float(vb.positions->get(v, 0));
        x.y = float(vb.positions->get(v, 1));
        x.z = float(vb.positions->get(v, 2));
        x.nx = float(vb.normals->get(v, 0));
        x.ny = float(vb.normals->get(v, 1));
        x.nz = float(vb.normals->get(v, 2));
        f.in.push_back(x);
        const auto& influence = mesh.boneInfluences[v];
        const Node* a = influence.bones[0] ? influence.bones[0] : &mesh;
        const Node* b = influence.bones[1] ? influence.bones[1] : a;
        f.bone0.push_back(a->skinMatrix.matrix);
        f.bone1.push_back(b->skinMatrix.matrix);
        f.weight1.push_back(float(influence.normalizedWeights[1]) / 256.0f);
    }
    return f;
}

void floatSkin(const FloatInput& f, FloatVertex* out) {
    const std::size_t n = f.in.size();
    for (std::size_t v = 0; v < n; ++v) {
        const FloatVertex& p = f.in[v];
        const float* a = f.bone0[v];
        const float* b = f.bone1[v];
        const float w1 = f.weight1[v], w0 = 1.0f - w1;
        float m[12];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r)
                m[3 * c + r] = w0 * a[4 * c + r] + w1 * b[4 * c + r];
        FloatVertex& o = out[v];
        o.x = m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9];
        o.y = m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10];
        o.z = m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11];
        const float nx = m[0] * p.nx + m[3] * p.ny + m[6] * p.nz;
        const float ny = m[1] * p.nx + m[4] * p.ny + m[7] * p.nz;
        const float nz = m[2] * p.nx + m[5] * p.ny + m[8] * p.nz;
        const float s = 127.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
        o.nx = nx * s;
        o.ny = ny * s;
        o.nz = nz * s;
    }
}

// Whether every loop form of the skinning gives the records of the one-at-a-time loop.
bool formsAgree(SkinnedMesh& mesh, VertexBuffer& vb) {
    using Variant = VertexBuffer::SkinningVariant;
    const Variant chosen = VertexBuffer::skinningVariant();
    const std::size_t n = std::size_t(vb.getVertexCount());
    std::vector<javax::microedition::m3g::InterleavedVertex> generic(n), other(n);
    VertexBuffer::useSkinningVariant(Variant::Generic);
    vb.skin(mesh, true, generic.data());
    bool agree = true;
    for (Variant v : {Variant::Avx2})
        if (VertexBuffer::useSkinningVariant(v)) {
            other = generic;
            std::memset(other.data(), 0, n * sizeof other[0]);
            vb.skin(mesh, true, other.data());
            for (std::size_t i = 0; i < n; ++i)
                agree = agree && std::memcmp(&generic[i], &other[i], 16) == 0;
        }
    VertexBuffer::useSkinningVariant(chosen);
    return agree;
}

void skinning(benchmark::State& state) {
    auto context = bench::installHeadlessContext(state);
    if (!context)
        return;
    com::velmora::m3g::GL::reset();
    {
        const std::vector<std::uint8_t> file = bundle::m3g::write(bundle::scenes::characterScene());
        auto data = com::velmora::memory::ArrayReference<std::int8_t>::create(std::int32_t(file.size()));
        std::memcpy(data->elements, file.data(), file.size());
        Loader::ObjectArray roots = Loader::load(data, 0, data->length);
        if (!roots) {
            state.SkipWithError(Loader::errorMessage().c_str());
            host::GLContext::install(nullptr);
            return;
        }
        auto* mesh = static_cast<SkinnedMesh*>(roots[0]->find(bundle::scenes::character::kMesh).get());
        VertexBuffer* vb = mesh->getVertexBuffer().get();
        roots[0]->animate(400);
        auto graphics = javax::microedition::m3g::Graphics3D::getInstance();
        vb->updateBuffer(graphics.get(), mesh, true); // buffers made, matrices computed
        const FloatInput input = floatInput(*mesh, *vb);
        std::vector<FloatVertex> floatOut(input.in.size());

        using Clock = std::chrono::steady_clock;
        auto ours = Clock::duration::max(), theirs = Clock::duration::max();
        for (auto _ : state) {
            auto t0 = Clock::now();
            ++vb->positions->version; // what SkinnedMesh::render does each frame
            ++vb->normals->version;
            vb->updateBuffer(graphics.get(), mesh, true);
            auto t1 = Clock::now();
            floatSkin(input, floatOut.data());
            auto t2 = Clock::now();
            benchmark::DoNotOptimize(vb->glData);
            benchmark::DoNotOptimize(floatOut.data());
            benchmark::ClobberMemory();
            ours = std::min(ours, t1 - t0);
            theirs = std::min(theirs, t2 - t1);
        }
        const double vertices = double(input.in.size());
        bench::reportAgainstPeer(state, "float", "Mvertices/s", vertices,
                                 std::chrono::duration<double>(ours).count(),
                                 std::chrono::duration<double>(theirs).count());
        state.counters["ours_us"] = std::chrono::duration<double>(ours).count() * 1e6;
        state.counters["float_us"] = std::chrono::duration<double>(theirs).count() * 1e6;
        state.counters["vertices"] = vertices;
        state.counters["forms_agree"] = formsAgree(*mesh, *vb) ? 1 : 0;
    }
    host::GLContext::install(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (!bench::initialise(&argc, argv))
        return 1;
    benchmark::RegisterBenchmark("skinning/character", skinning)->Unit(benchmark::kMicrosecond);
    return bench::runAndSummarise(
        "CPU skinning vs a float loop (float time / our time)", "meshes",
        {bench::Goal::ratio("ours at least 1.5 x the float loop's rate", "float", 1.5),
         bench::Goal::counterAtLeast("every loop form gives the same records", "forms_agree", "character",
                                     1)});
}
