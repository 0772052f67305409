// The save, load and quick-load screens on the built sample game, opened from the message
// window's buttons over the sample script: saving to a slot and loading it back (on each built
// tree), the overwrite question, pages, damaged dates, and the quick-save ring listed as the
// rows show it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "io/DataBaseManager.h"
#include "io/IoTestFiles.h"
#include "io/SaveManager.h"
#include "objects/BoardObject.h"
#include "objects/Dialog.h"
#include "objects/QuenvaleTextBox.h"
#include "objects/TextBox.h"
#include "platform/files.h"
#include "platform/gpu.h"
#include "scenes/QuickLoadScene.h"
#include "scenes/SampleGameFixture.h"
#include "scenes/SaveLoadScene.h"
#include "scenes/game/TestScene.h"
#include "sqlite/Connection.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace ScenesTest {
namespace {

// Where the sample's dialog has its answers, and a notice its one button.
constexpr Input::Point kSampleYes{392, 340};
constexpr Input::Point kSampleNo{632, 340};
constexpr Input::Point kSampleNotice{512, 340};
// The sample's blank cell and its first date cell (saveload_uv).
constexpr int kBlankU = 160;
constexpr int kDateV = 24;

class SaveScreensTest : public SampleGameTest {
protected:
    // A way a save or load can fail, and how the test puts it right again.
    struct FailurePoint {
        const char* what;
        std::function<void()> fail;
        std::function<void()> mend;
        const char* told;  // the dialog that tells the player
    };

    // Opened before the game, so that its connections take it.
    TestSupport::ShortBusyTimeout m_shortBusyTimeout;

    void SetUp() override {
        StartGame(Scenes::TestScene::kClassName);
        Variable::Preference::GetInstance()->messagespeed = 0;
        AwaitPage();
    }

    void AwaitPage() {
        const auto shown = [this] {
            const Objects::TextBox* box = Play() ? Play()->GetCurrentTextBox() : nullptr;
            return box && box->m_state == Objects::TextBox::kShown && box->m_message.IsAllShown();
        };
        for (int i = 0; i < 600 && !shown(); ++i) Tick();
        ASSERT_TRUE(shown());
        Tick(30);  // the name and the click-wait mark have faded in
    }
    // The play scene acts on a window button as after its click.
    void PressWindowButton(const char* name) {
        ASSERT_NE(Play(), nullptr);
        Play()->m_pendingButton = name;
        Tick();
    }
    // Frames until a screen of that class is current and initialised.
    template <typename T>
    T* Await() {
        for (int i = 0; i < 120; ++i) {
            if (auto* screen = dynamic_cast<T*>(Manager().GetCurrentScene())) {
                Tick(20);  // past the change's fade
                return screen;
            }
            Tick();
        }
        ADD_FAILURE() << "no screen came";
        return nullptr;
    }
    Input::Point SlotAt(const Scenes::SaveLoadScene& screen, int index) {
        const Scenes::PlayDataParts& slot = *screen.m_slots[static_cast<std::size_t>(index)];
        return {static_cast<int>(slot.m_x) + 300, static_cast<int>(slot.m_y) + 40};
    }
    // Clicks an answer of the open question and waits out its button's animation.
    void Answer(bool yes) {
        ASSERT_NE(Manager().GetDialog(), nullptr);
        Click(yes ? kSampleYes : kSampleNo);
        for (int i = 0; i < 120 && Manager().GetDialog(); ++i) Tick();
        ASSERT_EQ(Manager().GetDialog(), nullptr);
        Tick(2);
    }
    // Answers the open question; the id of the dialog that follows it, or "" when none does.
    std::string AnswerThenDialog(bool yes) { return ClickThenDialog(yes ? kSampleYes : kSampleNo); }
    // Closes the open notice with its one button; the id of the dialog that follows it.
    std::string AcknowledgeThenDialog() { return ClickThenDialog(kSampleNotice); }
    std::string ClickThenDialog(Input::Point at) {
        const Objects::Dialog* asked = Manager().GetDialog();
        EXPECT_NE(asked, nullptr);
        if (!asked) return "";
        const std::string id = asked->m_identifier;
        Click(at);
        for (int i = 0;
             i < 120 && Manager().GetDialog() && Manager().GetDialog()->m_identifier == id; ++i)
            Tick();
        Tick(2);
        return Manager().GetDialog() ? Manager().GetDialog()->m_identifier : "";
    }
    // The dialog the click on a slot brings, after a yes to the slot's question if it asks.
    std::string DialogAfterSlot(Scenes::SaveLoadScene& screen, int index) {
        Click(SlotAt(screen, index));
        const Objects::Dialog* dialog = Manager().GetDialog();
        if (!dialog) return "";
        return dialog->m_identifier == FormatSaveId(screen.m_slots[index]->m_slotId)
                   ? AnswerThenDialog(true)
                   : dialog->m_identifier;
    }
    static std::string FormatSaveId(int id) { return Scenes::FormatSaveName("%03d", id); }
    std::vector<std::uint32_t> ReadFrame() {
        Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_TRUE(graphics->GetDevice()->ReadPixels(graphics->GetScreen()->GetRenderTarget(),
                                                      pixels.data(), kWidth * 4));
        return pixels;
    }
    // Where the next save of the id stages its picture.
    static std::filesystem::path NextStagedPicture(int id) {
        const auto query =
            IO::DataBaseManager::GetInstance()->m_saveData.Prepare("PRAGMA user_version");
        const int token = query && query->Step() ? query->ColumnInt(0) + 1 : 1;
        return IO::SaveManager::GetStagedThumbnailPath(
            *Platform::ToNativePath(IO::SaveManager::GetThumbnailPath(id)), token);
    }
    // Another process holds the save database: no reader or writer gets in.
    static void Lock(SQLite::Connection& other) {
        ASSERT_TRUE(other.Open(*Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath())));
        ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE;"));
    }
    std::string SaveDate(int id) {
        const auto query = IO::DataBaseManager::GetInstance()->m_saveData.Prepare(
            "SELECT savedate FROM playdata WHERE id = ?");
        std::string date;
        if (query && query->BindInt(1, id) && query->Step()) query->ColumnText(0, date);
        return date;
    }
    static const Objects::Board& Cell(Scenes::SaveRow& row, const char* part) {
        static const Objects::Board none;
        auto* board = dynamic_cast<Objects::BoardObject*>(row.m_layout.FindPart(part));
        EXPECT_NE(board, nullptr) << part;
        return board ? board->m_board : none;
    }
};

// Saving and loading back, in each tree.
using SaveLoadTest = OnEachTree<SaveScreensTest>;
INSTANTIATE_TEST_SUITE_P(Trees, SaveLoadTest, testing::ValuesIn(kGameTrees), GameTreeName);

TEST_P(SaveLoadTest, ASlotSavedAndLoadedBackShowsTheSamePicture) {
    // The second page: the first one resumes from the script's start, which builds the stage
    // again over the restored one.
    Click({500, 200});
    AwaitPage();
    // The window's tint by the affection, name plate included, is the same after the load.
    const std::vector<std::uint32_t> saved = ReadFrame();
    const std::string savedText = ShownText();
    PressWindowButton("tbD_SAVE");
    Scenes::SaveLoadScene* save = Await<Scenes::SaveLoadScene>();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->m_mode, Scenes::SaveLoadScene::kSaveMode);
    EXPECT_FALSE(save->m_slots[3]->HoldsSave());
    Click(SlotAt(*save, 3));  // empty: saved at once, and back to the play
    ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);
    EXPECT_EQ(Variable::Preference::GetInstance()->lastsaveid, 3);
    EXPECT_EQ(SaveDate(3).size(), 12u);
    const auto picture = Platform::ToNativePath(IO::SaveManager::GetThumbnailPath(3));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(std::filesystem::exists(*picture)) << "the thumbnail taken by the button";

    Click({500, 200});
    AwaitPage();
    ASSERT_NE(ShownText(), savedText);

    PressWindowButton("tbD_LOAD");
    Scenes::SaveLoadScene* load = Await<Scenes::SaveLoadScene>();
    ASSERT_NE(load, nullptr);
    Scenes::PlayDataParts& slot = *load->m_slots[3];
    EXPECT_TRUE(slot.HoldsSave());
    EXPECT_EQ(slot.m_new, 1);
    EXPECT_NE(slot.m_saveTime, 0);
    ASSERT_NE(slot.m_layout.FindPart("save_box01_new"), nullptr);
    EXPECT_EQ(slot.m_layout.FindPart("save_box01_new")->m_visible, 1);
    Click(SlotAt(*load, 3));
    Answer(true);
    ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);
    AwaitPage();
    EXPECT_EQ(ShownText(), savedText);
    const std::vector<std::uint32_t> loaded = ReadFrame();
    int differing = 0;
    for (std::size_t i = 0; i < saved.size(); ++i) differing += saved[i] != loaded[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(SaveScreensTest, OverwritingAsksAndNoKeepsTheOldSave) {
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *Play()));
    ExecSave("UPDATE playdata SET savedate = '202001020304' WHERE id = 0");
    PressWindowButton("tbD_SAVE");
    Scenes::SaveLoadScene* save = Await<Scenes::SaveLoadScene>();
    ASSERT_NE(save, nullptr);
    Click(SlotAt(*save, 0));
    Answer(false);
    EXPECT_EQ(Manager().GetCurrentScene(), save) << "no: the screen stays";
    EXPECT_EQ(SaveDate(0), "202001020304");
    Click(SlotAt(*save, 0));
    Answer(true);
    ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);
    EXPECT_NE(SaveDate(0), "202001020304");
}

// The window closed right after a yes to overwriting, while the answer is still on its way:
// the save is written before the quit question replaces the dialog, and one that cannot be
// written is told before the question comes.
TEST_F(SaveScreensTest, AnOverwriteConfirmedRightBeforeAQuitIsWrittenFirst) {
    struct Case {
        const char* what;
        int frames;  // between the yes and the close
        bool locked;
    };
    const Case cases[] = {
        {"the yes button still growing", 0, false},
        {"the yes button's last frames", 12, false},
        {"a save database held by another program", 0, true},
    };
    SQLite::Connection other;
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *Play()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExecSave("UPDATE playdata SET savedate = '202001020304' WHERE id = 0");
        PressWindowButton("tbD_SAVE");
        Scenes::SaveLoadScene* save = Await<Scenes::SaveLoadScene>();
        ASSERT_NE(save, nullptr);
        Click(SlotAt(*save, 0));
        if (c.locked) Lock(other);
        Click(kSampleYes);
        Tick(c.frames);
        ASSERT_NE(Manager().GetDialog(), nullptr);
        ASSERT_EQ(Manager().GetDialog()->m_identifier, FormatSaveId(0)) << "not answered yet";

        Manager().RequestQuit();
        Tick();  // asked at the end of the next update
        ASSERT_NE(Manager().GetDialog(), nullptr);
        if (c.locked) {
            EXPECT_EQ(Manager().GetDialog()->m_identifier, "SaveBusy");
            EXPECT_EQ(AcknowledgeThenDialog(), "GameEnd") << "asked once the player was told";
            other.Close();
            EXPECT_EQ(SaveDate(0), "202001020304");
        } else {
            EXPECT_EQ(Manager().GetDialog()->m_identifier, "GameEnd");
            EXPECT_NE(SaveDate(0), "202001020304");
        }
        EXPECT_EQ(AnswerThenDialog(false), "");
        if (c.locked) Click({20, 20}, 1);
        ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);
    }
}

// Where a save into a used slot can fail, from the save screen and from the quick-save button:
// the player is told, the screen stays, and the slot keeps its earlier save and picture.
TEST_F(SaveScreensTest, AFailedSaveSaysSoAndKeepsTheEarlierSave) {
    SQLite::Connection other;
    const std::filesystem::path picture =
        *Platform::ToNativePath(IO::SaveManager::GetThumbnailPath(0));
    std::filesystem::path blocked;
    const FailurePoint cases[] = {
        {"a database locked by another process", [&] { Lock(other); }, [&] { other.Close(); },
         "SaveBusy"},
        {"a query that errors", [&] { ExecSave("ALTER TABLE playdata RENAME TO kept"); },
         [&] { ExecSave("ALTER TABLE kept RENAME TO playdata"); }, "SaveFailed"},
        {"a picture that cannot be written",
         [&] { std::filesystem::create_directory(blocked = NextStagedPicture(0)); },
         [&] { std::filesystem::remove(blocked); }, "SaveFailed"},
    };
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *Play()));
    ExecSave("UPDATE playdata SET savedate = '202001020304' WHERE id = 0");
    { std::ofstream(picture, std::ios::binary) << "old picture"; }
    for (const FailurePoint& c : cases) {
        SCOPED_TRACE(c.what);
        PressWindowButton("tbD_SAVE");
        Scenes::SaveLoadScene* save = Await<Scenes::SaveLoadScene>();
        ASSERT_NE(save, nullptr);
        c.fail();
        // The overwrite question comes only when the slot can be checked.
        EXPECT_EQ(DialogAfterSlot(*save, 0), c.told);
        EXPECT_EQ(AcknowledgeThenDialog(), "");
        EXPECT_EQ(Manager().GetCurrentScene(), save) << "the screen stays";
        c.mend();
        EXPECT_EQ(SaveDate(0), "202001020304");
        EXPECT_EQ(IoTest::ReadBytes(picture), "old picture");
        EXPECT_EQ(Variable::Preference::GetInstance()->lastsaveid, 0);
        Click({20, 20}, 1);
        ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);
    }

    Lock(other);
    PressWindowButton("tbU_QSAVE");
    ASSERT_NE(Manager().GetDialog(), nullptr);
    EXPECT_EQ(Manager().GetDialog()->m_identifier, "SaveBusy");
    EXPECT_EQ(AcknowledgeThenDialog(), "");
    other.Close();
    EXPECT_EQ(Variable::Preference::GetInstance()->lastquicksaveid, 0);
}

// Only a save over an earlier one says that the earlier one stays: a failed save to an empty
// slot (a full disk, a lock) or a failed quick save had none to keep.
TEST_F(SaveScreensTest, AFailedSaveClaimsAnEarlierSaveOnlyWhereThereWasOne) {
    const std::string kept = Utility::Utf8ToString("元のセーブデータはそのままです");
    SQLite::Connection other;
    std::filesystem::path blocked;
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *Play()));
    struct Case {
        const char* what;
        int slot;  // -1: the quick-save button
        bool locked;
        const char* told;
        bool claimsEarlier;
    };
    const Case cases[] = {
        {"a full disk over a used slot", 0, false, "SaveFailed", true},
        {"a full disk in an empty slot", 1, false, "SaveFailed", false},
        {"a lock over a used slot", 0, true, "SaveBusy", true},
        {"a lock met by an empty slot", 1, true, "SaveBusy", false},
        {"a lock met by a quick save", -1, true, "SaveBusy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.slot < 0) {
            Lock(other);
            PressWindowButton("tbU_QSAVE");
        } else {
            PressWindowButton("tbD_SAVE");
            Scenes::SaveLoadScene* save = Await<Scenes::SaveLoadScene>();
            ASSERT_NE(save, nullptr);
            ASSERT_EQ(save->m_slots[static_cast<std::size_t>(c.slot)]->m_slotId, c.slot);
            // A used slot asks first; the lock comes after its question, as another program's
            // may.
            const bool used = c.slot == 0;
            if (!c.locked) std::filesystem::create_directory(blocked = NextStagedPicture(c.slot));
            if (c.locked && !used) Lock(other);
            Click(SlotAt(*save, c.slot));
            if (used) {
                ASSERT_NE(Manager().GetDialog(), nullptr);
                if (c.locked) Lock(other);
                EXPECT_EQ(AnswerThenDialog(true), c.told);
            }
        }
        const Objects::Dialog* dialog = Manager().GetDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_identifier, c.told);
        EXPECT_EQ(dialog->m_message.m_text.find(kept) != std::string::npos, c.claimsEarlier)
            << dialog->m_message.m_text;
        EXPECT_EQ(AcknowledgeThenDialog(), "");
        other.Close();
        if (!blocked.empty()) std::filesystem::remove(blocked);
        blocked.clear();
        if (c.slot >= 0) {
            Click({20, 20}, 1);
            ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);
        }
    }
}

// Where a load can fail: the player is told, the load screen stays and the play below it goes
// on as it was.
TEST_F(SaveScreensTest, AFailedLoadSaysSoAndLeavesThePlay) {
    SQLite::Connection other;
    const FailurePoint cases[] = {
        {"a database locked by another process", [&] { Lock(other); }, [&] { other.Close(); },
         "LoadBusy"},
        {"a save whose script is gone",
         [&] { ExecSave("UPDATE playdata SET scriptname = 'gone' WHERE id = 0"); }, [] {},
         "LoadFailed"},
    };
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *Play()));
    Click({500, 200});
    AwaitPage();
    const std::string shown = ShownText();
    Scenes::QuenvaleScenarioScene* play = Play();
    for (const FailurePoint& c : cases) {
        SCOPED_TRACE(c.what);
        PressWindowButton("tbD_LOAD");
        Scenes::SaveLoadScene* load = Await<Scenes::SaveLoadScene>();
        ASSERT_NE(load, nullptr);
        c.fail();
        EXPECT_EQ(DialogAfterSlot(*load, 0), c.told);
        EXPECT_EQ(AcknowledgeThenDialog(), "");
        EXPECT_EQ(Manager().GetCurrentScene(), load);
        c.mend();
        Click({20, 20}, 1);
        ASSERT_EQ(Await<Scenes::QuenvaleScenarioScene>(), play);
        EXPECT_EQ(ShownText(), shown);
    }
}

// The load screen over the title: a load replaces both, so that no title is left alive below
// the play; a load that fails leaves the title as it was, its music playing.
TEST_F(SaveScreensTest, ALoadFromTheTitleReplacesItAndAFailedOneLeavesIt) {
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *Play()));
    ExecSave("UPDATE playdata SET scriptname = 'gone' WHERE id = 0");
    Scenes::Scene* title = Manager().CreateScene(Scenes::TitleScene::kClassName);
    Manager().ReplaceScene(Play(), title);
    ASSERT_EQ(Await<Scenes::TitleScene>(), title);
    auto* load = dynamic_cast<Scenes::SaveLoadScene*>(
        Manager().CreateScene(Scenes::SaveLoadScene::kClassName));
    ASSERT_NE(load, nullptr);
    load->m_mode = Scenes::SaveLoadScene::kLoadMode;
    Manager().PushScene(load, title);
    ASSERT_EQ(Await<Scenes::SaveLoadScene>(), load);
    Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
    ASSERT_TRUE(sounds.IsLoaded("bgm01_title"));

    EXPECT_EQ(DialogAfterSlot(*load, 0), "LoadFailed");
    EXPECT_EQ(AcknowledgeThenDialog(), "");
    EXPECT_EQ(Manager().GetCurrentScene(), load);
    EXPECT_EQ(Manager().GetScenes(), (std::vector<Scenes::Scene*>{title, load}));
    EXPECT_TRUE(sounds.IsLoaded("bgm01_title"));

    ExecSave("UPDATE playdata SET scriptname = '" + m_settings.m_systemSetting.startScriptFile +
             "' WHERE id = 0");
    Click(SlotAt(*load, 0));
    Answer(true);
    Scenes::QuenvaleScenarioScene* play = Await<Scenes::QuenvaleScenarioScene>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(Manager().GetScenes(), (std::vector<Scenes::Scene*>{play}));
}

TEST_F(SaveScreensTest, ADamagedDateShowsBlankAndTheRestOfThePageIsDrawn) {
    for (const int id : {11, 12}) ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(id, *Play()));
    ExecSave("UPDATE playdata SET savedate = '2024-13-99xx' WHERE id = 11");
    ExecSave("UPDATE playdata SET savedate = '202403150930', route = 2 WHERE id = 12");
    // A picture that went missing leaves the save as it is.
    std::filesystem::remove(*Platform::ToNativePath(IO::SaveManager::GetThumbnailPath(11)));
    PressWindowButton("tbD_LOAD");
    Scenes::SaveLoadScene* load = Await<Scenes::SaveLoadScene>();
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(load->m_page, 1) << "the page of the last save";
    const char* const dateParts[] = {"save_box01_y1000", "save_box01_year100", "save_box01_year10",
                                     "save_box01_year1", "save_box01_month10", "save_box01_month1",
                                     "save_box01_day10", "save_box01_day1",    "save_box01_hour10",
                                     "save_box01_hour1", "save_box01_min10",   "save_box01_min1"};
    Scenes::PlayDataParts& damaged = *load->m_slots[1];
    EXPECT_TRUE(damaged.HoldsSave()) << "the save is kept";
    auto* picture =
        dynamic_cast<Objects::BoardObject*>(damaged.m_layout.FindPart("save_box01_thumb02"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_quad, nullptr) << "a blank picture";
    for (const char* part : dateParts) EXPECT_EQ(Cell(damaged, part).u, kBlankU) << part;

    Scenes::PlayDataParts& next = *load->m_slots[2];
    const std::string expected = "202403150930";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Cell(next, dateParts[i]).u, (expected[i] - '0') * 16) << dateParts[i];
        EXPECT_EQ(Cell(next, dateParts[i]).v, kDateV) << dateParts[i];
    }
    EXPECT_EQ(Cell(next, "save_box01_root").u, 96) << "route 2";
    EXPECT_EQ(Cell(next, "save_box01_no10").u, 16) << "slot 12 is number 013";
    EXPECT_EQ(Cell(next, "save_box01_no1").u, 48);

    Scenes::PlayDataParts& empty = *load->m_slots[3];
    EXPECT_FALSE(empty.HoldsSave());
    for (const char* part : dateParts) EXPECT_EQ(Cell(empty, part).u, kBlankU) << part;
    EXPECT_EQ(Cell(empty, "save_box01_root").u, 192) << "the last route cell";
    EXPECT_EQ(empty.m_layout.FindPart("save_box01_thumb02")->m_visible, 0);
    EXPECT_EQ(empty.m_layout.FindPart("save_box01_new")->m_visible, 0);
    Click(SlotAt(*load, 3));
    EXPECT_EQ(Manager().GetDialog(), nullptr) << "an empty slot does not load";
}

TEST_F(SaveScreensTest, TheStartPageFollowsTheLastSaveAndPagesStopAtTheEnds) {
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(57, *Play()));
    PressWindowButton("tbD_LOAD");
    Scenes::SaveLoadScene* load = Await<Scenes::SaveLoadScene>();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->m_page, 5);
    EXPECT_EQ(load->m_slots[7]->m_new, 1);
    Click({990, 215});  // the third page's polygon; the click comes after the button grows
    Tick(40);
    EXPECT_EQ(load->m_page, 2);
    load->ShowPage(0);
    load->OnPreviousPage(nullptr);
    EXPECT_EQ(load->m_page, 0);
    load->ShowPage(9);
    load->OnNextPage(nullptr);
    EXPECT_EQ(load->m_page, 9);
    EXPECT_EQ(Cell(*load->m_slots[9], "save_box01_no100").u, 16) << "slot 99 is number 100";
    Click({20, 20}, 1);
    ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr) << "a right click goes back";

    // A last save that is gone opens the first page and is forgotten.
    ExecSave("DELETE FROM playdata WHERE id = 57");
    PressWindowButton("tbD_LOAD");
    load = Await<Scenes::SaveLoadScene>();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->m_page, 0);
    EXPECT_EQ(Variable::Preference::GetInstance()->lastsaveid, -1);
}

// The quick-load list as the rows show the ring: which save ids the rows hold, where the view
// starts and which row carries the newest mark.
TEST_F(SaveScreensTest, TheQuickListEndsAtTheNewestQuickSave) {
    struct Case {
        int saved;  // ids 100 up to 100 + saved - 1 hold quick saves
        int next;   // lastquicksaveid
        int rows;   // quickLoadItemCount
        int first;
        int newestRow;  // -1: no row marked
    };
    const Case cases[] = {
        {0, 0, 10, 0, -1},      // none yet: the top, all blank
        {5, 105, 4, 1, 3},      // 101 to 104 shown, 104 the newest at the bottom
        {100, 200, 10, 90, 9},  // a next id past the ring still ends the view at 199
        {100, 100, 10, 90, 9},  // a full turn: 199 was the last, at the bottom and marked
        {100, 101, 10, 0, 0},   // 101 saves: 100 was written again and is the newest
        {3, 103, 150, 0, 2},    // more rows than the ring holds are cut to the ring
    };
    for (const Case& c : cases) {
        ExecSave("DELETE FROM playdata WHERE id >= 100 AND id < 300");
        for (int id = 100; id < 100 + c.saved; ++id)
            ExecSave("INSERT INTO playdata (id, savedate) VALUES (" + std::to_string(id) +
                     ", '202401010000')");
        Variable::Preference::GetInstance()->lastquicksaveid = c.next;
        m_settings.m_systemSetting.save.quickLoadItemCount = c.rows;
        PressWindowButton("tbU_QLOAD");
        Scenes::QuickLoadScene* list = Await<Scenes::QuickLoadScene>();
        ASSERT_NE(list, nullptr);
        EXPECT_NE(list->m_background, nullptr) << "the play's last frame behind the list";
        ASSERT_EQ(list->m_rowCount, std::min(c.rows, 100)) << c.next;
        EXPECT_EQ(list->m_first, c.first) << c.next;
        for (int i = 0; i < list->m_rowCount; ++i) {
            const Scenes::QuickLoadPlayData& row = *list->m_rows[static_cast<std::size_t>(i)];
            EXPECT_EQ(row.m_saved, row.m_listIndex < c.saved ? 1 : 0) << c.next << " row " << i;
            EXPECT_EQ(row.m_newest, i == c.newestRow ? 1 : 0) << c.next << " row " << i;
        }
        Click({20, 20}, 1);
        ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);
    }
}

// With the save database held by another program, the screens cannot tell a used slot from
// an empty one: each is shown dimmed, as unavailable, and a click says the data is in use.
TEST_F(SaveScreensTest, SlotsThatCannotBeReadAreUnavailableNotEmpty) {
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *Play()));
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(100, *Play()));
    const auto unavailable = [](const Scenes::SaveRow& row) {
        return row.m_unavailable == 1 &&
               row.m_layout.m_opacity == Scenes::SaveRow::kUnavailableOpacity;
    };
    SQLite::Connection other;
    Lock(other);
    PressWindowButton("tbD_LOAD");
    Scenes::SaveLoadScene* load = Await<Scenes::SaveLoadScene>();
    ASSERT_NE(load, nullptr);
    for (const auto& slot : load->m_slots) EXPECT_TRUE(unavailable(*slot)) << slot->m_slotId;
    EXPECT_EQ(DialogAfterSlot(*load, 0), "LoadBusy");
    EXPECT_EQ(AcknowledgeThenDialog(), "");
    other.Close();
    load->ShowPage(0);
    EXPECT_TRUE(load->m_slots[0]->HoldsSave());
    for (const auto& slot : load->m_slots) EXPECT_EQ(slot->m_unavailable, 0);
    Click({20, 20}, 1);
    ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);

    Lock(other);
    PressWindowButton("tbU_QLOAD");
    Scenes::QuickLoadScene* list = Await<Scenes::QuickLoadScene>();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->m_rowCount, 0);
    for (const auto& row : list->m_rows) EXPECT_TRUE(unavailable(*row));
    other.Close();
}

TEST_P(SaveLoadTest, AQuickSaveLoadsBackFromTheQuickList) {
    const std::string savedText = ShownText();
    PressWindowButton("tbU_QSAVE");
    EXPECT_EQ(Variable::Preference::GetInstance()->lastquicksaveid, 101);
    Click({500, 200});
    AwaitPage();
    ASSERT_NE(ShownText(), savedText);
    Scenes::QuenvaleScenarioScene* play = Play();

    PressWindowButton("tbU_QLOAD");
    Scenes::QuickLoadScene* list = Await<Scenes::QuickLoadScene>();
    ASSERT_NE(list, nullptr);
    const Scenes::QuickLoadPlayData& row = *list->m_rows[0];
    ASSERT_EQ(row.m_newest, 1);
    Click({static_cast<int>(row.m_x) + 100, static_cast<int>(row.m_y) + 20});
    Answer(true);
    ASSERT_EQ(Await<Scenes::QuenvaleScenarioScene>(), play) << "the same play scene";
    AwaitPage();
    EXPECT_EQ(ShownText(), savedText);
}

TEST_P(SaveLoadTest, LoadingWithoutAPlayBelowStartsANewOne) {
    const std::string savedText = ShownText();
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *Play()));
    // As the title opens it: nothing to go back to.
    auto* load = dynamic_cast<Scenes::SaveLoadScene*>(
        Manager().CreateScene(Scenes::SaveLoadScene::kClassName));
    ASSERT_NE(load, nullptr);
    load->m_mode = Scenes::SaveLoadScene::kLoadMode;
    Manager().ReplaceScene(Play(), load);
    ASSERT_EQ(Await<Scenes::SaveLoadScene>(), load);
    Click(SlotAt(*load, 0));
    Answer(true);
    ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);
    AwaitPage();
    EXPECT_EQ(ShownText(), savedText);
    EXPECT_EQ(Manager().GetScenes().size(), 1u);
}

}  // namespace
}  // namespace ScenesTest
