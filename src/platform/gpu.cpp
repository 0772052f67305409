// The graphics device: the GL context and its two shader programs, textures and render
// targets, uploads, sending the recorded commands to GL (platform/gpu_record.cpp records
// them), presentation and read-back.
#include "platform/gpu.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>

#include "platform/check.h"
#include "platform/frame_lock.h"
#include "platform/gpu_context.h"
#include "platform/window.h"

namespace Platform {

namespace {

// Every target is stored top-down (row 0 at the top, like the textures the CPU fills), so
// clip-space y is negated. Before that, the vertex moves half a pixel right and down: the
// engine puts pixel centres on integers, GL on integers + 0.5.
const char* const kVertexShader = R"(#version 330 core
uniform vec4 u_data[17];
out vec4 v_color;
out vec2 v_texCoord;
void main() {
    mat4 transform = mat4(u_data[0], u_data[1], u_data[2], u_data[3]);
    vec4 p = transform * u_data[4 + gl_VertexID];
    p.x += p.w * u_data[16].x;
    p.y = -(p.y - p.w * u_data[16].y);
    gl_Position = p;
    v_texCoord = u_data[8 + gl_VertexID].xy;
    v_color = u_data[12 + gl_VertexID];
}
)";

// The same for a batch: the matrix and the offset in u_data, the vertices in attributes.
const char* const kBatchVertexShader = R"(#version 330 core
uniform vec4 u_data[5];
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_texCoord;
out vec4 v_color;
out vec2 v_texCoord;
void main() {
    mat4 transform = mat4(u_data[0], u_data[1], u_data[2], u_data[3]);
    vec4 p = transform * a_position;
    p.x += p.w * u_data[4].x;
    p.y = -(p.y - p.w * u_data[4].y);
    gl_Position = p;
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Shared by both programs: the vertex colour times the texture sample; with no texture set, the
// 1x1 white texture makes this the plain vertex colour.
const char* const kFragmentShader = R"(#version 330 core
uniform sampler2D u_texture;
in vec4 v_color;
in vec2 v_texCoord;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_texCoord); }
)";

// The starting value of the world, view, projection and cached view-projection matrices.
Matrix4 Identity() {
    Matrix4 result{};
    for (int i = 0; i < 4; ++i) result.m[i][i] = 1.0f;
    return result;
}

// Set by ManualDesktopSize, cleared by its destructor; while set, GetDesktopSize answers it
// without asking SDL.
std::optional<DisplaySize> g_manualDesktop;

// Returns the shader name, or 0 after printing at most 1023 characters of the log, so callers test
// it as a boolean.
GLuint Compile(const GlFunctions& gl, GLenum kind, const char* source) {
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "GL shader compilation failed: %s\n", log);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// Links `program` from the two sources and points its sampler at unit 0; false, with a line
// on standard error, when either fails.
bool Link(const GlFunctions& gl, const char* vertexSource, GLuint& program, GLint& dataLocation) {
    // The fragment shader is compiled again for each program; both share the same source.
    const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        if (vertex) gl.DeleteShader(vertex);
        if (fragment) gl.DeleteShader(fragment);
        return false;
    }
    program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them with the program.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "GL program link failed: %s\n", log);
        return false;
    }
    // Both vertex shaders name their uniform array u_data: 5 vec4 in the batch program, 17 in the
    // single-quad one.
    dataLocation = gl.GetUniformLocation(program, "u_data");
    // Setting the sampler needs the program current; unit 0 matches ActiveTexture(GL_TEXTURE0) and
    // the BindSampler(0, …) calls in Flush.
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "u_texture"), 0);
    return true;
}

// Leaves the single quads' program current.
bool BuildProgram(GpuContext& context) {
    // Batch first, so the single-quad program ends current; if the batch link fails, the second is
    // not attempted.
    return Link(context.gl, kBatchVertexShader, context.batchProgram, context.batchDataLocation) &&
           Link(context.gl, kVertexShader, context.program, context.dataLocation);
}

// Makes the context-wide objects: the batch vertex array with its buffer, the empty single-quad
// vertex array, two samplers, the white texture and the texture-size limit.
void MakeSharedObjects(GpuContext& context) {
    const GlFunctions& gl = context.gl;
    // The core profile draws only with a vertex array bound; the quads come from uniforms.
    gl.GenVertexArrays(1, &context.batchVertexArray);
    gl.BindVertexArray(context.batchVertexArray);
    gl.GenBuffers(1, &context.batchBuffer);
    // VertexAttribPointer records the buffer bound now into the batch vertex array, so Flush only
    // rebinds the buffer to refill it.
    gl.BindBuffer(GL_ARRAY_BUFFER, context.batchBuffer);
    const auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
        gl.VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                               reinterpret_cast<const void*>(offset));
        gl.EnableVertexAttribArray(index);
    };
    // Three position floats feed a vec4 attribute; GL supplies w = 1.
    attribute(0, 3, offsetof(BatchVertex, position));
    attribute(1, 4, offsetof(BatchVertex, color));
    attribute(2, 2, offsetof(BatchVertex, texCoord));
    // Left bound: single quads take their corners from u_data by gl_VertexID, with no attributes.
    gl.GenVertexArrays(1, &context.vertexArray);
    gl.BindVertexArray(context.vertexArray);

    // Index 0 is nearest (TextureFilter::Point in Flush), index 1 linear; both wrap with repeat.
    gl.GenSamplers(2, context.samplers);
    const GLint filters[2] = {GL_NEAREST, GL_LINEAR};
    for (int i = 0; i < 2; ++i) {
        gl.SamplerParameteri(context.samplers[i], GL_TEXTURE_MIN_FILTER, filters[i]);
        gl.SamplerParameteri(context.samplers[i], GL_TEXTURE_MAG_FILTER, filters[i]);
        gl.SamplerParameteri(context.samplers[i], GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl.SamplerParameteri(context.samplers[i], GL_TEXTURE_WRAP_T, GL_REPEAT);
    }

    // Read as BGRA bytes, this is opaque white.
    const std::uint32_t white = 0xFFFFFFFF;
    gl.ActiveTexture(GL_TEXTURE0);
    gl.GenTextures(1, &context.white);
    gl.BindTexture(GL_TEXTURE_2D, context.white);
    // One level only, so the texture is complete without mipmaps.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);

    // The upper bound that CheckSize applies to both sides.
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &context.maxTextureSize);
    // Blending stays on for the whole context; ApplyBlend only changes its equation and factors.
    gl.Enable(GL_BLEND);
}

// Width and height must each lie in 1 to maxTextureSize; with a limit of 16384, a 0x10 or 16385x1
// request is InvalidCall.
GpuResult CheckSize(const GpuContext& context, int width, int height) {
    if (width <= 0 || height <= 0 || width > context.maxTextureSize ||
        height > context.maxTextureSize)
        return GpuResult::InvalidCall;
    return GpuResult::Ok;
}

// Makes the GL texture of `texture` with storage of its size; X8R8G8B8 reads alpha as 1.
GpuResult AllocateName(const GlFunctions& gl, GLuint& name, int width, int height,
                       TextureFormat format, const void* pixels) {
    gl.GetError();  // start from a clean error state
    gl.GenTextures(1, &name);
    gl.BindTexture(GL_TEXTURE_2D, name);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Whatever alpha bytes the pixels carry, sampling reads alpha as 1.
    if (format == TextureFormat::X8R8G8B8)
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    // Storage is always RGBA8 filled from BGRA bytes; render targets pass null pixels, leaving the
    // contents undefined until drawn.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    switch (gl.GetError()) {
        case GL_NO_ERROR:
            return GpuResult::Ok;
        case GL_OUT_OF_MEMORY:
            return GpuResult::OutOfVideoMemory;
        case GL_INVALID_VALUE:
        case GL_INVALID_OPERATION:
            return GpuResult::InvalidCall;
        default:
            return GpuResult::Failed;
    }
}

// Normal gives src·a + dst·(1−a). Additive gives dst + src·a. Subtractive gives dst·(1−a) − src·a,
// so dst 200, src 100, a 0.5 gives 100 − 50 = 50. SourceColor gives src·a + dst·src.
void ApplyBlend(const GlFunctions& gl, BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal:
            gl.BlendEquation(GL_FUNC_ADD);
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            gl.BlendEquation(GL_FUNC_ADD);
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case BlendMode::Subtractive:
            gl.BlendEquation(GL_FUNC_REVERSE_SUBTRACT);
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::SourceColor:
            gl.BlendEquation(GL_FUNC_ADD);
            gl.BlendFunc(GL_SRC_ALPHA, GL_SRC_COLOR);
            break;
    }
}

}  // namespace

// Plain row-by-column product: result[r][c] sums a[r][k]·b[k][c] over k; SetTransform multiplies
// view by projection in that order.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 result{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.m[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column] +
                                    a.m[row][2] * b.m[2][column] + a.m[row][3] * b.m[3][column];
    return result;
}

// A negative display index (the window's display unknown) falls back to display 0; a failed mode
// query returns a value-initialised DisplaySize.
DisplaySize GetDesktopSize(const Window& window) {
    if (g_manualDesktop) return *g_manualDesktop;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window.GetNativeWindow());
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return {};
    return {mode.w, mode.h};
}

ManualDesktopSize::ManualDesktopSize(DisplaySize size) { g_manualDesktop = size; }

ManualDesktopSize::~ManualDesktopSize() { g_manualDesktop.reset(); }

// ---------------------------------------------------------------------------------------------
// Textures

namespace {

// A process-wide counter, atomic because textures may be made or unlocked on any thread; the first
// value is 1, so 0 is never a version and SetTexture can use it for "no texture".
std::uint64_t NextTextureVersion() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

// No GL object is made here: ordinary textures get theirs in Upload, render targets in
// CreateRenderTarget.
GpuTexture::GpuTexture(std::shared_ptr<GpuContext> context, int width, int height,
                       TextureFormat format, bool renderTarget)
    : m_context(std::move(context)),
      m_width(width),
      m_height(height),
      m_format(format),
      m_renderTarget(renderTarget),
      m_version(NextTextureVersion()) {}

GpuTexture::~GpuTexture() {
    // After the device is gone the GL context is deleted, so a texture outliving it makes no GL
    // calls.
    if (!m_context->alive) return;
    // Recorded draws may still name this texture or target.
    m_context->Flush();
    const GlFunctions& gl = m_context->gl;
    if (m_framebuffer) gl.DeleteFramebuffers(1, &m_framebuffer);
    if (m_name) gl.DeleteTextures(1, &m_name);
}

// Render targets have no CPU pixels and answer null with pitch 0; the pitch is width·4 bytes. A
// copy dropped after an upload is read back from GL first.
GpuTexture::LockedRect GpuTexture::Lock() {
    if (m_renderTarget) return {nullptr, 0};
    if (m_pixels.empty()) RestoreCopy();
    return {reinterpret_cast<std::uint8_t*>(m_pixels.data()), m_width * 4};
}

void GpuTexture::RestoreCopy() {
    // Something reads or writes the pixels after all: the copy stays from now on.
    m_keepCopy = true;
    // Zero-filled first, so with no GL name or no live context the copy is transparent black.
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height, 0);
    if (!m_name || !m_context->alive) return;
    const GlFunctions& gl = m_context->gl;
    gl.BindTexture(GL_TEXTURE_2D, m_name);
    // Rows packed at exactly the texture width; ReadPixels changes this setting and puts it back
    // to 0.
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl.GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, m_pixels.data());
}

bool GpuTexture::HasCopy() const { return !m_pixels.empty(); }

// A new version tells version-keyed users the picture changed; the dirty flag makes the next
// SetTexture upload it.
void GpuTexture::Unlock() {
    m_version = NextTextureVersion();
    m_dirty = true;
}

// ---------------------------------------------------------------------------------------------
// Device

std::unique_ptr<GpuDevice> GpuDevice::Create(Window& window, const PresentParameters& parameters) {
    // A 3.3 core context, which the "#version 330 core" shaders need.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    auto context = std::make_shared<GpuContext>();
    context->context = SDL_GL_CreateContext(window.GetNativeWindow());
    if (!context->context) {
        std::fprintf(stderr, "SDL_GL_CreateContext failed: %s\n", SDL_GetError());
        return nullptr;
    }
    context->alive = true;
    // On failure, alive is cleared before the context is deleted.
    if (!context->gl.Load() || !BuildProgram(*context)) {
        context->alive = false;
        SDL_GL_DeleteContext(context->context);
        return nullptr;
    }
    // Needs the programs linked, and the context loaded and current.
    MakeSharedObjects(*context);
    // Presentation waits for the display's refresh, as the default presentation interval did.
    SDL_GL_SetSwapInterval(1);

    std::unique_ptr<GpuDevice> device(new GpuDevice(window, std::move(context)));
    // On failure the device is destroyed, deleting its GL objects and the context.
    if (device->Reset(parameters) != GpuResult::Ok) return nullptr;
    return device;
}

// Exposures start one behind the window's, so the first Present copies to the window even when
// nothing was redrawn.
GpuDevice::GpuDevice(Window& window, std::shared_ptr<GpuContext> context)
    : m_window(window),
      m_context(std::move(context)),
      m_texture(m_context->white),
      m_presentedExposures(window.GetExposures() - 1),
      m_world(Identity()),
      m_viewProjection(Identity()),
      m_view(Identity()),
      m_projection(Identity()) {}

GpuDevice::~GpuDevice() {
    // What was recorded and never presented is not drawn.
    m_context->frame.clear();
    m_context->frameVertices.clear();
    m_context->executed = 0;
    // The back buffer is dropped while alive is still true, so its destructor deletes its GL
    // objects; textures held elsewhere that outlive the device later see alive false.
    m_target = nullptr;
    m_backBuffer.reset();
    const GlFunctions& gl = m_context->gl;
    gl.DeleteTextures(1, &m_context->white);
    gl.DeleteSamplers(2, m_context->samplers);
    gl.DeleteVertexArrays(1, &m_context->vertexArray);
    gl.DeleteVertexArrays(1, &m_context->batchVertexArray);
    gl.DeleteBuffers(1, &m_context->batchBuffer);
    gl.DeleteProgram(m_context->program);
    gl.DeleteProgram(m_context->batchProgram);
    m_context->alive = false;
    SDL_GL_DeleteContext(m_context->context);
}

// Windowed mode leaves full screen and sizes the window to the back buffer; otherwise desktop full
// screen is used, with no mode change.
GpuResult GpuDevice::Reset(const PresentParameters& parameters) {
    SDL_Window* window = m_window.GetNativeWindow();
    if (parameters.windowed) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, parameters.backBufferWidth, parameters.backBufferHeight);
    } else {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    m_context->Touch();
    m_target = nullptr;
    // The old back buffer goes first; its destructor flushes any recorded commands that name it.
    m_backBuffer.reset();
    GpuResult result = GpuResult::Ok;
    m_backBuffer =
        CreateRenderTarget(parameters.backBufferWidth, parameters.backBufferHeight, result);
    // On failure there is no back buffer, m_parameters keeps its old value, and Present does
    // nothing.
    if (!m_backBuffer) return result;
    m_parameters = parameters;
    // Makes the back buffer the target and sets the viewport to its whole size.
    SetRenderTarget(nullptr);
    // Black at once, outside the recorded frames.
    const GlFunctions& gl = m_context->gl;
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_backBuffer->m_framebuffer);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    return GpuResult::Ok;
}

std::shared_ptr<GpuTexture> GpuDevice::CreateTexture(int width, int height, TextureFormat format,
                                                     GpuResult& result) {
    // Checked before allocating, so an oversized request never attempts a huge vector; 4096x4096
    // is 16,777,216 pixels, 64 MiB.
    if (CheckSize(*m_context, width, height) != GpuResult::Ok) {
        result = GpuResult::InvalidCall;
        return nullptr;
    }
    try {
        // A zero-filled vector: the texture starts transparent black.
        return CreateTexture(width, height, format,
                             std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height),
                             result);
    } catch (const std::bad_alloc&) {
        result = GpuResult::OutOfMemory;
        return nullptr;
    }
}

std::shared_ptr<GpuTexture> GpuDevice::CreateTexture(int width, int height, TextureFormat format,
                                                     std::vector<std::uint32_t>&& pixels,
                                                     GpuResult& result) {
    result = CheckSize(*m_context, width, height);
    // The pixel count must be exactly width·height: a 2x2 texture with 3 pixels is InvalidCall.
    if (result == GpuResult::Ok && pixels.size() != static_cast<std::size_t>(width) * height)
        result = GpuResult::InvalidCall;
    if (result != GpuResult::Ok) return nullptr;
    // The pixels are adopted as the CPU copy; GL storage is made later, by Upload.
    std::shared_ptr<GpuTexture> texture(new GpuTexture(m_context, width, height, format, false));
    texture->m_pixels = std::move(pixels);
    return texture;
}

std::shared_ptr<GpuTexture> GpuDevice::CreateRenderTarget(int width, int height,
                                                          GpuResult& result) {
    result = CheckSize(*m_context, width, height);
    if (result != GpuResult::Ok) return nullptr;
    const GlFunctions& gl = m_context->gl;
    m_context->Touch();
    // Always X8R8G8B8, so sampling a target reads alpha as 1.
    std::shared_ptr<GpuTexture> target(
        new GpuTexture(m_context, width, height, TextureFormat::X8R8G8B8, true));
    result = AllocateName(gl, target->m_name, width, height, TextureFormat::X8R8G8B8, nullptr);
    // On failure the discarded GpuTexture's destructor deletes any name already made.
    if (result != GpuResult::Ok) return nullptr;
    gl.GenFramebuffers(1, &target->m_framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, target->m_framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->m_name, 0);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        result = GpuResult::Failed;
        return nullptr;
    }
    return target;
}

bool GpuDevice::SetRenderTarget(GpuTexture* target) {
    // A texture that is not a render target is refused, and the current target stays as it was.
    if (target && !target->m_renderTarget) return false;
    m_target = target;
    // Null selects the back buffer; before a successful Reset there is none, and false is returned
    // with m_target already cleared.
    const GpuTexture* current = m_target ? m_target : m_backBuffer.get();
    if (!current) return false;
    Viewport whole;
    whole.width = static_cast<std::uint32_t>(current->m_width);
    whole.height = static_cast<std::uint32_t>(current->m_height);
    // Changing target always resets the viewport to the new target's whole size.
    SetViewport(whole);
    return true;
}

void GpuDevice::SetViewport(const Viewport& viewport) { m_viewport = viewport; }

// The world matrix is stored alone; only a view or projection change recomputes the cached
// view-projection product.
void GpuDevice::SetTransform(TransformKind kind, const Matrix4& matrix) {
    switch (kind) {
        case TransformKind::World:
            m_world = matrix;
            return;
        case TransformKind::View:
            m_view = matrix;
            break;
        case TransformKind::Projection:
            m_projection = matrix;
            break;
    }
    m_viewProjection = m_view * m_projection;
}

const Matrix4& GpuDevice::GetTransform(TransformKind kind) const {
    switch (kind) {
        case TransformKind::World:
            return m_world;
        case TransformKind::View:
            return m_view;
        case TransformKind::Projection:
            return m_projection;
    }
    // Reached only for a value outside the enumeration.
    return m_world;
}

void GpuDevice::SetBlendMode(BlendMode mode) { m_blend = mode; }

void GpuDevice::SetTextureFilter(TextureFilter filter) { m_filter = filter; }

void GpuDevice::Upload(GpuTexture& texture) {
    const GlFunctions& gl = m_context->gl;
    m_context->Touch();
    // Cleared before the copy: a write that lands during the upload marks it again.
    texture.m_dirty = false;
    // With an existing name, the whole picture is replaced in place at the size it was made with.
    if (texture.m_name) {
        gl.BindTexture(GL_TEXTURE_2D, texture.m_name);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.m_width, texture.m_height, GL_BGRA,
                         GL_UNSIGNED_BYTE, texture.m_pixels.data());
    } else if (AllocateName(gl, texture.m_name, texture.m_width, texture.m_height, texture.m_format,
                            texture.m_pixels.data()) != GpuResult::Ok) {
        // Tried again at the next draw.
        gl.DeleteTextures(1, &texture.m_name);
        texture.m_name = 0;
        texture.m_dirty = true;
        return;
    }
    // GL holds the picture now (in main memory too, on a software renderer).
    if (!texture.m_keepCopy) std::vector<std::uint32_t>().swap(texture.m_pixels);
}

void GpuDevice::SetTexture(GpuTexture* texture) {
    // A texture with a writer lock may be drawn only while this thread holds that FrameLock
    // through lock().
    TESSEL_CHECK(!texture || !texture->m_writerLock || texture->m_writerLock->IsHeldHere(),
                 "a texture another thread writes is drawn without its owner's lock");
    // Render targets are never uploaded; their pictures live only in GL.
    if (texture && !texture->m_renderTarget && texture->m_dirty) Upload(*texture);
    // Null, or a failed upload (name 0), draws with the white texture.
    m_texture = texture && texture->m_name ? texture->m_name : m_context->white;
    m_textureTarget = texture && texture->m_renderTarget ? texture->m_framebuffer : 0;
    m_textureVersion = texture ? texture->GetVersion() : 0;
}

// Runs the recorded commands from `executed` to the end; `executed` survives between calls, so
// later flushes continue where this one stopped.
void GpuContext::Flush() {
    if (executed == frame.size()) return;
    // Each flush starts from unknown GL state: uploads and read-backs between flushes bind
    // their own objects.
    std::optional<GpuCommand> applied;
    for (; executed < frame.size(); ++executed) {
        const GpuCommand& command = frame[executed];
        if (!applied || applied->framebuffer != command.framebuffer)
            gl.BindFramebuffer(GL_FRAMEBUFFER, command.framebuffer);
        if (command.clear) {
            // 0xAARRGGBB becomes floats: 0xFF336699 gives r 0.2, g 0.4, b 0.6, a 1.
            gl.ClearColor(((command.color >> 16) & 0xFF) / 255.0f,
                          ((command.color >> 8) & 0xFF) / 255.0f, (command.color & 0xFF) / 255.0f,
                          ((command.color >> 24) & 0xFF) / 255.0f);
            gl.Clear(GL_COLOR_BUFFER_BIT);
            // A clear changes only the bound framebuffer; if it is the first command, `applied`
            // stays empty and the next draw sets everything.
            if (applied) applied->framebuffer = command.framebuffer;
            continue;
        }
        if (!applied || !std::equal(std::begin(command.viewport), std::end(command.viewport),
                                    std::begin(applied->viewport)))
            gl.Viewport(command.viewport[0], command.viewport[1], command.viewport[2],
                        command.viewport[3]);
        if (!applied || applied->blend != command.blend) ApplyBlend(gl, command.blend);
        if (!applied || applied->filter != command.filter)
            gl.BindSampler(0, samplers[command.filter == TextureFilter::Point ? 0 : 1]);
        if (!applied || applied->texture != command.texture)
            gl.BindTexture(GL_TEXTURE_2D, command.texture);
        const bool batch = command.batchCount > 0;
        // batchBound lives in the context and is kept across flushes, so the program and vertex
        // array switch only when the kind of draw changes.
        if (batch != batchBound) {
            gl.UseProgram(batch ? batchProgram : program);
            gl.BindVertexArray(batch ? batchVertexArray : vertexArray);
            batchBound = batch;
        }
        if (batch) {
            // The matrix rows, then the pixel offset.
            float uniforms[5][4];
            std::memcpy(uniforms, command.data[kMatrixSlot], sizeof(float) * 16);
            std::memcpy(uniforms[4], command.data[kPixelSlot], sizeof(float) * 4);
            gl.Uniform4fv(batchDataLocation, 5, &uniforms[0][0]);
            gl.BindBuffer(GL_ARRAY_BUFFER, batchBuffer);
            // batchCount counts vertices, six per quad as triangles; this command's slice of
            // frameVertices is refilled into the buffer for each draw.
            gl.BufferData(GL_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(command.batchCount * sizeof(BatchVertex)),
                          frameVertices.data() + command.batchFirst, GL_STREAM_DRAW);
            gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(command.batchCount));
        } else {
            // Four strip vertices: gl_VertexID 0–3 picks positions from slots 4–7, texture
            // coordinates from 8–11 and colours from 12–15, with the pixel offset in slot 16.
            gl.Uniform4fv(dataLocation, kSlotCount, &command.data[0][0]);
            gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        applied = command;
    }
}

void GpuDevice::Present() {
    if (!m_backBuffer) return;
    GpuContext& context = *m_context;
    // When the frame equals the last shown one and nothing else forces it, the back buffer already
    // holds that picture and no GL drawing is done.
    const bool redraw = context.changed || context.executed > 0 || context.frame != context.shown ||
                        context.frameVertices != context.shownVertices || context.FeedsBack();
    if (redraw) {
        context.Flush();
        ++m_drawnFrames;
    }
    // The frame is kept as `shown` for the next comparison; clearing after the swap reuses the old
    // shown storage.
    context.shown.swap(context.frame);
    context.shownVertices.swap(context.frameVertices);
    context.frame.clear();
    context.frameVertices.clear();
    context.executed = 0;
    context.changed = false;
    // With nothing redrawn and no new exposure of the window, the window already shows this
    // picture.
    if (!redraw && m_window.GetExposures() == m_presentedExposures) return;
    m_presentedExposures = m_window.GetExposures();

    const GlFunctions& gl = context.gl;
    SDL_Window* window = m_window.GetNativeWindow();
    // The size the window really has: SDL's may be the desktop's when full screen was not
    // granted, and the copy would then land partly outside the window.
    int width = 0, height = 0;
    m_window.GetClientSize(width, height);
    const int sourceWidth = m_backBuffer->m_width;
    const int sourceHeight = m_backBuffer->m_height;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_backBuffer->m_framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window's framebuffer is bottom-up: the copy turns the picture over.
    const bool sameSize = width == sourceWidth && height == sourceHeight;
    // The destination runs from y = height down to 0, which turns the top-down picture over; a
    // linear filter is used only when the sizes differ.
    gl.BlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                       sameSize ? GL_NEAREST : GL_LINEAR);
    // With swap interval 1 this waits for the display's refresh.
    SDL_GL_SwapWindow(window);
}

// The pitch is in bytes and must cover a row and be a multiple of 4, because GL takes the row
// length in pixels: width 640 accepts 2560 and rejects 2562.
bool GpuDevice::ReadPixels(const GpuTexture* target, void* bits, int pitch) {
    const GpuTexture* source = target ? target : m_backBuffer.get();
    if (!source || !source->m_renderTarget || pitch < source->m_width * 4 || pitch % 4 != 0)
        return false;
    // Flushed first so that every draw recorded for the source has landed.
    m_context->Flush();
    const GlFunctions& gl = m_context->gl;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, source->m_framebuffer);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, pitch / 4);
    // Targets are stored top-down, so row 0 of `bits` is the top row.
    gl.ReadPixels(0, 0, source->m_width, source->m_height, GL_BGRA, GL_UNSIGNED_BYTE, bits);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    return true;
}

// Runs every recorded command, then blocks until GL has completed all its work.
void GpuDevice::Finish() {
    m_context->Flush();
    m_context->gl.Finish();
}

}  // namespace Platform
