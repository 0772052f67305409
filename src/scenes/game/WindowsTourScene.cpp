/*
 * Builds a screen for trying the small windows by hand. Initialize loads the "windows_test" layout
 * and the "Config" options layout, binds the BGM slider and message-speed group to the options
 * layout, and builds one word row per sample glossary entry. OnKeyDown maps keys 1 to 7 onto
 * ShowWindow, which records the window in m_shown. Update, DrawScene and the mouse handlers then
 * reach only the object ShownObject picks, or all word rows. Answers from the choice list, dialog,
 * options, words and name field are written to the status line through SetStatus. The dialog
 * belongs to the scene manager, so its answer comes back through OnDialogResult.
 */
#include "scenes/game/WindowsTourScene.h"

#include "controls/Button.h"
#include "controls/TextEdit.h"
#include "controls/WordItem.h"
#include "gamedata/TipsManager.h"
#include "objects/Dialog.h"
#include "objects/LayoutLoader.h"
#include "objects/Place.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace Scenes {
namespace {

// Registration runs during static initialization; the constructor's (void)registered only keeps
// the variable referenced.
const bool registered =
    RegisterSceneClass("WindowsTourScene", [] { return std::make_unique<WindowsTourScene>(); });

// DirectInput key codes.
constexpr int kKeyEscape = 1, kKey1 = 2, kKey7 = 8, kKeyBackspace = 14, kKeyEnter = 28,
              kKeyPadEnter = 156;
// ShowWindow opens the dialog under this id, and OnDialogResult handles only results carrying it.
constexpr const char* kDialogId = "WindowsTour";

// The sample game's glossary, by the variables that unlock its words.
constexpr const char* kSampleTips[] = {"辞書_行灯", "辞書_クエンバレ", "辞書_灯籠流し",
                                       "辞書_月見台"};
// The word rows are stacked downward from y 150, 40 apart, so the fourth row (i = 3) sits at 150 +
// 40 * 3 = 270.
constexpr int kWordLeft = 332, kWordTop = 150, kWordPitch = 40;
constexpr int kNameX = 352, kNameY = 268;

const Setting::SettingFont& DefaultFont() {
    return Setting::SettingManager::GetInstance()->m_systemSetting.defaultFont;
}

void SetText(Objects::Text& text, const std::string& value) {
    text.Clear();
    text.SetText(value, DefaultFont());
}

// Turns this file's UTF-8 literals into the string form the texts and the tips lookup take,
// through Utility::Utf8ToString.
std::string Sjis(const char* utf8) { return Utility::Utf8ToString(utf8); }

}  // namespace

WindowsTourScene::WindowsTourScene() { (void)registered; }

WindowsTourScene::~WindowsTourScene() = default;

void WindowsTourScene::Initialize() {
    Scene::Initialize();
    Objects::LayoutLoader().Load("windows_test", m_layout);
    m_layout.m_opacity = 255;
    // The glossary sheet starts hidden; only the words window shows it.
    if (Objects::Object* sheet = m_layout.FindPart("word_sheet")) sheet->m_visible = 0;

    Objects::LayoutLoader().Load("Config", m_options);
    m_options.m_opacity = 255;
    // Seven layout parts become the BGM slider's levels and four become the message-speed group.
    // Both start from the stored preference when one exists, and a change to either goes to
    // OnOptionChanged.
    m_bgm.Bind(m_options, {"config_BGM_1", "config_BGM_2", "config_BGM_3", "config_BGM_4",
                           "config_BGM_5", "config_BGM_6", "config_BGM_7"});
    m_speed.Bind(m_options, {"config_message_all", "config_message_fast", "config_message_normal",
                             "config_message_slow"});
    if (const auto* preference = Variable::Preference::GetInstance()) {
        m_bgm.SetLevel(preference->bgmvolume);
        m_speed.Select(preference->messagespeed);
    }
    m_bgm.AddHandler(Controls::EventValueChanged,
                     Controls::MakeHandler(this, &WindowsTourScene::OnOptionChanged));
    m_speed.AddHandler(Controls::EventValueChanged,
                       Controls::MakeHandler(this, &WindowsTourScene::OnOptionChanged));

    m_tips.Initialize();
    // Each row keeps its unlock variable's name in m_wordName, which the words window later looks
    // up in TipsManager.
    for (std::size_t i = 0; i < std::size(kSampleTips); ++i) {
        auto row = std::make_unique<Controls::WordItem>();
        row->Initialize();
        row->m_x = static_cast<float>(kWordLeft);
        row->m_y = static_cast<float>(kWordTop + kWordPitch * static_cast<int>(i));
        row->m_wordName = Sjis(kSampleTips[i]);
        row->AddHandler(Controls::EventClick,
                        Controls::MakeHandler(this, &WindowsTourScene::OnWordClick));
        m_words.push_back(std::move(row));
    }

    m_help.m_x = 16;
    m_help.m_y = 544;
    SetText(m_help,
            Sjis("1 選択肢  2 確認  3 場所  4 オプション  5 TIPS  6 用語  7 名前（Escで戻る）"));
    m_status.m_x = 16;
    m_status.m_y = 512;
}

// HideName runs first because it writes the typed name through m_status, which is cleared further
// down.
void WindowsTourScene::Finalize() {
    HideName();
    m_choices.Finalize();
    if (m_place) m_place->Finalize();
    m_place.reset();
    m_bgm.Finalize();
    m_speed.Finalize();
    m_options.Finalize();
    m_tips.Finalize();
    for (const auto& row : m_words) row->Finalize();
    m_words.clear();
    m_help.Clear();
    m_status.Clear();
    Scene::Finalize();
}

// Leaving the name field writes its text to the status and removes it, and the glossary sheet is
// hidden on every switch. kOptions and kNone need no setup, because m_shown alone makes
// ShownObject return the options layout or nothing.
void WindowsTourScene::ShowWindow(int window) {
    if (window != kName) HideName();
    if (Objects::Object* sheet = m_layout.FindPart("word_sheet")) sheet->m_visible = 0;
    m_shown = window;
    switch (window) {
        case kChoices:
            m_choices.Show({Sjis("川へ行く"), Sjis("町へ戻る"), Sjis("家にいる")}, 1, {1, 1, 1});
            break;
        case kDialog:
            if (SceneManager* manager = SceneManager::GetInstance())
                manager->ShowDialog(
                    kDialogId,
                    Setting::SettingManager::GetInstance()->m_dialogueSetting.messages.title);
            break;
        case kPlace:
            // A new place caption is built on every press, after the previous one is finalized.
            if (m_place) m_place->Finalize();
            m_place = std::make_unique<Objects::Place>();
            m_place->Initialize();
            m_place->Show(Sjis("川辺の町"));
            break;
        case kTips:
            // Each press opens the next word of the glossary, which also marks it as met. A box
            // still open keeps its first word, so it is closed first (closing takes one update).
            if (m_tips.m_state != Objects::TipsBox::Hidden) {
                m_tips.Close();
                m_tips.Update();
            }
            // With four sample words the count wraps: the fifth press (m_nextTip 4) opens word 4 %
            // 4 = 0 again.
            m_tips.Show(Sjis(kSampleTips[m_nextTip++ % std::size(kSampleTips)]));
            break;
        case kWords:
            if (Objects::Object* sheet = m_layout.FindPart("word_sheet")) sheet->m_visible = 1;
            // Each row shows the database word for its variable when TipsManager has an entry,
            // otherwise the variable name itself.
            for (const auto& row : m_words) {
                const auto* tips = GameData::TipsManager::GetInstance();
                const auto* tip = tips ? tips->Find(row->m_wordName) : nullptr;
                row->SetWord(tip ? tip->word : row->m_wordName);
            }
            break;
        case kName:
            // Pressing 7 again while the field is shown keeps the same field and its text.
            if (!m_name) {
                m_name = std::make_unique<Controls::TextEdit>();
                m_name->m_x = static_cast<float>(kNameX);
                m_name->m_y = static_cast<float>(kNameY);
                m_name->Initialize();
            }
            break;
        default:
            break;
    }
}

// Does nothing without a field; otherwise it reports the typed text and destroys the field, so the
// next showing starts empty.
void WindowsTourScene::HideName() {
    if (!m_name) return;
    SetStatus(Sjis("名前: ") + m_name->m_text.m_text);
    m_name->Finalize();
    m_name.reset();
}

void WindowsTourScene::SetStatus(const std::string& text) { SetText(m_status, text); }

// Reports both values, whichever of them changed.
void WindowsTourScene::OnOptionChanged(Controls::Control*) {
    SetStatus("BGM " + std::to_string(m_bgm.m_level) + Sjis("  文字速度 ") +
              std::to_string(m_speed.GetSelected()));
}

// Only the clicked row stays selected, and its shown text goes to the status.
void WindowsTourScene::OnWordClick(Controls::Control* sender) {
    for (const auto& row : m_words) {
        row->m_selected = row.get() == sender;
        if (row->m_selected) SetStatus(Sjis("用語: ") + row->m_text.m_text);
    }
}

void WindowsTourScene::OnDialogResult(const std::string& id, int result) {
    if (id != kDialogId) {
        Scene::OnDialogResult(id, result);
        return;
    }
    SetStatus(Sjis(result == kDialogYes ? "確認: はい" : "確認: いいえ"));
    // The dialog has closed, so no window is marked as shown.
    m_shown = kNone;
}

// Returns null for kDialog and kWords; the callers handle the word rows on their own.
Objects::Object* WindowsTourScene::ShownObject() {
    switch (m_shown) {
        case kChoices:
            return &m_choices;
        case kPlace:
            return m_place.get();
        case kOptions:
            return &m_options;
        case kTips:
            return &m_tips;
        case kName:
            return m_name.get();
        default:
            return nullptr;  // none, the dialog (the scene manager's) or the several word rows
    }
}

void WindowsTourScene::Update() {
    Scene::Update();
    m_help.Update();
    m_status.Update();
    if (Objects::Object* shown = ShownObject()) shown->Update();
    if (m_shown == kWords)
        for (const auto& row : m_words) row->Update();
    // The pick is reported 1-based, so m_focus 0 prints as 1. Resetting m_shown stops the finished
    // list from being updated or drawn.
    if (m_shown == kChoices && m_choices.IsDone()) {
        SetStatus(Sjis("選択肢: ") + std::to_string(m_choices.m_focus + 1) + Sjis(" 番目"));
        m_shown = kNone;
    }
}

void WindowsTourScene::DrawScene(Platform::GpuDevice* device) {
    Scene::DrawScene(device);
    // The shown window is drawn after Scene::DrawScene, and the status and help lines last of all.
    if (Objects::Object* shown = ShownObject()) shown->Draw();
    if (m_shown == kWords)
        for (const auto& row : m_words) row->Draw();
    m_status.Draw();
    m_help.Draw();
}

void WindowsTourScene::OnKeyDown(int key) {
    if (m_shown == kName) {
        // Digits are typed into the field; only Escape leaves it.
        if (key == kKeyEscape) ShowWindow(kNone);
        return;
    }
    // The dialog has no keys of its own: the screen behind it answers for the player.
    if (SceneManager* manager = SceneManager::GetInstance(); manager && manager->GetDialog()) {
        // Escape clicks the dialog layout's "adv_no" button and either Enter key clicks "adv_yes".
        // Any other key, or a layout without that button, does nothing, and no key reaches this
        // screen while the dialog is open.
        const char* answer = key == kKeyEscape                         ? "adv_no"
                             : key == kKeyEnter || key == kKeyPadEnter ? "adv_yes"
                                                                       : nullptr;
        auto* button =
            answer
                ? dynamic_cast<Controls::Button*>(manager->GetDialog()->m_layout.FindPart(answer))
                : nullptr;
        if (button) button->Click();
        return;
    }
    // Codes 2 to 8 map onto windows 1 to 7: the 5 key (code 6) gives 6 - 2 + 1 = 5, the tips box.
    if (key >= kKey1 && key <= kKey7) {
        ShowWindow(key - kKey1 + 1);
        return;
    }
    if (key == kKeyBackspace) {
        Back(nullptr);
        return;
    }
    // Any other key reaches only the choice list, and only while it is shown.
    if (m_shown == kChoices) m_choices.OnKeyDown(key);
}

void WindowsTourScene::OnLeftButtonDown(const Input::Point& position) {
    // The base scene sees each button-down first; after it, only the shown window does.
    Scene::OnLeftButtonDown(position);
    switch (m_shown) {
        case kChoices:
            m_choices.OnLeftButtonDown(position);
            break;
        case kOptions:
            m_options.OnLeftButtonDown(position);
            break;
        case kTips:
            // As in play: a click closes the box.
            if (m_tips.m_state == Objects::TipsBox::Shown) m_tips.Close();
            break;
        case kName:
            m_name->OnLeftButtonDown(position);
            break;
        default:
            break;
    }
}

void WindowsTourScene::OnLeftButtonUp(const Input::Point& position) {
    Scene::OnLeftButtonUp(position);
    switch (m_shown) {
        case kChoices:
            m_choices.OnLeftButtonUp(position);
            break;
        case kOptions:
            m_options.OnLeftButtonUp(position);
            break;
        case kWords:
            // Every word row gets the release, since several of them are shown at once.
            for (const auto& row : m_words) row->OnLeftButtonUp(position);
            break;
        default:
            break;
    }
}

void WindowsTourScene::OnMouseMove(const Input::Point& position) {
    Scene::OnMouseMove(position);
    switch (m_shown) {
        case kChoices:
            m_choices.OnMouseMove(position);
            break;
        case kOptions:
            m_options.OnMouseMove(position);
            break;
        case kWords:
            for (const auto& row : m_words) row->OnMouseMove(position);
            break;
        default:
            break;
    }
}

}  // namespace Scenes
