// The command record of the graphics device: clears and draws as recorded with their state,
// the record of a target since its last clear and its comparison, dropping that record for a
// picture laid instead, and the test for a frame that feeds a target back into itself.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/gpu.h"
#include "platform/gpu_context.h"

namespace Platform {

// Snapshots the bound state into a command, so the frame can be replayed or compared later without
// the live device. The target is m_target when set, else the back buffer, and framebuffer 0 when
// neither exists. A clear stores the framebuffer only and keeps every other field as constructed.
GpuCommand GpuDevice::Record(bool clear) const {
    GpuCommand command;
    command.clear = clear;
    const GpuTexture* target = m_target ? m_target : m_backBuffer.get();
    command.framebuffer = target ? target->m_framebuffer : 0;
    if (clear) return command;  // a clear depends on its target alone
    command.viewport[0] = static_cast<GLint>(m_viewport.x);
    command.viewport[1] = static_cast<GLint>(m_viewport.y);
    command.viewport[2] = static_cast<GLint>(m_viewport.width);
    command.viewport[3] = static_cast<GLint>(m_viewport.height);
    command.blend = m_blend;
    command.filter = m_filter;
    command.texture = m_texture;
    command.source = m_textureTarget;
    command.version = m_textureVersion;
    return command;
}

// Nothing reaches the GPU here: the clear is appended to the context's frame, with its color still
// packed as ARGB.
void GpuDevice::Clear(std::uint32_t argb) {
    GpuCommand command = Record(true);
    command.color = argb;
    m_context->frame.push_back(command);
}

namespace {

// Unpacks ARGB into RGBA floats from 0 to 1, so 0x80FF0000 gives {1, 0, 0, 0.502}.
void ToFloats(std::uint32_t argb, float* color) {
    color[0] = ((argb >> 16) & 0xFF) / 255.0f;
    color[1] = ((argb >> 8) & 0xFF) / 255.0f;
    color[2] = (argb & 0xFF) / 255.0f;
    color[3] = ((argb >> 24) & 0xFF) / 255.0f;
}

}  // namespace

// The world matrix is multiplied by the view-projection once per command, so later changes to
// either matrix leave the recorded draw as it was.
GpuCommand GpuDevice::RecordDraw() const {
    GpuCommand command = Record(false);
    auto& data = command.data;
    const Matrix4 transform = m_world * m_viewProjection;
    std::memcpy(data[kMatrixSlot], transform.m, sizeof transform.m);
    // Half a pixel in clip space is one over the viewport size.
    float* pixel = data[kPixelSlot];
    // An 800 by 600 viewport gives 0.00125 and about 0.00167. A zero side stores 0 instead of
    // dividing by zero.
    pixel[0] = m_viewport.width ? 1.0f / static_cast<float>(m_viewport.width) : 0.0f;
    pixel[1] = m_viewport.height ? 1.0f / static_cast<float>(m_viewport.height) : 0.0f;
    return command;
}

// A single quad travels inside the command itself: corner i fills slots kPositionSlot + i,
// kTexCoordSlot + i and kColorSlot + i, and frameVertices is left untouched.
void GpuDevice::DrawQuad(const Quad& quad) {
    GpuCommand command = RecordDraw();
    auto& data = command.data;
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& vertex = quad[i];
        float* position = data[kPositionSlot + i];
        position[0] = vertex.x;
        position[1] = vertex.y;
        position[2] = vertex.z;
        // w is 1 so the recorded matrix moves the corner as a point.
        position[3] = 1.0f;
        float* texCoord = data[kTexCoordSlot + i];
        texCoord[0] = vertex.u;
        texCoord[1] = vertex.v;
        ToFloats(vertex.color, data[kColorSlot + i]);
    }
    m_context->frame.push_back(command);
}

void GpuDevice::DrawQuads(std::span<const Quad> quads) {
    // An empty span records nothing, rather than a batch of zero vertices. Such a batch could not
    // be told from a single quad, because the recorders below treat only batchCount > 0 as a
    // batch.
    if (quads.empty()) return;
    GpuCommand command = RecordDraw();
    std::vector<BatchVertex>& vertices = m_context->frameVertices;
    // The command names its vertices by range in the shared frameVertices: batchFirst is the size
    // before appending. With 3 quads and a kBatchOrder of n entries, the range holds 3n vertices.
    command.batchFirst = vertices.size();
    command.batchCount = quads.size() * std::size(kBatchOrder);
    for (const Quad& quad : quads) {
        for (const int index : kBatchOrder) {
            const QuadVertex& vertex = quad[index];
            BatchVertex& out = vertices.emplace_back();
            out.position[0] = vertex.x;
            out.position[1] = vertex.y;
            out.position[2] = vertex.z;
            ToFloats(vertex.color, out.color);
            out.texCoord[0] = vertex.u;
            out.texCoord[1] = vertex.v;
        }
    }
    m_context->frame.push_back(command);
}

// Holds a copy of the commands and of the batch vertices they use, with each batchFirst rebased to
// index these vertices instead of frameVertices.
struct GpuRecordData {
    std::vector<GpuCommand> commands;
    std::vector<BatchVertex> vertices;
};

// Records that share one data object, both null included, are equal without comparing contents.
// Otherwise both must hold data with equal commands and vertices, so a null record never equals a
// non-null one.
bool GpuRecord::operator==(const GpuRecord& other) const {
    if (m_data == other.m_data) return true;
    return m_data && other.m_data && m_data->commands == other.m_data->commands &&
           m_data->vertices == other.m_data->vertices;
}

// Scans from the end for the latest clear of framebuffer. frame.size() is the not-found answer,
// and callers compare against it.
std::size_t GpuContext::LastClear(GLuint framebuffer) const {
    for (std::size_t i = frame.size(); i-- > 0;)
        if (frame[i].clear && frame[i].framebuffer == framebuffer) return i;
    return frame.size();
}

// Copies the commands drawn into the current target since its last clear, so that a later frame
// can be compared with ==. Null when the target has no clear in this frame, or when a later
// command draws elsewhere or samples a texture target. With the clear at index 4 of a 7-command
// frame, commands 5 and 6 are copied; a clear as the last command yields a record with no
// commands.
std::optional<GpuRecord> GpuDevice::RecordSinceClear() const {
    const GpuContext& context = *m_context;
    // Record(true) resolves the target exactly as recording does, so the framebuffer matches what
    // was stored.
    const GLuint framebuffer = Record(true).framebuffer;
    const std::size_t clear = context.LastClear(framebuffer);
    if (clear == context.frame.size()) return std::nullopt;
    auto data = std::make_shared<GpuRecordData>();
    for (std::size_t i = clear + 1; i < context.frame.size(); ++i) {
        GpuCommand command = context.frame[i];
        // A target read may hold anything; another target's draws are not this one's.
        if (command.framebuffer != framebuffer || command.source) return std::nullopt;
        if (command.batchCount) {
            const auto first =
                context.frameVertices.begin() + static_cast<std::ptrdiff_t>(command.batchFirst);
            // A batch that starts at frameVertices 120 and is copied first becomes batchFirst 0
            // here.
            command.batchFirst = data->vertices.size();
            data->vertices.insert(data->vertices.end(), first,
                                  first + static_cast<std::ptrdiff_t>(command.batchCount));
        }
        data->commands.push_back(command);
    }
    GpuRecord record;
    record.m_data = std::move(data);
    return record;
}

// Takes back every command after the current target's last clear, so a picture can be laid on the
// cleared target instead. Returns true also when that tail is empty.
bool GpuDevice::DropSinceClear() {
    GpuContext& context = *m_context;
    const GLuint framebuffer = Record(true).framebuffer;
    const std::size_t clear = context.LastClear(framebuffer);
    // Refused when the target has no clear, or when context.executed exceeds clear + 1; read as a
    // count of commands already run, that means a command after the clear has run.
    if (clear == context.frame.size() || context.executed > clear + 1) return false;
    const auto dropped = context.frame.begin() + static_cast<std::ptrdiff_t>(clear + 1);
    // Only a tail drawn wholly into this target is erased, since a command for another target
    // inside it would be lost with the rest.
    if (std::any_of(dropped, context.frame.end(),
                    [&](const GpuCommand& c) { return c.framebuffer != framebuffer; }))
        return false;
    // The batches' vertices are the last ones recorded.
    const auto batch = std::find_if(dropped, context.frame.end(),
                                    [](const GpuCommand& c) { return c.batchCount > 0; });
    // frameVertices is cut at the first dropped batch's start, say 240, which removes its vertices
    // and all later ones. A tail without a batch leaves the vertices as they are.
    if (batch != context.frame.end()) context.frameVertices.resize(batch->batchFirst);
    context.frame.erase(dropped, context.frame.end());
    return true;
}

// True when a command samples a target that the frame draws into or clears, and no clear of that
// target comes before the sampling command. The sequence [draw into 5 reading 5] feeds back;
// [clear 5, draw into 3 reading 5] does not. The first test spans the whole frame, including the
// sampling command itself.
bool GpuContext::FeedsBack() const {
    // With clearsOnly set, only clears count. The search covers frame.begin() up to last,
    // excluding last.
    const auto into = [this](GLuint target, auto last, bool clearsOnly) {
        return std::any_of(frame.begin(), last, [&](const GpuCommand& command) {
            return command.framebuffer == target && (command.clear || !clearsOnly);
        });
    };
    for (auto command = frame.begin(); command != frame.end(); ++command) {
        if (command->source && into(command->source, frame.end(), false) &&
            !into(command->source, command, true))
            return true;
    }
    return false;
}

}  // namespace Platform
