/*
 * Splits a CP932 reading into one string per character, using the character length found at each
 * offset.
 */
#include "objects/Ruby.h"

#include "scenario/Cp932.h"

namespace Objects {

void Ruby::SetReading(const std::string& reading) {
    for (std::size_t at = 0; at < reading.size();) {
        const std::size_t length = Scenario::CharLengthAt(reading, at);
        m_readingLetters.push_back(reading.substr(at, length));
        at += length;
    }
}

}  // namespace Objects
