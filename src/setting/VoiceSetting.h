// Lip-sync thresholds (a voice's 16-bit gain above low shows mouth frame 1, above high frame
// 2) and the voice names, which nothing reads.
#pragma once

#include <string>
#include <vector>

namespace Setting {

struct VoiceSetting {
    int mouseThresholdLow = 0;
    int mouseThresholdHigh = 0;
    std::vector<std::string> characterVoiceName;
};

}  // namespace Setting
