// Little-endian int32 and raw byte runs out of a whole file in memory, every read checked
// against the bytes that remain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Objects {

class Int32Reader {
public:
    Int32Reader(const unsigned char* data, std::size_t length) : m_data(data), m_length(length) {}

    std::size_t Remaining() const { return m_length - m_position; }
    bool ReadInt(std::int32_t& value);
    // `count` bytes as they are, cut at the first zero byte.
    bool ReadBytes(std::size_t count, std::string& text);

private:
    const unsigned char* m_data;
    std::size_t m_length;
    std::size_t m_position = 0;
};

}  // namespace Objects
