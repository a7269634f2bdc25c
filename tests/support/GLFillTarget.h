#pragma once
// The software rasteriser's workloads drawn by Mesa through OpenGL ES 1.1 on the
// headless context, for comparison tests and the fill benchmark: an offscreen
// framebuffer object (8-bit ARGB colour and a 16-bit depth buffer, larger = nearer,
// cleared to 0 and tested with GL_GEQUAL) of a given size, a pixel projection with y
// down, and triangles given as the rasteriser's vertex records.
//
// GL samples pixel centres. The rasteriser evaluates the edges of row r at y = r (for
// vertices on whole rows; it makes no sub-pixel correction) and covers a pixel when
// the edges pass its right side, x + 1; so vertices go to GL half a pixel left and
// half a pixel down, less 1/64 so that a horizontal edge on a whole row (which the
// rasteriser draws as a top and not as a bottom) is not a tie for GL. Depth entries
// map to window depth entry / 32768.
//
// Header-only: the benchmark programs include it as well as the test programs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "javax/microedition/m3g/VertexBufferVertex.h"
#include "platform/HeadlessGLContext.h"
#include "platform/gl.h"

namespace krox::test {

struct GLFillVertex {
    float x, y, z, w; // clip coordinates
    std::uint8_t rgba[4];
    float s, t;
};

class GLFillTarget {
public:
    // The vertex of a rasteriser record whose depth value is `depth` (16.16). With
    // `perspective`, the clip w is the record's clipZ (in units of 4096), so GL
    // interpolates texture coordinates and colours perspective-correctly; else 1.
    static GLFillVertex vertex(const javax::microedition::m3g::VertexBufferVertex& v, std::int32_t depth,
                               bool perspective = false) {
        using V = javax::microedition::m3g::VertexBufferVertex;
        const auto c = static_cast<std::uint32_t>(v[V::color]);
        const double w = perspective ? v[V::clipZ] / 4096.0 : 1.0;
        return GLFillVertex{static_cast<float>((v[V::screenX] / 16.0 - 0.5) * w),
                            static_cast<float>((v[V::screenY] / 16.0 + 0.5 - 1.0 / 64) * w),
                            static_cast<float>((1.0 - 2.0 * (depth / 65536.0) / 32768.0) * w),
                            static_cast<float>(w),
                            {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)},
                            static_cast<float>(v[V::s] / 65536.0),
                            static_cast<float>(v[V::t] / 65536.0)};
    }

    // Makes the context (when none is current yet) and the framebuffer; false with the
    // reason in `error`.
    bool create(int width, int height, std::string* error) {
        if (!context_) {
            context_ = host::HeadlessGLContext::create(error);
            if (!context_)
                return false;
        }
        width_ = width;
        height_ = height;
        using namespace host::gl;
        glGenFramebuffersOES(1, &framebuffer_);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer_);
        glGenRenderbuffersOES(2, renderbuffers_);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffers_[0]);
        glRenderbufferStorageOES(GL_RENDERBUFFER_OES, extensions().rgb8 ? GL_RGBA8_OES : GL_RGB565_OES, width,
                                 height);
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                     renderbuffers_[0]);
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffers_[1]);
        glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width, height);
        glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                     renderbuffers_[1]);
        const GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
        if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
            if (error)
                *error = std::string("framebuffer incomplete: ") + framebufferStatusName(status);
            return false;
        }
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrthof(0, static_cast<float>(width), static_cast<float>(height), 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DITHER);
        glDepthFunc(GL_GEQUAL);
        glClearDepthf(0);
        glEnableClientState(GL_VERTEX_ARRAY);
        return true;
    }

    ~GLFillTarget() {
        if (context_ && framebuffer_) {
            host::gl::glDeleteFramebuffersOES(1, &framebuffer_);
            host::gl::glDeleteRenderbuffersOES(2, renderbuffers_);
        }
        if (context_ && texture_)
            glDeleteTextures(1, &texture_);
    }

    std::string renderer() const { return context_ ? context_->renderer() : std::string(); }

    void clear(std::uint32_t argb) {
        glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                     (argb >> 24) / 255.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Depth test and store on or off together; smooth or flat (last vertex) colour.
    void setState(bool depth, bool smooth) {
        if (depth)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(depth ? GL_TRUE : GL_FALSE);
        glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
    }

    // Binds a texture of 0xAARRGGBB texels (rows top first), nearest filtering,
    // repeating, combined with the fragment by `envMode` (GL_REPLACE, GL_MODULATE);
    // with `mipmaps` the further levels follow, largest first.
    void setTexture(const std::vector<std::vector<std::uint32_t>>& levels, int width, int height,
                    GLint envMode) {
        if (!texture_)
            glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (std::size_t level = 0; level < levels.size(); ++level) {
            std::vector<std::uint8_t> rgba;
            for (std::uint32_t c : levels[level])
                rgba.insert(rgba.end(),
                            {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)});
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA, width, height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, rgba.data());
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        levels.size() > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
        glEnable(GL_TEXTURE_2D);
    }
    void clearTexture() { glDisable(GL_TEXTURE_2D); }

    // Triangles, three vertices each; with `textured`, the bound texture's unit 0
    // reads s and t.
    void draw(const std::vector<GLFillVertex>& vertices, bool textured = false) {
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(4, GL_FLOAT, sizeof(GLFillVertex), &vertices[0].x);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GLFillVertex), vertices[0].rgba);
        if (textured) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, sizeof(GLFillVertex), &vertices[0].s);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    }

    // The colour buffer as 0xAARRGGBB words, top row first.
    std::vector<std::uint32_t> read() {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<std::uint32_t> out(static_cast<std::size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
                out[static_cast<std::size_t>(y) * width_ + x] =
                    std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            }
        return out;
    }

private:
    std::unique_ptr<host::HeadlessGLContext> context_;
    int width_ = 0, height_ = 0;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {0, 0};
    GLuint texture_ = 0;
};

} // namespace krox::test
