// Settings documents for the tests, made by the settings writer and edited as text.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "setting/SettingManager.h"
#include "setting/SettingWriter.h"

namespace SettingTest {

inline std::string Write(const Setting::SettingManager& settings) {
    std::ostringstream out;
    Setting::WriteSettings(settings, out);
    return out.str();
}

inline void Read(Setting::SettingManager& settings, const std::string& document) {
    std::istringstream in(document);
    settings.Read(in);
}

// `text` with the first occurrence of `from` replaced; fails the test when there is none.
inline std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace SettingTest
