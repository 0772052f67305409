// The least a GL program does to draw a frame of textured quads: one prepared vertex buffer,
// one texture bind and one draw call per quad, normal blending, into an off-screen target of
// the game size, waited for with glFinish. The benchmarks hold the engine's frames against it.
#pragma once

#include <GL/glcorearb.h>
#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace Bench {

// clang-format off
#define RAW_GL(X)                                                                                  \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                           \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                           \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                   \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                         \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                             \
    X(PFNGLCLEARPROC, Clear)                                                                       \
    X(PFNGLENABLEPROC, Enable)                                                                     \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                               \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                             \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                   \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                             \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                   \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                             \
    X(PFNGLFINISHPROC, Finish)
// clang-format on

class RawGlFrame {
public:
    // One quad: where it goes, its texture and the texture rectangle it shows.
    struct Quad {
        // Screen position and size in pixels of the off-screen target. The same width and height
        // also size the texture rectangle, so each quad shows its texels one to one.
        int x, y, width, height;
        int texture;  // index returned by AddTexture
        // Top-left corner of the texture rectangle, in texels. SetQuads divides it by the
        // texture's size to get normalised coordinates.
        int u, v;
        // Goes into every vertex's alpha and multiplies the texture's alpha: 255 draws the texture
        // as it is, 128 at about half.
        std::uint8_t opacity;
    };

    // The context attributes must be set before SDL_GL_CreateContext, which reads them when it
    // makes the context.
    RawGlFrame(int width, int height) : m_width(width), m_height(height) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_window =
            SDL_CreateWindow("raw", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Without a window no context is made, and m_ready stays false.
        m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
        // The order matters. SDL_GL_CreateContext makes the context current, which the lookups
        // need. Load fills the function pointers that MakeTarget and MakeProgram call, and &&
        // stops at the first failure.
        m_ready = m_context && Load() && MakeTarget() && MakeProgram();
    }
    ~RawGlFrame() {
        // The context is deleted before the window it was made for.
        if (m_context) SDL_GL_DeleteContext(m_context);
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The object owns the window and context handles, so a copy would destroy both twice.
    RawGlFrame(const RawGlFrame&) = delete;
    RawGlFrame& operator=(const RawGlFrame&) = delete;

    // Callers check this before any other member, since those call the loaded function pointers,
    // which stay null when Load fails.
    bool IsReady() const { return m_ready; }

    // BGRA pixels, width x height; the index of the new texture.
    int AddTexture(int width, int height, const std::uint32_t* pixels) {
        GLuint texture = 0;
        GenTextures(1, &texture);
        BindTexture(GL_TEXTURE_2D, texture);
        // The default minifying filter uses mipmaps, and without them the texture is incomplete.
        // Setting both filters to nearest makes a single level enough.
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // On a little-endian machine a 0xAARRGGBB value lays out as the bytes B, G, R, A, which
        // GL_BGRA reads.
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        // The size is kept beside the GL name because SetQuads needs it to normalise texture
        // coordinates.
        m_textures.push_back({texture, {width, height}});
        // Indices count from 0 in call order, and a Quad's texture field names one of them.
        return static_cast<int>(m_textures.size()) - 1;
    }

    // Fills the vertex buffer once with the quads, in drawing order.
    void SetQuads(std::vector<Quad> quads) {
        // Precondition: every quad's texture index comes from AddTexture. Nothing here checks its
        // range.
        m_quads = std::move(quads);
        std::vector<Vertex> vertices;
        for (const Quad& q : m_quads) {
            const auto [tw, th] = m_textures[static_cast<std::size_t>(q.texture)].second;
            const float l = float(q.x), t = float(q.y), r = float(q.x + q.width),
                        b = float(q.y + q.height);
            // Example: a 256x64 texture with u = 64 and width 64 gives u0 = 0.25 and u1 = 0.5.
            const float u0 = float(q.u) / tw, v0 = float(q.v) / th;
            const float u1 = float(q.u + q.width) / tw, v1 = float(q.v + q.height) / th;
            const std::uint8_t a = q.opacity;
            // Each quad gets four vertices in strip order: right-top, right-bottom, left-top,
            // left-bottom, which makes two triangles. Quad i therefore starts at vertex i*4, which
            // Draw relies on. The colour is white, so only alpha changes the texel.
            for (const Vertex& v :
                 {Vertex{r, t, u1, v0, 255, 255, 255, a}, Vertex{r, b, u1, v1, 255, 255, 255, a},
                  Vertex{l, t, u0, v0, 255, 255, 255, a}, Vertex{l, b, u0, v1, 255, 255, 255, a}})
                vertices.push_back(v);
        }
        // The vertex array stays bound and records the buffer and the attribute layout that Draw
        // uses.
        GLuint vertexArray = 0, buffer = 0;
        GenVertexArrays(1, &vertexArray);
        BindVertexArray(vertexArray);
        GenBuffers(1, &buffer);
        BindBuffer(GL_ARRAY_BUFFER, buffer);
        // The data is uploaded once as static, so a frame sends no vertex data.
        BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                   vertices.data(), GL_STATIC_DRAW);
        // Locations 0, 1 and 2 match the vertex shader's layout qualifiers. The offsets follow
        // Vertex: position at 0, texture coordinates at 8, colour at 16, with a stride of 20
        // bytes.
        VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        // The colour is normalised, so a byte of 255 reaches the shader as 1.0.
        VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            reinterpret_cast<void*>(16));
        for (GLuint i = 0; i < 3; ++i) EnableVertexAttribArray(i);
        // Source-over blending: result = src * a + dst * (1 - a).
        Enable(GL_BLEND);
        BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The viewport covers the whole off-screen target made in MakeTarget.
        Viewport(0, 0, m_width, m_height);
    }

    // One frame: clear, every quad, wait for the rasteriser.
    void Draw() {
        ClearColor(0.125f, 0.1875f, 0.25f, 0.0f);
        Clear(GL_COLOR_BUFFER_BIT);
        // There is one bind and one draw per quad, in SetQuads order, so later quads blend over
        // earlier ones. Unit 0 is the active unit and the sampler uniform defaults to 0, so the
        // bound texture is the one sampled.
        for (std::size_t i = 0; i < m_quads.size(); ++i) {
            BindTexture(GL_TEXTURE_2D,
                        m_textures[static_cast<std::size_t>(m_quads[i].texture)].first);
            DrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(i * 4), 4);
        }
        // Blocks until GL has finished every command, so a timed frame includes the rasterising
        // and not only the queueing.
        Finish();
    }

private:
    // 20 bytes: four floats, then four bytes, matching the offsets used in SetQuads.
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };

    // Expands to one lookup per RAW_GL entry, with "gl" prefixed to the name, e.g. glGenTextures
    // for GenTextures. It returns false at the first missing entry point, leaving the later
    // pointers null.
    bool Load() {
#define RAW_GL_LOAD(type, name) \
    if (!(name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)))) return false;
        RAW_GL(RAW_GL_LOAD)
#undef RAW_GL_LOAD
        return true;
    }
    // An empty texture is attached as colour attachment 0 of a framebuffer that stays bound. Every
    // draw then lands off-screen at the game size, not in the hidden window.
    bool MakeTarget() {
        GLuint target = 0, framebuffer = 0;
        GenTextures(1, &target);
        BindTexture(GL_TEXTURE_2D, target);
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   nullptr);
        GenFramebuffers(1, &framebuffer);
        BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        return true;
    }
    bool MakeProgram() {
        // Pixels map to clip space by dividing by 512 and 288: x 0 → -1, 512 → 0, 1024 → 1.
        // Likewise pixel y 0 lands at -1, the bottom edge.
        static const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_texCoord;
layout(location = 2) in vec4 a_color;
out vec2 v_texCoord;
out vec4 v_color;
void main() {
    gl_Position = vec4(a_position.x / 512.0 - 1.0, a_position.y / 288.0 - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";
        static const char* const kFragment = R"(#version 330 core
uniform sampler2D u_texture;
in vec2 v_texCoord;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_texCoord); }
)";
        // Both shaders are compiled, attached and linked into one program, which stays in use for
        // every draw.
        const GLuint program = CreateProgram();
        for (const auto& [kind, source] :
             {std::pair{GL_VERTEX_SHADER, kVertex}, std::pair{GL_FRAGMENT_SHADER, kFragment}}) {
            const GLuint shader = CreateShader(kind);
            ShaderSource(shader, 1, &source, nullptr);
            CompileShader(shader);
            AttachShader(program, shader);
        }
        LinkProgram(program);
        UseProgram(program);
        return true;
    }

// One function pointer member per RAW_GL entry, named without the gl prefix and null until Load.
#define RAW_GL_DECLARE(type, name) type name = nullptr;
    RAW_GL(RAW_GL_DECLARE)
#undef RAW_GL_DECLARE

    int m_width;
    int m_height;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_ready = false;
    // Each entry holds a GL texture name with its width and height, indexed by AddTexture's return
    // value.
    std::vector<std::pair<GLuint, std::pair<int, int>>> m_textures;
    // Kept after SetQuads so Draw knows each quad's texture and where its vertices start.
    std::vector<Quad> m_quads;
};

#undef RAW_GL

}  // namespace Bench
