/*
 * Plays a stop-motion animation from one sprite sheet. Load reads the ".frm" frame file, from the
 * archives or the disk depending on a setting, and fills the sizes and per-frame durations. It
 * then makes one quad the size of a single cell. Update advances the current frame against the
 * millisecond clock and the play mode. DrawWith points the quad at that frame's cell, mirrored as
 * the flags say, and draws it. Reset clears all of this, and the destructor calls it.
 */
#include "objects/StopMotionAnimation.h"

#include <cstdint>
#include <memory>

#include "debug/DebugManager.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "objects/Int32Reader.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "setting/SettingManager.h"

namespace Objects {
namespace {

constexpr char kAnimationFolder[] = "Animation\\";

// The texture folder's path plus the animation subfolder. With no file manager this is an empty
// string, so the frame file path becomes just the name plus ".frm".
std::string AnimationFolder() {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    return files ? files->GetPath(IO::FileManager::Texture) + kAnimationFolder : std::string();
}

// The whole file, from the archives when the settings say so; false when it is not there.
bool ReadWhole(const std::string& path, std::unique_ptr<unsigned char[]>& buffer,
               std::size_t& length) {
    // A nonzero pack setting sends every read to the archives, and a file missing there fails with
    // no second try on the disk.
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (settings && settings->m_systemSetting.pack != 0) {
        const IO::PackedFileManager* packed = IO::PackedFileManager::GetInstance();
        return packed && packed->ReadFile(path, buffer, length);
    }
    const auto native = Platform::ToNativePath(path);
    return native && Platform::ReadWholeFile(*native, buffer, length);
}

}  // namespace

void StopMotionAnimation::Update() {
    if (!m_quad || m_playMode == kStopped || m_frameCount < 1) return;
    // A frame index left out of range, for instance by a later load with fewer frames, restarts at
    // 0.
    if (m_currentFrame < 0 || m_currentFrame >= m_frameCount) m_currentFrame = 0;
    const std::uint32_t now = Platform::GetMilliseconds();
    const int duration = m_durations[static_cast<std::size_t>(m_currentFrame)];
    // The unsigned difference survives the clock wrapping: a last switch of 4294967290 and now 10
    // give 16. Each duration counts from the moment of the switch, so a late update delays every
    // following frame.
    if (static_cast<std::int64_t>(now - m_lastSwitch) < duration) return;
    m_lastSwitch = now;
    if (++m_currentFrame >= m_frameCount) {
        m_currentFrame = 0;
        if (m_playMode == kOnce) m_playMode = kStopped;
    }
}

void StopMotionAnimation::DrawWith(const Drawing::Matrix* parent) {
    if (!m_quad) return;
    // The cell is chosen at draw time, so a frame change made by Update shows on the next draw.
    SetFrameSource(m_currentFrame);
    const Drawing::Matrix matrix = ObjectMatrix(parent);
    m_quad->Draw(&matrix);
}

bool StopMotionAnimation::Load(const std::string& name) {
    if (name.empty()) return false;
    std::string imagePath;
    if (!ReadFrameFile(name, imagePath)) {
        Debug::DebugManager::Log("StopMotionAnimation: cannot read frame file (" + name + ")");
        return false;
    }
    // A cell size of zero fails without a log entry and makes no quad.
    if (m_frameWidth == 0 || m_frameHeight == 0) return false;
    if (Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance())
        m_quad.reset(boards->CreateBoardWithImage(m_frameWidth, m_frameHeight, imagePath));
    return true;
}

bool StopMotionAnimation::ReadFrameFile(const std::string& name, std::string& imagePath) {
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t length = 0;
    if (!ReadWhole(AnimationFolder() + name + ".frm", buffer, length)) return false;
    Int32Reader reader(buffer.get(), length);

    std::int32_t nameLength = 0;
    std::string imageName;
    if (!reader.ReadInt(nameLength) || nameLength < 0 ||
        !reader.ReadBytes(static_cast<std::size_t>(nameLength), imageName))
        return false;
    std::int32_t sizes[4] = {};
    for (std::int32_t& size : sizes)
        if (!reader.ReadInt(size)) return false;
    std::int32_t count = 0;
    if (!reader.ReadInt(count)) return false;
    // Every frame record is 8 bytes: a count the file cannot hold is malformed.
    if (count > 0 && static_cast<std::size_t>(count) > reader.Remaining() / 8) return false;

    std::vector<int> durations, secondValues;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t duration = 0, second = 0;
        if (!reader.ReadInt(duration) || !reader.ReadInt(second)) return false;
        durations.push_back(duration);
        secondValues.push_back(second);
    }
    // Fields are written only after every record has parsed, so a failed read leaves the previous
    // animation's values as they were.
    m_sheetWidth = sizes[0];
    m_sheetHeight = sizes[1];
    m_frameWidth = sizes[2];
    m_frameHeight = sizes[3];
    // The count comes from the records actually read; a negative count reads none and gives zero
    // frames, which Update then ignores.
    m_frameCount = static_cast<int>(durations.size());
    m_durations = std::move(durations);
    m_secondValues = std::move(secondValues);
    imagePath = AnimationFolder() + imageName;
    return true;
}

void StopMotionAnimation::SetFrameSource(int frame) {
    if (!m_quad || frame < 0 || frame >= m_frameCount || m_frameWidth <= 0 || m_frameHeight <= 0)
        return;
    // Example: a 512-wide sheet with 128-wide frames has 4 columns, so frame 5 starts at left 128,
    // one frame height down. A sheet narrower than one frame gives 0 columns and leaves the quad's
    // source unchanged.
    const int columns = m_sheetWidth / m_frameWidth;
    if (columns <= 0) return;
    // 64-bit: the sizes come from the file, and a cell past the int range is no cell.
    const std::int64_t left = std::int64_t{m_frameWidth} * (frame % columns);
    const std::int64_t top = std::int64_t{m_frameHeight} * (frame / columns);
    if (left + m_frameWidth > INT32_MAX || top + m_frameHeight > INT32_MAX) return;
    const auto x = static_cast<int>(left);
    const auto y = static_cast<int>(top);
    if (m_flipHorizontal)
        m_quad->SetSourcePositionFlippedH(x, y);
    else if (m_flipVertical)
        m_quad->SetSourcePositionFlippedV(x, y);
    else
        m_quad->SetSourcePosition(x, y);
}

// The quad is released and play stops; the flip flags are kept.
void StopMotionAnimation::Reset() {
    m_quad.reset();
    m_sheetWidth = m_sheetHeight = m_frameWidth = m_frameHeight = 0;
    m_frameCount = 0;
    m_currentFrame = 0;
    m_lastSwitch = 0;
    m_playMode = kStopped;
    m_durations.clear();
    m_secondValues.clear();
}

}  // namespace Objects
