/*
 * Keeps a game-sized render target and a quad to show it. BeginRenderTarget saves the current
 * target, switches to the game picture and clears it. EndRenderTarget restores the saved target,
 * and DrawRenderTarget copies the picture onto the current target at the place ComputePlacement
 * gives. Create must run first, since the draw needs the quad.
 */
#include "drawing/Screen.h"

#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Matrix.h"
#include "drawing/Vertex.h"
#include "setting/SettingManager.h"

namespace Drawing {
namespace {

const DirectXGraphics* Graphics() { return DirectXGraphics::GetInstance(); }

}  // namespace

Screen::Screen() = default;
Screen::~Screen() = default;

Screen::Placement Screen::ComputePlacement(bool fullScreen, int backBufferWidth,
                                           int backBufferHeight, int gameWidth, int gameHeight) {
    // Windowed, or with no game width to divide by, the picture is placed 1:1 at the origin.
    if (!fullScreen || gameWidth <= 0) return {0, 0, gameWidth, gameHeight};
    // Example: a 1920 x 1080 back buffer with a 640 x 480 game gives scale 3, a 1920 x 1440
    // picture and top (1080 - 1440) / 2 = -180. A 1280 x 1024 back buffer gives a 1280 x 960
    // picture at top 32.
    const float scale = static_cast<float>(backBufferWidth) / static_cast<float>(gameWidth);
    const int width = static_cast<int>(static_cast<float>(gameWidth) * scale);
    const int height = static_cast<int>(static_cast<float>(gameHeight) * scale);
    return {(backBufferWidth - width) / 2, (backBufferHeight - height) / 2, width, height};
}

void Screen::Create(Platform::GpuDevice* device) {
    if (!device) return;
    m_renderTarget.reset();
    m_quad = std::make_unique<Vertex>();
    // Without a quad no render target is made either, and DrawRenderTarget then does nothing.
    if (!m_quad->Create()) {
        Debug::DebugManager::Log("Screen: create vertex failed.\n");
        m_quad.reset();
        return;
    }
    const DirectXGraphics* graphics = Graphics();
    m_quad->m_width = graphics ? graphics->GetGameWidth() : 0;
    m_quad->m_height = graphics ? graphics->GetGameHeight() : 0;
    // White corners and full opacity show the texture's colours unchanged.
    m_quad->m_colors.fill(0xFFFFFFFF);
    m_quad->m_opacity = 255;
    m_quad->SetTextureCoordinates(0.0f, 0.0f, 1.0f, 1.0f);
    CreateRenderTarget(device);
}

int Screen::CreateRenderTarget(Platform::GpuDevice* device) {
    const DirectXGraphics* graphics = Graphics();
    if (!device || !graphics) return 0;
    Platform::GpuResult result = Platform::GpuResult::Ok;
    m_renderTarget =
        device->CreateRenderTarget(graphics->GetGameWidth(), graphics->GetGameHeight(), result);
    if (!m_renderTarget) {
        Debug::DebugManager::Log("RenderTarget: create texture failed." + DescribeFailure(result));
        return 0;
    }
    return 1;
}

void Screen::ReleaseRenderTarget() { m_renderTarget.reset(); }

int Screen::BeginRenderTarget(Platform::GpuDevice* device) {
    if (!device || !m_renderTarget) return 0;
    m_savedTarget = device->GetRenderTarget();
    if (!device->SetRenderTarget(m_renderTarget.get())) {
        // Clearing the saved target on failure keeps EndRenderTarget from switching anything.
        m_savedTarget.reset();
        return 0;
    }
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    const std::uint32_t color = settings ? settings->m_systemSetting.backgroundColor : 0;
    // The alpha byte is cleared: 0xFF336699 clears to 0x00336699.
    device->Clear(color & 0x00FFFFFF);
    return 1;
}

void Screen::EndRenderTarget(Platform::GpuDevice* device) {
    // The optional tells "nothing saved" apart from a saved null, which is the back buffer.
    if (!device || !m_savedTarget) return;
    device->SetRenderTarget(*m_savedTarget);
    m_savedTarget.reset();
}

void Screen::DrawRenderTarget(Platform::GpuDevice* device) {
    const DirectXGraphics* graphics = Graphics();
    if (!device || !m_quad || !m_renderTarget || !graphics) return;
    // The placement follows the player's full-screen option, not IsWindowed.
    const Placement placement = ComputePlacement(
        DirectXGraphics::IsFullScreenOptionOn(), graphics->GetBackBufferWidth(),
        graphics->GetBackBufferHeight(), graphics->GetGameWidth(), graphics->GetGameHeight());
    m_quad->m_width = placement.width;
    m_quad->m_height = placement.height;
    m_quad->Update();
    device->SetTransform(Platform::TransformKind::World,
                         MatrixTranslation(static_cast<float>(placement.left),
                                           static_cast<float>(placement.top), 0.0f));
    // Linear filtering smooths the scaled copy in full screen.
    device->SetTextureFilter(Platform::TextureFilter::Linear);
    device->SetBlendMode(Platform::BlendMode::Normal);
    device->SetTexture(m_renderTarget.get());
    device->DrawQuad(m_quad->m_vertices);
    // Unbinding keeps later draws from sampling the game picture.
    device->SetTexture(nullptr);
}

}  // namespace Drawing
