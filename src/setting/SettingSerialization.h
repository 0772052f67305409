// The settings file's shape: one Boost.Serialization function per record naming its fields
// in file order, shared by the loader and the settings writer so that the two can never
// disagree. Include it only in those translation units: Boost.Serialization is slow to
// compile.
//
// Every field's element is its key with the first letter upper-cased ("companyName" ->
// "CompanyName"); the SETTING_ macros take the key from the member's own name. Colours are
// hexadecimal text. Lists have the shape Boost gives std::vector (count, item_version, then
// one "item" per entry) but are read entry by entry: the count is never trusted for sizing.
#pragma once

#include <algorithm>
#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "debug/DebugManager.h"
#include "setting/SettingManager.h"

namespace Setting::Serialization {

// A key turned into its element name at compile time.
template <std::size_t N>
struct ElementName {
    consteval ElementName(const char (&key)[N]) {
        std::copy_n(key, N, text);
        if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    char text[N]{};
};

// "%x" as the C library reads it: leading white space, an optional 0x, then hexadecimal
// digits up to the first other character. Without digits the colour keeps its value (an
// empty element is the usual way to leave one unset); so does a number wider than 32 bits,
// which "%x" would leave undefined.
inline void ParseColor(const char* element, std::string_view text, std::uint32_t& color) {
    const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string_view::npos) return;
    std::string_view digits = text.substr(start);
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') &&
        isHex(digits[2]))
        digits.remove_prefix(2);
    std::uint32_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (result.ec != std::errc()) {
        Debug::DebugManager::Log(std::string("Settings: ") + element + " \"" + std::string(text) +
                                 "\" is not a 32-bit hexadecimal colour; the default is kept\n");
        return;
    }
    color = value;
}

// Lower-case hexadecimal without prefix, as "ffffffff".
inline std::string FormatColor(std::uint32_t color) {
    char text[8];
    const auto result = std::to_chars(text, text + sizeof text, color, 16);
    return std::string(text, result.ptr);
}

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

// Stands for a std::vector in the archive, so that the list element carries the same class
// attributes that Boost writes for the vector itself.
template <class T>
class List {
public:
    explicit List(std::vector<T>& items) : m_items(items) {}

    template <class Archive>
    void save(Archive& ar, unsigned) const {
        const boost::serialization::collection_size_type count(m_items.size());
        ar << BOOST_SERIALIZATION_NVP(count);
        const boost::serialization::item_version_type item_version(
            boost::serialization::version<T>::value);
        ar << BOOST_SERIALIZATION_NVP(item_version);
        for (const T& item : m_items) ar << boost::serialization::make_nvp("item", item);
    }

    // Each entry is read into a new value and then appended, so a list cut short keeps the
    // entries read so far and a huge count costs nothing until its items are really there.
    template <class Archive>
    void load(Archive& ar, unsigned) {
        m_items.clear();
        boost::serialization::collection_size_type count;
        ar >> BOOST_SERIALIZATION_NVP(count);
        if (ar.get_library_version() > boost::archive::library_version_type(3)) {
            boost::serialization::item_version_type item_version(0);
            ar >> BOOST_SERIALIZATION_NVP(item_version);
        }
        for (std::size_t i = 0; i < count; ++i) {
            T item;
            ar >> boost::serialization::make_nvp("item", item);
            m_items.push_back(std::move(item));
        }
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::vector<T>& m_items;
};

// One element, read or written as the archive goes. A number or text is taken only once its
// end tag has been read: a file cut inside it ("<Size>1" of 18) leaves the default, as it does
// for the elements it never reached.
template <class Archive, class T>
void Transfer(Archive& ar, const char* element, T& value) {
    if constexpr (!Archive::is_loading::value) {
        ar << boost::serialization::make_nvp(element, value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        T read = value;
        ar >> boost::serialization::make_nvp(element, read);
        value = std::move(read);
    } else {
        ar >> boost::serialization::make_nvp(element, value);
    }
}

template <ElementName Name, class Archive, class T>
void Field(Archive& ar, T& value) {
    if constexpr (IsList<T>::value) {
        List<typename T::value_type> list(value);
        Transfer(ar, Name.text, list);
    } else {
        Transfer(ar, Name.text, value);
    }
}

// The document being read, for the fields that an older file may leave out; set by
// SettingManager::Read for the length of the read.
inline thread_local std::istream* t_document = nullptr;

// The element of the item being read, for telling where a fault lies; set as each item starts.
inline thread_local const char* t_item = nullptr;

// Whether the next element of the document is `element` (its start tag, not an end tag);
// the document is left where it was. True when there is no document to look into.
inline bool NextElementIs(const char* element) {
    std::istream* document = t_document;
    if (!document) return true;
    const std::istream::pos_type start = document->tellg();
    if (start == std::istream::pos_type(-1)) return true;
    char text[64] = {};
    *document >> std::ws;
    document->read(text, sizeof text - 1);
    document->clear();
    document->seekg(start);
    // The archive may have taken the "<" already.
    std::string_view next(text);
    if (next.starts_with('<')) next.remove_prefix(1);
    const std::string_view name(element);
    return next.starts_with(name) && next.size() > name.size() &&
           std::string_view(">/ \t\r\n").find(next[name.size()]) != std::string_view::npos;
}

// A field added to the file's shape after files were made without it: such a file leaves
// it as it was (its default). Written always.
template <ElementName Name, class Archive, class T>
void LaterField(Archive& ar, T& value) {
    if constexpr (Archive::is_loading::value)
        if (!NextElementIs(Name.text)) return;
    Field<Name>(ar, value);
}

template <ElementName Name, class Archive>
void Color(Archive& ar, std::uint32_t& color) {
    if constexpr (Archive::is_loading::value) {
        std::string text;
        ar >> boost::serialization::make_nvp(Name.text, text);
        ParseColor(Name.text, text, color);
    } else {
        const std::string text = FormatColor(color);
        ar << boost::serialization::make_nvp(Name.text, text);
    }
}

}  // namespace Setting::Serialization

#define SETTING_FIELD(key) ::Setting::Serialization::Field<#key>(ar, r.key)
#define SETTING_COLOR(key) ::Setting::Serialization::Color<#key>(ar, r.key)
#define SETTING_LATER_FIELD(key) ::Setting::Serialization::LaterField<#key>(ar, r.key)

namespace Setting {

// Found by Boost through argument-dependent lookup; `r` is the record, `ar` the archive.

template <class Archive>
void serialize(Archive& ar, SettingPoint& r, unsigned) {
    SETTING_FIELD(x);
    SETTING_FIELD(y);
}

template <class Archive>
void serialize(Archive& ar, SettingSize& r, unsigned) {
    SETTING_FIELD(width);
    SETTING_FIELD(height);
}

template <class Archive>
void serialize(Archive& ar, SettingFont& r, unsigned) {
    SETTING_FIELD(Name);  // the one key that is already its element name
    SETTING_FIELD(size);
    SETTING_COLOR(foreColor);
    SETTING_COLOR(shadowColor);
    SETTING_COLOR(lineColor);
    SETTING_FIELD(withShadow);
    SETTING_FIELD(withLine);
}

template <class Archive>
void serialize(Archive& ar, SystemSetting::Window& r, unsigned) {
    SETTING_FIELD(size);
    SETTING_FIELD(title);
}

template <class Archive>
void serialize(Archive& ar, SystemSetting::Save& r, unsigned) {
    SETTING_FIELD(thumnailSize);
    SETTING_FIELD(quickLoadItemCount);
}

template <class Archive>
void serialize(Archive& ar, SystemSetting& r, unsigned) {
    SETTING_FIELD(window);
    SETTING_FIELD(companyName);
    SETTING_FIELD(productName);
    SETTING_FIELD(version);
    SETTING_FIELD(diskName);
    SETTING_COLOR(backgroundColor);
    SETTING_FIELD(autoMode);
    SETTING_FIELD(skipMode);
    SETTING_FIELD(jumpMode);
    SETTING_FIELD(save);
    SETTING_FIELD(gameHeroineName);
    SETTING_FIELD(gameFps);
    SETTING_FIELD(cursorArrow);
    SETTING_FIELD(cursorHand);
    SETTING_FIELD(cursorIBeam);
    SETTING_FIELD(alreadyReadTextDelimiter);
    SETTING_FIELD(startSceneName);
    SETTING_FIELD(startScriptFile);
    SETTING_FIELD(pack);
    SETTING_FIELD(debugWindow);
    SETTING_FIELD(saveDataCrypt);
    SETTING_FIELD(gameDataCrypt);
    SETTING_FIELD(cgClick);
    SETTING_FIELD(screenExchangeSe);
    SETTING_FIELD(saveLoadSe);
    SETTING_FIELD(dialogSe);
    SETTING_FIELD(selectBoxSe);
    SETTING_FIELD(loveUpSe);
    SETTING_FIELD(openingMovieName);
    SETTING_FIELD(dayFlagName);
    SETTING_FIELD(routeFlagName);
    SETTING_FIELD(bgmFadeWhenPlayVoice);
    SETTING_FIELD(defaultFont);
}

template <class Archive>
void serialize(Archive& ar, PositionSetting& r, unsigned) {
    SETTING_FIELD(backgroundLower);
    SETTING_FIELD(backgroundUpper);
    SETTING_FIELD(effectLower);
    SETTING_FIELD(characterLeftOut);
    SETTING_FIELD(characterRightOut);
    SETTING_FIELD(characterLeft);
    SETTING_FIELD(characterRight);
    SETTING_FIELD(characterCenterLeft);
    SETTING_FIELD(characterCenterRight);
    SETTING_FIELD(characterCenter);
    SETTING_FIELD(character01);
    SETTING_FIELD(character02);
    SETTING_FIELD(character03);
    SETTING_FIELD(character04);
    SETTING_FIELD(eventLower);
    SETTING_FIELD(eventUpper);
    SETTING_FIELD(effectUpper);
    SETTING_FIELD(faceLower);
    SETTING_FIELD(faceUpper);
    SETTING_FIELD(effectFace);
    SETTING_FIELD(mostfront);
}

template <class Archive>
void serialize(Archive& ar, SelectSetting& r, unsigned) {
    SETTING_FIELD(font);
}

template <class Archive>
void serialize(Archive& ar, TipsSetting& r, unsigned) {
    SETTING_FIELD(object);
    SETTING_FIELD(wordFont);
    SETTING_FIELD(wordPoint);
    SETTING_FIELD(explainFont);
    SETTING_FIELD(explainPoint);
    SETTING_FIELD(openSEFile);
    SETTING_FIELD(closeSEFile);
    SETTING_COLOR(textBoxColor);
}

template <class Archive>
void serialize(Archive& ar, DialogueSetting::Messages& r, unsigned) {
    SETTING_FIELD(end);
    SETTING_FIELD(save);
    SETTING_FIELD(title);
    SETTING_FIELD(load);
    SETTING_FIELD(configSave);
    SETTING_FIELD(configReset);
    SETTING_FIELD(overWrite);
    SETTING_LATER_FIELD(saveFailed);
    SETTING_LATER_FIELD(loadFailed);
    SETTING_LATER_FIELD(saveBusy);
    SETTING_LATER_FIELD(loadBusy);
    SETTING_LATER_FIELD(saveDataBusy);
    SETTING_LATER_FIELD(saveDataDamaged);
    SETTING_LATER_FIELD(saveDataUnreadable);
    SETTING_LATER_FIELD(saveDataUncreatable);
    SETTING_LATER_FIELD(saveDataDamagedUncreatable);
    SETTING_LATER_FIELD(saveFailedNoSaveData);
    SETTING_LATER_FIELD(configSaveFailed);
    SETTING_LATER_FIELD(quitSaveFailed);
    SETTING_LATER_FIELD(saveDataHeldElsewhere);
    SETTING_LATER_FIELD(saveDataUnguarded);
    SETTING_LATER_FIELD(saveFailedEmptySlot);
    SETTING_LATER_FIELD(saveBusyEmptySlot);
    SETTING_LATER_FIELD(saveDataFolderUnwritable);
    SETTING_LATER_FIELD(saveDataTemplateUnusable);
}

template <class Archive>
void serialize(Archive& ar, DialogueSetting& r, unsigned) {
    SETTING_FIELD(object);
    SETTING_FIELD(position);
    SETTING_FIELD(font);
    SETTING_FIELD(messages);
    SETTING_FIELD(se);
}

template <class Archive>
void serialize(Archive& ar, VoiceSetting& r, unsigned) {
    SETTING_FIELD(mouseThresholdLow);
    SETTING_FIELD(mouseThresholdHigh);
    SETTING_FIELD(characterVoiceName);
}

template <class Archive>
void serialize(Archive& ar, BgmSetting::Bgm& r, unsigned) {
    SETTING_FIELD(name);
    SETTING_FIELD(loopStart);
    SETTING_FIELD(loopEnd);
}

template <class Archive>
void serialize(Archive& ar, BgmSetting& r, unsigned) {
    SETTING_FIELD(bgm);
}

template <class Archive>
void serialize(Archive& ar, TextBoxSetting::TextBox& r, unsigned) {
    SETTING_FIELD(type);
    SETTING_FIELD(font);
    SETTING_FIELD(textPosition);
    SETTING_FIELD(nameFont);
    SETTING_FIELD(namePosition);
    SETTING_FIELD(object);
    SETTING_FIELD(isSlide);
    SETTING_FIELD(iconFile);
    SETTING_FIELD(iconPosition);
    SETTING_FIELD(isNameCentering);
}

template <class Archive>
void serialize(Archive& ar, TextBoxSetting& r, unsigned) {
    SETTING_FIELD(textBox);
}

template <class Archive>
void serialize(Archive& ar, PlaceSetting& r, unsigned) {
    SETTING_FIELD(font);
    SETTING_FIELD(textPosition);
    SETTING_FIELD(object05);
    SETTING_FIELD(object10);
    SETTING_FIELD(object15);
}

template <class Archive>
void serialize(Archive& ar, HistorySetting& r, unsigned) {
    SETTING_FIELD(nameFont);
    SETTING_FIELD(wordFont);
    SETTING_FIELD(wordLineHeight);
}

template <class Archive>
void serialize(Archive& ar, SkinshipSetting& r, unsigned) {
    SETTING_FIELD(object);
    SETTING_FIELD(startSe);
    SETTING_FIELD(clickSe);
}

template <class Archive>
void serialize(Archive& ar, SpecialSetting& r, unsigned) {
    SETTING_FIELD(memoryNameFont);
    SETTING_FIELD(memoryExplainFont);
    SETTING_COLOR(memorySelectColor);
    SETTING_COLOR(tipsSelectColor);
    SETTING_FIELD(tipsWordsCount);
    SETTING_FIELD(tipsPageCount);
    SETTING_FIELD(voiceInformationFont);
    SETTING_FIELD(voiceItemFont);
    SETTING_COLOR(voiceSelectItemColor);
    SETTING_FIELD(menuSe);
    SETTING_FIELD(selectSe);
    SETTING_FIELD(soundNumberUV);
    SETTING_FIELD(soundTitleUV);
}

template <class Archive>
void serialize(Archive& ar, ConfigSetting& r, unsigned) {
    SETTING_FIELD(explainFont);
    SETTING_FIELD(characterCount);
}

template <class Archive>
void serialize(Archive& ar, TextEditSetting& r, unsigned) {
    SETTING_FIELD(font);
    SETTING_FIELD(textureFile);
    SETTING_FIELD(baseUV);
    SETTING_FIELD(baseSize);
    SETTING_COLOR(caretColor);
}

// One of the fourteen items, counted in `read` once it is whole.
template <Serialization::ElementName Name, class Archive, class Record>
void Item(Archive& ar, Record& record, int& read) {
    if constexpr (Archive::is_loading::value) Serialization::t_item = Name.text;
    Serialization::Field<Name>(ar, record);
    ++read;
}

// The fourteen items of the file, in file order, under the root element. Loading counts the
// items read whole in the manager.
template <class Archive>
void SerializeItems(Archive& ar, SettingManager& settings) {
    int written = 0;
    int& read = Archive::is_loading::value ? settings.m_itemsRead : written;
    Item<"system">(ar, settings.m_systemSetting, read);
    Item<"position">(ar, settings.m_positionSetting, read);
    Item<"select">(ar, settings.m_selectSetting, read);
    Item<"tips">(ar, settings.m_tipsSetting, read);
    Item<"dialog">(ar, settings.m_dialogueSetting, read);
    Item<"voice">(ar, settings.m_voiceSetting, read);
    Item<"bgm">(ar, settings.m_bgmSetting, read);
    Item<"textBox">(ar, settings.m_textBoxSetting, read);
    Item<"place">(ar, settings.m_placeSetting, read);
    Item<"history">(ar, settings.m_historySetting, read);
    Item<"skinship">(ar, settings.m_skinshipSetting, read);
    Item<"special">(ar, settings.m_specialSetting, read);
    Item<"config">(ar, settings.m_configSetting, read);
    Item<"textEdit">(ar, settings.m_textEditSetting, read);
}

}  // namespace Setting

#undef SETTING_FIELD
#undef SETTING_COLOR
#undef SETTING_LATER_FIELD
