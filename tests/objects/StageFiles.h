// What the stage commands read, written into a fixture's game tree: characters "hero" and
// "mina" (two expressions, a cheek, one back and two front animations) and the face
// "heroface" on one sheet, the accessory "lantern" with two animated parts, the backgrounds
// "room.png" and "town.png" and the event picture "ev.png".
#pragma once

#include <string>

namespace ObjectsTest {

// `Base` is an ObjectsFixture or derives from one.
template <typename Base>
class WithStageFiles : public Base {
protected:
    void WriteStageFiles() {
        this->WritePicture("Resource/Texture/Character/hero.png", 512, 512);
        for (const char* name : {"hero", "mina"})
            this->WriteCompiled(std::string("Resource/Object/Character/") + name + ".tsobj",
                                CharacterDescription(name));
        this->WriteCompiled("Resource/Object/Face/heroface.tsobj",
                            CharacterDescription("heroface"));
        this->WritePicture("Resource/Texture/Accessory/sparkle.png", 128, 64);
        this->WriteCompiled("Resource/Object/Accessory/lantern.tsobj", kAccessoryDescription);
        this->WritePicture("Resource/Texture/Background/room.png", 256, 144);
        this->WritePicture("Resource/Texture/Background/town.png", 1024, 576, 40);
        this->WritePicture("Resource/Texture/Event/ev.png", 64, 64);
    }

    static std::string CharacterDescription(const std::string& name) {
        return "character\nname " + name +
               "\nimage hero.png\nanchor 128 0\nbase 0 0 256 256\n"
               "face normal 64 24\nframe 256 0 64 64\nface smile 64 24\nframe 320 0 64 64\n"
               "eyes normal 88 84\nframe 256 128 40 12\ncheek blush 80 112\n"
               "frame 256 208 48 8\nmouth normal 108 124\nframe 256 176 20 8\n"
               "back glow 96 0\npart 10 256 256 32 32\npart 10 288 256 32 32\n"
               "front heart 200 60\npart 6 384 256 16 16\n"
               "front star 10 10\npart 6 400 256 16 16\npart 6 416 256 16 16\n";
    }
    static constexpr const char* kAccessoryDescription =
        "accessory\nname lantern\nimage sparkle.png\nanchor 32 -32\nboard 0 0 64 64\n"
        "animation flame 24 -10\npart 4 64 0 16 16\n"
        "animation glint 4 4\npart 4 80 0 16 16\npart 4 96 0 16 16\n";
};

}  // namespace ObjectsTest
