// Compiles the readable text descriptions of object files (.tsobj), layout files (.tslay) and
// animation frame files (.frm) into their binary form. Used by tessel_objc and by the tests
// that read the compiled files back through the engine's loaders.
//
// Text form: one field per line, a keyword and its values separated by blanks (values hold
// no blanks); blank lines and lines starting with "#" are skipped. The first line is the
// kind: "button", "scrollbar", "accessory" or "character" (an object file), "layout" or
// "frames". Fields may come in any order; lists keep the order of their lines.
//
//   button     name N / image FILE / sound [NAME] / normal, hover, pressed, disabled U V W H /
//              mode [WORD] / tag [TEXT]                    (sound, mode and tag optional)
//   scrollbar  name N / image FILE / orientation vertical|horizontal / min V / max V /
//              track, thumb, drag U V W H
//   accessory  name N / image FILE / anchor X Y / board U V W H /
//              animation NAME X Y, followed by its lines  part DURATION U V W H
//   character  name N / image FILE / anchor X Y / base U V W H /
//              face|eyes|cheek|mouth NAME X Y, followed by  frame U V W H
//              back|front NAME X Y (animations), followed by  part DURATION U V W H
//   layout     board NAME X Y IMAGE U V W H / button X Y FILE[#NEWNAME] /
//              accessory X Y FILE / scrollbar X Y FILE     (one entry per line, in order)
//   frames     image FILE / sheet W H / cell W H / frame DURATION [SECOND] (one per frame)
//
// Text is UTF-8; object and layout files keep it, frame files hold the image name in CP932.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "utility/TextConversion.h"

namespace Objc {

class Compiler {
public:
    // The compiled bytes, or nothing with the reason in `error` ("line N: ...").
    std::optional<std::string> Compile(std::string_view text, std::string& error) {
        m_out.clear();
        m_error.clear();
        Parse(text);
        if (m_error.empty()) {
            if (m_lines.empty())
                Fail(0, "empty description");
            else
                Emit();
        }
        error = m_error;
        if (!m_error.empty()) return std::nullopt;
        return m_out;
    }

private:
    struct Line {
        int number = 0;
        std::string keyword;
        std::vector<std::string> values;
    };
    // A list item (an animation or a body-part set) with the lines that follow it.
    struct Item {
        Line head;
        std::vector<Line> rows;
    };

    void Fail(int line, const std::string& message) {
        if (m_error.empty())
            m_error = (line > 0 ? "line " + std::to_string(line) + ": " : "") + message;
    }

    void Parse(std::string_view text) {
        m_lines.clear();
        std::istringstream in{std::string(text)};
        std::string raw;
        for (int number = 1; std::getline(in, raw); ++number) {
            std::istringstream words(raw);
            Line line;
            line.number = number;
            if (!(words >> line.keyword) || line.keyword[0] == '#') continue;
            for (std::string value; words >> value;) line.values.push_back(value);
            m_lines.push_back(line);
        }
    }

    // Primitives.
    void Int(std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            m_out.push_back(
                static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
    }
    void String(const std::string& text) {
        Int(static_cast<std::int32_t>(text.size()));
        m_out += text;
    }

    bool ToInt(const Line& line, const std::string& text, std::int32_t& value) {
        try {
            std::size_t used = 0;
            const long long parsed = std::stoll(text, &used, 0);
            if (used == text.size() && parsed >= INT32_MIN && parsed <= INT32_MAX) {
                value = static_cast<std::int32_t>(parsed);
                return true;
            }
        } catch (const std::exception&) {
        }
        Fail(line.number, "not a 32-bit integer: " + text);
        return false;
    }
    // Writes `count` integers from the values starting at `first`.
    void Ints(const Line& line, std::size_t first, std::size_t count) {
        if (line.values.size() != first + count) {
            Fail(line.number, line.keyword + " takes " + std::to_string(first + count) + " values");
            return;
        }
        for (std::size_t i = first; i < first + count; ++i) {
            std::int32_t value = 0;
            if (ToInt(line, line.values[i], value)) Int(value);
        }
    }

    // Fields of an object record, by keyword.
    const Line* Field(const std::string& keyword, bool required = true) {
        const Line* found = nullptr;
        for (const Line& line : m_lines) {
            if (line.keyword != keyword) continue;
            if (found) Fail(line.number, keyword + " given twice");
            found = &line;
        }
        if (!found && required) Fail(0, "missing " + keyword);
        return found;
    }
    void StringField(const std::string& keyword, bool required = true) {
        const Line* line = Field(keyword, required);
        if (line && line->values.size() > 1) Fail(line->number, keyword + " takes one value");
        String(line && !line->values.empty() ? line->values[0] : std::string());
    }
    void IntsField(const std::string& keyword, std::size_t count, bool required = true) {
        if (const Line* line = Field(keyword, required))
            Ints(*line, 0, count);
        else
            for (std::size_t i = 0; i < count; ++i) Int(0);
    }

    // Fails on a keyword that is neither a field nor a list keyword nor a row keyword.
    void CheckKeywords(const std::vector<std::string>& allowed) {
        for (std::size_t i = 1; i < m_lines.size(); ++i)
            if (std::find(allowed.begin(), allowed.end(), m_lines[i].keyword) == allowed.end())
                Fail(m_lines[i].number, "unknown keyword " + m_lines[i].keyword);
    }
    // The list items by keyword, each with the rows that follow it; `lists` maps an item
    // keyword to the keyword of its rows.
    std::map<std::string, std::vector<Item>> Items(
        const std::map<std::string, std::string>& lists) {
        std::map<std::string, std::vector<Item>> items;
        Item* current = nullptr;
        std::string rowKeyword;
        for (const Line& line : m_lines) {
            if (const auto list = lists.find(line.keyword); list != lists.end()) {
                items[line.keyword].push_back({line, {}});
                current = &items[line.keyword].back();
                rowKeyword = list->second;
            } else if (line.keyword == "part" || line.keyword == "frame") {
                if (current && line.keyword == rowKeyword)
                    current->rows.push_back(line);
                else
                    Fail(line.number, line.keyword + " does not belong here");
            }
        }
        return items;
    }
    void Head(const Item& item) {
        if (item.head.values.size() != 3) {
            Fail(item.head.number, item.head.keyword + " takes NAME X Y");
            return;
        }
        String(item.head.values[0]);
        Ints(item.head, 1, 2);
    }
    void AnimationList(const std::vector<Item>& animations) {
        Int(static_cast<std::int32_t>(animations.size()));
        for (const Item& animation : animations) {
            Head(animation);
            Int(static_cast<std::int32_t>(animation.rows.size()));
            for (const Line& part : animation.rows) {
                Int(0);
                Ints(part, 0, 5);
            }
        }
    }
    void BodyPartList(const std::vector<Item>& sets) {
        Int(static_cast<std::int32_t>(sets.size()));
        for (const Item& set : sets) {
            Int(0);
            Head(set);
            Int(static_cast<std::int32_t>(set.rows.size()));
            for (const Line& frame : set.rows) Ints(frame, 0, 4);
        }
    }

    void Emit() {
        const std::string kind = m_lines.front().keyword;
        if (!m_lines.front().values.empty()) Fail(m_lines.front().number, "the kind stands alone");
        if (kind == "button")
            Button();
        else if (kind == "scrollbar")
            Scrollbar();
        else if (kind == "accessory")
            Accessory();
        else if (kind == "character")
            Character();
        else if (kind == "layout")
            Layout();
        else if (kind == "frames")
            Frames();
        else
            Fail(m_lines.front().number, "unknown kind " + kind);
    }

    void Button() {
        CheckKeywords(
            {"name", "image", "sound", "normal", "hover", "pressed", "disabled", "mode", "tag"});
        String("button");
        StringField("name");
        StringField("image");
        StringField("sound", false);
        for (const char* board : {"normal", "hover", "pressed", "disabled"}) IntsField(board, 4);
        const Line* mode = Field("mode", false);
        const Line* tag = Field("tag", false);
        if (tag && !mode) Fail(tag->number, "tag needs a mode");
        if (mode) StringField("mode", false);
        if (tag) StringField("tag", false);
    }

    void Scrollbar() {
        CheckKeywords({"name", "image", "orientation", "min", "max", "track", "thumb", "drag"});
        String("scrollbar");
        StringField("name");
        StringField("image");
        if (const Line* line = Field("orientation")) {
            const std::string value = line->values.size() == 1 ? line->values[0] : "";
            if (value == "vertical" || value == "horizontal")
                Int(value == "vertical" ? 1 : 0);
            else
                Fail(line->number, "orientation is vertical or horizontal");
        }
        IntsField("min", 1);
        IntsField("max", 1);
        for (const char* board : {"track", "thumb", "drag"}) IntsField(board, 4);
    }

    void Accessory() {
        CheckKeywords({"name", "image", "anchor", "board", "animation", "part"});
        const auto items = Items({{"animation", "part"}});
        String("accessory");
        StringField("name");
        StringField("image");
        IntsField("anchor", 2, false);
        IntsField("board", 4);
        AnimationList(ItemsOf(items, "animation"));
    }

    void Character() {
        CheckKeywords({"name", "image", "anchor", "base", "face", "eyes", "cheek", "mouth", "back",
                       "front", "frame", "part"});
        const auto items = Items({{"face", "frame"},
                                  {"eyes", "frame"},
                                  {"cheek", "frame"},
                                  {"mouth", "frame"},
                                  {"back", "part"},
                                  {"front", "part"}});
        String("character");
        StringField("name");
        StringField("image");
        IntsField("anchor", 2, false);
        IntsField("base", 4);
        for (const char* set : {"face", "eyes", "cheek", "mouth"})
            BodyPartList(ItemsOf(items, set));
        AnimationList(ItemsOf(items, "back"));
        AnimationList(ItemsOf(items, "front"));
    }

    static std::vector<Item> ItemsOf(const std::map<std::string, std::vector<Item>>& items,
                                     const std::string& keyword) {
        const auto it = items.find(keyword);
        return it == items.end() ? std::vector<Item>{} : it->second;
    }

    void Layout() {
        std::vector<const Line*> entries(m_lines.size() - 1);
        for (std::size_t i = 1; i < m_lines.size(); ++i) entries[i - 1] = &m_lines[i];
        Int(static_cast<std::int32_t>(entries.size()));
        for (const Line* entry : entries) {
            const bool board = entry->keyword == "board";
            if (!board && entry->keyword != "button" && entry->keyword != "accessory" &&
                entry->keyword != "scrollbar") {
                Fail(entry->number, "unknown entry " + entry->keyword);
                return;
            }
            if (entry->values.size() != (board ? 8u : 3u)) {
                Fail(entry->number, board ? "board takes NAME X Y IMAGE U V W H"
                                          : entry->keyword + " takes X Y FILE");
                return;
            }
            Int(0);
            std::int32_t x = 0, y = 0;
            ToInt(*entry, entry->values[board ? 1 : 0], x);
            ToInt(*entry, entry->values[board ? 2 : 1], y);
            Int(x);
            Int(y);
            String(entry->keyword);
            if (board) {
                String(entry->values[0]);
                String(entry->values[3]);
                for (std::size_t i = 4; i < 8; ++i) {
                    std::int32_t value = 0;
                    ToInt(*entry, entry->values[i], value);
                    Int(value);
                }
            } else {
                String(entry->values[2]);
            }
        }
    }

    void Frames() {
        CheckKeywords({"image", "sheet", "cell", "frame"});
        const Line* image = Field("image");
        const std::string name =
            image && image->values.size() == 1 ? Utility::Utf8ToString(image->values[0]) : "";
        if (image && name.empty()) Fail(image->number, "image takes one name with a CP932 form");
        String(name);
        IntsField("sheet", 2);
        IntsField("cell", 2);
        std::vector<const Line*> frames;
        for (const Line& line : m_lines)
            if (line.keyword == "frame") frames.push_back(&line);
        Int(static_cast<std::int32_t>(frames.size()));
        for (const Line* frame : frames) {
            if (frame->values.empty() || frame->values.size() > 2) {
                Fail(frame->number, "frame takes DURATION [SECOND]");
                return;
            }
            Ints(*frame, 0, frame->values.size());
            if (frame->values.size() == 1) Int(0);
        }
    }

    std::vector<Line> m_lines;
    std::string m_out;
    std::string m_error;
};

}  // namespace Objc
