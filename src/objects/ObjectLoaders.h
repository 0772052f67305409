// The readers of the object-file records, one per type word; each reads its record straight
// into a new object and initialises it, or gives null at the first field it cannot read.
#pragma once

#include <memory>
#include <string>

#include "objects/ObjectLoader.h"

namespace Objects {

// The reader of a type word ("character", "accessory", "button", "scrollbar"); null for any
// other word.
std::unique_ptr<IObjectLoader> CreateObjectLoader(const std::string& word);

class CharacterLoader : public IObjectLoader {
public:
    std::unique_ptr<Object> Load(ObjectLoader& loader) override;
};

class AccessoryLoader : public IObjectLoader {
public:
    std::unique_ptr<Object> Load(ObjectLoader& loader) override;
};

class ButtonLoader : public IObjectLoader {
public:
    std::unique_ptr<Object> Load(ObjectLoader& loader) override;
};

class ScrollbarLoader : public IObjectLoader {
public:
    std::unique_ptr<Object> Load(ObjectLoader& loader) override;
};

}  // namespace Objects
