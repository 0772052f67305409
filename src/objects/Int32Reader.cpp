/*
 * A bounds-checked cursor over a borrowed buffer: a read that finds too few bytes remaining fails
 * without moving the position.
 */
#include "objects/Int32Reader.h"

#include <string_view>

#include "io/LittleEndian.h"

namespace Objects {

bool Int32Reader::ReadInt(std::int32_t& value) {
    if (Remaining() < 4) return false;
    value = static_cast<std::int32_t>(IO::LoadU32(m_data + m_position));
    m_position += 4;
    return true;
}

bool Int32Reader::ReadBytes(std::size_t count, std::string& text) {
    if (Remaining() < count) return false;
    const auto* bytes = reinterpret_cast<const char*>(m_data + m_position);
    const std::string_view run(bytes, count);
    // The full count is consumed even when a zero byte cuts the text, so the next read stays
    // aligned.
    text.assign(run.substr(0, run.find('\0')));
    m_position += count;
    return true;
}

}  // namespace Objects
