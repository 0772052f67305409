// The graphics device of the game window: OpenGL 3.3 core behind the drawing rules of the
// engine (which were written for Direct3D 9).
//
// The rules it keeps:
// - Matrices are row-vector matrices (v' = v * M), as the engine composes them; the device
//   multiplies world * view * projection itself.
// - Pixel centres lie at integer coordinates: a vertex at x = -0.5 lies on the left edge of
//   pixel 0. The engine shifts its quads by -0.5; the device adds +0.5 pixel in the shader.
// - Every picture in memory is top-down 32-bit BGRA (the byte order B, G, R, A), rows of
//   exactly width * 4 bytes, also the render targets the device reads back.
// - A quad is four vertices in the order top-right, bottom-right, top-left, bottom-left,
//   drawn as a triangle strip; colour = vertex colour * texel, or the vertex colour alone
//   without a texture. X8R8G8B8 textures read as opaque.
// - The back buffer is a picture of the presentation size owned by the device; Present copies
//   it onto the window, which is windowed or desktop full screen as the parameters say,
//   stretched to the client size the window really has (Window::GetClientSize).
// - Clears and draws are recorded and reach GL when the frame is presented or read back. A
//   frame recorded exactly like the one the window shows, with no texture uploaded and no
//   target made in between, is not drawn again, nor presented unless the window was exposed.
//   A frame that draws from a render target it also draws into, before clearing it there, is
//   always drawn; a target the frame only draws from holds what it held when last shown.
//
// Ownership: textures are shared (std::shared_ptr), as several boards and the movie renderer
// hold the same one. A managed texture keeps a CPU copy that Lock/Unlock expose and that is
// uploaded the next time the texture is drawn; render targets live only on the GPU. A texture
// told that nothing reads its pixels (DropCopyOnUpload: pictures from files) frees its copy
// once uploaded; a later Lock reads the pixels back from GL and keeps the copy from then on.
//
// Threads: every device call belongs to the main thread, and one device exists at a time. A
// managed texture may be locked and written on another thread while its owner's lock keeps
// the main thread from drawing it (the texture is told that lock: drawing it without the lock
// held stops a checked build); a texture that drops its copy is locked on the main thread
// only.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

class Window;
class FrameLock;
class GpuContext;
struct GpuCommand;
struct GpuRecordData;

// Row-major 4x4 matrix, m[row][column], for row vectors.
struct Matrix4 {
    float m[4][4];
};
// a * b: apply a first, then b.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

struct Viewport {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// One vertex of a quad, 24 bytes: position, ARGB colour, texture coordinates.
struct QuadVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 24);
using Quad = std::array<QuadVertex, 4>;

enum class TransformKind { World, View, Projection };

// 0 normal: src * a + dst * (1 - a); 1 additive: src * a + dst; 2 subtractive:
// dst * (1 - a) - src * a; 3 source colour: src * a + dst * src.
enum class BlendMode { Normal, Additive, Subtractive, SourceColor };

// Point for the engine's quads, linear for the scaled copy of the game picture.
enum class TextureFilter { Point, Linear };

enum class GpuResult { Ok, InvalidCall, OutOfVideoMemory, OutOfMemory, Failed };

enum class TextureFormat { A8R8G8B8, X8R8G8B8 };

struct DisplaySize {
    int width = 0;
    int height = 0;
};

// The size of the desktop the window is on (full screen uses it).
DisplaySize GetDesktopSize(const Window& window);

// While alive, GetDesktopSize answers this size; for tests of the full-screen rules.
class ManualDesktopSize {
public:
    explicit ManualDesktopSize(DisplaySize size);
    ~ManualDesktopSize();
    ManualDesktopSize(const ManualDesktopSize&) = delete;
    ManualDesktopSize& operator=(const ManualDesktopSize&) = delete;
};

class GpuTexture {
public:
    struct LockedRect {
        std::uint8_t* bits;  // top-left pixel; null for a render target
        int pitch;           // bytes from one row to the next
    };

    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    TextureFormat GetFormat() const { return m_format; }
    bool IsRenderTarget() const { return m_renderTarget; }
    // A number no other texture had, taken anew at every Unlock: two reads that give the same
    // number saw the same pixels. Render targets keep their first (drawing does not count).
    std::uint64_t GetVersion() const { return m_version; }

    // The CPU copy of a managed texture. Unlock marks it for upload before the next draw.
    LockedRect Lock();
    void Unlock();
    // Frees the CPU copy at the next upload: for pictures nothing reads or writes later.
    void DropCopyOnUpload() { m_keepCopy = false; }
    // Whether the CPU copy is in memory now.
    bool HasCopy() const;
    // The lock under which another thread writes this texture; the main thread holds it
    // whenever it draws the texture (which uploads what was written).
    void SetWriterLock(const FrameLock* lock) { m_writerLock = lock; }

private:
    friend class GpuDevice;
    GpuTexture(std::shared_ptr<GpuContext> context, int width, int height, TextureFormat format,
               bool renderTarget);

    std::shared_ptr<GpuContext> m_context;
    int m_width;
    int m_height;
    TextureFormat m_format;
    bool m_renderTarget;
    // Reads the pixels back from GL into a new CPU copy that stays.
    void RestoreCopy();

    std::vector<std::uint32_t> m_pixels;  // managed only; empty once dropped after upload
    bool m_keepCopy = true;
    const FrameLock* m_writerLock = nullptr;
    std::atomic<bool> m_dirty{true};  // the CPU copy changed since the last upload
    std::atomic<std::uint64_t> m_version;
    unsigned m_name = 0;         // GL texture
    unsigned m_framebuffer = 0;  // render targets only
};

// What a render target was given since its last clear in a frame (GpuDevice::RecordSinceClear):
// its draws with all their state and the versions of the textures they read. Two equal
// records drew the same pixels.
class GpuRecord {
public:
    bool operator==(const GpuRecord& other) const;

private:
    friend class GpuDevice;
    std::shared_ptr<const GpuRecordData> m_data;
};

class GpuDevice {
public:
    struct PresentParameters {
        int backBufferWidth = 0;
        int backBufferHeight = 0;
        bool windowed = true;
    };

    // A GL context for the window (created with the OpenGL flag) and a back buffer of the
    // parameters' size; the window mode is applied as by Reset. Null, with a line on standard
    // error, when no GL 3.3 core context can be made.
    static std::unique_ptr<GpuDevice> Create(Window& window, const PresentParameters& parameters);
    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    // Applies new parameters: the window goes windowed with a client area of the back-buffer
    // size, or desktop full screen; the back buffer is made again at the new size (black).
    GpuResult Reset(const PresentParameters& parameters);
    const PresentParameters& GetParameters() const { return m_parameters; }

    // A managed texture (CPU copy, contents zero) or a render target of the exact size.
    std::shared_ptr<GpuTexture> CreateTexture(int width, int height, TextureFormat format,
                                              GpuResult& result);
    // A managed texture that takes `pixels` (width * height, rows of width) as its CPU copy.
    std::shared_ptr<GpuTexture> CreateTexture(int width, int height, TextureFormat format,
                                              std::vector<std::uint32_t>&& pixels,
                                              GpuResult& result);
    std::shared_ptr<GpuTexture> CreateRenderTarget(int width, int height, GpuResult& result);

    // Null is the back buffer. Setting a target also sets the viewport to the whole target.
    bool SetRenderTarget(GpuTexture* target);
    GpuTexture* GetRenderTarget() const { return m_target; }
    void Clear(std::uint32_t argb);
    void SetViewport(const Viewport& viewport);
    void SetTransform(TransformKind kind, const Matrix4& matrix);
    const Matrix4& GetTransform(TransformKind kind) const;
    const Viewport& GetViewport() const { return m_viewport; }
    void SetBlendMode(BlendMode mode);
    void SetTextureFilter(TextureFilter filter);
    // Null draws the vertex colours alone.
    void SetTexture(GpuTexture* texture);
    void DrawQuad(const Quad& quad);
    // The quads in one draw call, with the pixels of drawing them one after the other.
    void DrawQuads(std::span<const Quad> quads);

    // The record of what the current target was given since its last clear in this frame.
    // None when it could not tell equal pixels: no clear of the target in this frame, or a
    // draw since then that reads a render target or goes to another target.
    std::optional<GpuRecord> RecordSinceClear() const;
    // Forgets what the current target was given since its last clear (none of it reaches GL),
    // for a caller that lays an exact picture of its result instead. False, forgetting
    // nothing, when there is no such clear, other targets were drawn since, or part of it was
    // sent to GL already.
    bool DropSinceClear();

    // Shows the back buffer in the window.
    void Present();
    // Frames given to GL since the device was made (the others repeated the shown one).
    std::uint64_t GetDrawnFrames() const { return m_drawnFrames; }
    // Copies a render target (null: the back buffer) into top-down BGRA rows of `pitch` bytes.
    bool ReadPixels(const GpuTexture* target, void* bits, int pitch);
    // Waits until every command issued so far has run; for measurements.
    void Finish();

private:
    GpuDevice(Window& window, std::shared_ptr<GpuContext> context);
    // A command with the current target, viewport, blend, filter and texture.
    GpuCommand Record(bool clear) const;
    // A draw with the current transform and the viewport's pixel offset.
    GpuCommand RecordDraw() const;
    void Upload(GpuTexture& texture);

    Window& m_window;
    std::shared_ptr<GpuContext> m_context;
    PresentParameters m_parameters;
    std::shared_ptr<GpuTexture> m_backBuffer;
    GpuTexture* m_target = nullptr;
    unsigned m_texture = 0;        // GL texture of the next draw
    unsigned m_textureTarget = 0;  // its framebuffer when it is a render target
    std::uint64_t m_textureVersion = 0;
    BlendMode m_blend = BlendMode::Normal;
    TextureFilter m_filter = TextureFilter::Point;
    std::uint32_t m_presentedExposures;  // the window's exposure count at the last Present
    std::uint64_t m_drawnFrames = 0;
    Viewport m_viewport;
    Matrix4 m_world;
    Matrix4 m_viewProjection;  // view * projection, kept up to date
    Matrix4 m_view;
    Matrix4 m_projection;
};

}  // namespace Platform
