// Inside the graphics device (platform/gpu.cpp and platform/gpu_record.cpp): the GL functions,
// the per-draw uniform slots, the recorded command and the GL context every texture shares.
#pragma once

#include <GL/glcorearb.h>
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gpu.h"

namespace Platform {

// GL functions, loaded through SDL: no link-time dependency on a GL library.
#define TESSEL_GL_FUNCTIONS(X)                                   \
    X(PFNGLGETSTRINGPROC, GetString)                             \
    X(PFNGLGETERRORPROC, GetError)                               \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                         \
    X(PFNGLENABLEPROC, Enable)                                   \
    X(PFNGLDISABLEPROC, Disable)                                 \
    X(PFNGLVIEWPORTPROC, Viewport)                               \
    X(PFNGLCLEARCOLORPROC, ClearColor)                           \
    X(PFNGLCLEARPROC, Clear)                                     \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                             \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                     \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage)                         \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                 \
    X(PFNGLREADPIXELSPROC, ReadPixels)                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                         \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                   \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                         \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)             \
    X(PFNGLFINISHPROC, Finish)

struct GlFunctions {
#define TESSEL_GL_DECLARE(type, name) type name = nullptr;
    TESSEL_GL_FUNCTIONS(TESSEL_GL_DECLARE)
#undef TESSEL_GL_DECLARE

    bool Load() {
#define TESSEL_GL_LOAD(type, name)                                    \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        std::fprintf(stderr, "GL function gl%s is missing\n", #name); \
        return false;                                                 \
    }
        TESSEL_GL_FUNCTIONS(TESSEL_GL_LOAD)
#undef TESSEL_GL_LOAD
        return true;
    }
};

// Per-draw uniform block: the world * view * projection rows, the four positions, the four
// texture coordinates, the four colours, and the half-pixel offset for the viewport.
constexpr int kMatrixSlot = 0;
constexpr int kPositionSlot = 4;
constexpr int kTexCoordSlot = 8;
constexpr int kColorSlot = 12;
constexpr int kPixelSlot = 16;
constexpr int kSlotCount = 17;

// One vertex of a batch of quads, its colour already in floats as the single quads' are, so
// that both ways give the same pixels.
struct BatchVertex {
    float position[3];
    float color[4];
    float texCoord[2];

    bool operator==(const BatchVertex&) const = default;
};
// A strip's two triangles, (0 1 2) and (2 1 3) as GL takes them from the strip.
constexpr int kBatchOrder[6] = {0, 1, 2, 2, 1, 3};

// A clear, a quad or a batch of quads as recorded, with every piece of state it is drawn
// with, so that two frames compare command by command. A batch uses the matrix and pixel
// slots of `data`; its vertices lie in the frame's vertex list.
struct GpuCommand {
    bool clear = false;
    GLuint framebuffer = 0;
    std::uint32_t color = 0;  // of a clear
    GLint viewport[4] = {};
    BlendMode blend = BlendMode::Normal;
    TextureFilter filter = TextureFilter::Point;
    GLuint texture = 0;
    GLuint source = 0;          // the framebuffer of `texture` when it is a render target
    std::uint64_t version = 0;  // of `texture`, when the command was recorded
    std::size_t batchFirst = 0;
    std::size_t batchCount = 0;  // vertices; 0 for a single quad
    float data[kSlotCount][4] = {};

    bool operator==(const GpuCommand&) const = default;
};

// The GL context and the objects every draw shares. Textures keep it alive, so that a texture
// that outlives the device frees nothing twice: once the device is gone, `alive` is false and
// the GL names died with the context.
//
// Draws are recorded and sent to GL when the frame is presented or its pixels are needed. A
// frame recorded exactly like the one the window shows, with no picture changed by anything
// else in between, is not drawn again: a page waiting for a click costs no rendering. A
// render target that a frame draws from and draws into, and had not cleared before drawing
// from it, holds what earlier frames left there (a picture fed back into itself): such a
// frame is always drawn. A target the frame only draws from (a picture made once and laid
// every frame) holds what it held when the same frame was last drawn.
class GpuContext {
public:
    GlFunctions gl;
    SDL_GLContext context = nullptr;
    bool alive = false;
    GLuint program = 0;
    GLint dataLocation = -1;
    GLuint vertexArray = 0;
    // Batches of quads: their own program, vertex array and buffer.
    GLuint batchProgram = 0;
    GLint batchDataLocation = -1;
    GLuint batchVertexArray = 0;
    GLuint batchBuffer = 0;
    bool batchBound = false;  // the batch program is the current one
    GLuint samplers[2] = {};  // by TextureFilter
    GLuint white = 0;         // 1x1 opaque white: "no texture" modulates to the vertex colour
    GLint maxTextureSize = 0;

    std::vector<GpuCommand> frame;  // recorded since the last Present
    std::vector<BatchVertex> frameVertices;
    std::size_t executed = 0;       // how many of `frame` GL has been given
    std::vector<GpuCommand> shown;  // the frame the window shows
    std::vector<BatchVertex> shownVertices;
    bool changed = true;  // a texture, target or the back buffer changed this frame

    // Sends the recorded commands not yet sent to GL.
    void Flush();
    // Whether the frame draws from a target that it draws into and had not cleared before.
    bool FeedsBack() const;
    // The index in `frame` of the last clear of the framebuffer; frame.size() for none.
    std::size_t LastClear(GLuint framebuffer) const;
    // Before GL changes a picture outside the recorded commands: what was recorded before
    // sees the picture as it was, and the frame is drawn.
    void Touch() {
        Flush();
        changed = true;
    }
};

}  // namespace Platform
