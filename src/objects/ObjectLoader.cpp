/*
 * Opens an object file, reads its type word and hands the rest of the file to the reader of that
 * word. The sub-record readers here read boards, animations and body-part sets field by field,
 * each stopping at the first read that fails. Lists grow one fully read element at a time, so a
 * false return can leave the elements read so far in the target list; the record readers then
 * discard the whole object.
 */
#include "objects/ObjectLoader.h"

#include <cstdint>

#include "debug/DebugManager.h"
#include "objects/CharacterBodyParts.h"
#include "objects/ObjectLoaders.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace Objects {
namespace {

// The path with every "Object\Character\" read as "Object\PatchedCharacter\".
std::string PatchCharacterPath(const std::string& path) {
    static const std::string from = "Object\\Character\\";
    static const std::string to = "Object\\PatchedCharacter\\";
    std::string patched;
    std::size_t start = 0;
    // Example: "Object\Character\a.tsobj" matches at 0, appends the replacement, moves start past
    // the 17 matched bytes, then appends "a.tsobj" to give "Object\PatchedCharacter\a.tsobj".
    for (;;) {
        // found counts from start, not from the beginning of the path.
        const std::size_t found = Utility::FindText(std::string_view(path).substr(start), from);
        if (found == std::string::npos) break;
        patched.append(path, start, found).append(to);
        start += found + from.size();
    }
    return patched.append(path, start);
}

}  // namespace

std::unique_ptr<Object> ObjectLoader::LoadObject(const std::string& path) {
    std::string target = path;
    const int patch =
        Variable::GetIntVariable("CharacterPatch", Variable::SystemVariableManager::GetInstance());
    if (patch > 0) target = PatchCharacterPath(target);

    std::unique_ptr<Object> object;
    std::string word;
    // A missing file, an unreadable or empty type word, or a word with no reader leaves object
    // null.
    if (m_file.Open(target) && m_file.ReadString(word) && !word.empty()) {
        if (std::unique_ptr<IObjectLoader> loader = CreateObjectLoader(word))
            object = loader->Load(*this);
    }
    // Closed on every path, so the same loader can open the next file.
    m_file.Close();
    if (!object) Debug::DebugManager::Log("object file load error(" + target + ")");
    return object;
}

bool ObjectLoader::ReadBoard(Board& board) {
    // Read into a temporary so the caller's board changes only when all four values are read and
    // valid.
    Board read;
    if (!ReadInt(read.u) || !ReadInt(read.v) || !ReadInt(read.width) || !ReadInt(read.height))
        return false;
    if (!IsSheetRectangle(read)) return false;
    board = read;
    return true;
}

bool ObjectLoader::IsSheetRectangle(const Board& board) {
    // Widened to 64 bits so the sum cannot overflow: u = 2147483000 with width 1000 gives
    // 2147484000, past INT32_MAX, and is rejected.
    return board.u >= 0 && board.v >= 0 && board.width >= 0 && board.height >= 0 &&
           std::int64_t{board.u} + board.width <= INT32_MAX &&
           std::int64_t{board.v} + board.height <= INT32_MAX;
}

bool ObjectLoader::ReadAnimationPart(AnimationParts& part) {
    std::int32_t ignored = 0;
    // The first int32 of each part is read and discarded.
    return ReadInt(ignored) && ReadInt(part.m_duration) && ReadBoard(part.m_board);
}

bool ObjectLoader::ReadAnimation(Animation& animation) {
    IO::IntPair position;
    std::int32_t count = 0;
    if (!ReadString(animation.m_name) || !ReadPair(position) || !ReadInt(count)) return false;
    animation.m_x = static_cast<float>(position.first);
    animation.m_y = static_cast<float>(position.second);
    // Grown one read part at a time: the count alone never sizes anything.
    for (std::int32_t i = 0; i < count; ++i) {
        auto part = std::make_unique<AnimationParts>();
        if (!ReadAnimationPart(*part)) return false;
        animation.m_parts.push_back(std::move(part));
    }
    return true;
}

bool ObjectLoader::ReadAnimationList(AnimationList& animations) {
    std::int32_t count = 0;
    if (!ReadInt(count)) return false;
    // A count of zero or below reads no element and succeeds.
    for (std::int32_t i = 0; i < count; ++i) {
        auto animation = std::make_unique<Animation>();
        if (!ReadAnimation(*animation)) return false;
        animations.push_back(std::move(animation));
    }
    return true;
}

bool ObjectLoader::ReadBodyParts(BodyParts& set) {
    IO::IntPair position;
    std::int32_t count = 0;
    if (!ReadString(set.m_name) || !ReadPair(position) || !ReadInt(count)) return false;
    set.m_x = position.first;
    set.m_y = position.second;
    for (std::int32_t i = 0; i < count; ++i) {
        auto frame = std::make_unique<Board>();
        if (!ReadBoard(*frame)) return false;
        set.m_frames.push_back(std::move(frame));
    }
    return true;
}

bool ObjectLoader::ReadBodyPartsList(BodyPartsList& sets) {
    std::int32_t count = 0;
    if (!ReadInt(count)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t ignored = 0;
        auto set = std::make_unique<BodyParts>();
        if (!ReadInt(ignored) || !ReadBodyParts(*set)) return false;
        sets.push_back(std::move(set));
    }
    return true;
}

}  // namespace Objects
