// A process killed at any moment of a save: children save different plays in a loop and are
// killed at a random point of a save, timed from the child's own pace, a few hundred times;
// after every kill and the next start's settling of the pictures, each slot must hold one
// whole save (or none, before its first) and the picture that save was made with.
//
// Forking the test process costs several milliseconds (it copies the page tables of all that
// the sanitizers and the graphics libraries hold), so the kills run in four lanes at once:
// each lane is a process of its own that forks, kills, reaps and checks its saver children on
// a database file, a save folder and slots of its own, and reports to the test through a pipe.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "io/SaveFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLanes = 4;
constexpr int kKillsPerLane = 75;
constexpr int kSlotsPerLane = 2;
// Pictures large enough that a kill can land inside a copy.
constexpr std::size_t kPictureSize = 64 * 1024;

std::string Picture(int generation) {
    std::string bytes = "picture " + std::to_string(generation) + "|";
    bytes.resize(kPictureSize, '.');
    return bytes;
}

class SaveKillTest : public SaveTest::SaveFixture {
protected:
    fs::path LaneFile(int lane) const {
        return m_folder.Path() / ("lane" + std::to_string(lane) + ".tsed");
    }
    int Slot(int lane, int index) const { return lane * kSlotsPerLane + index; }

    // A saver: saves generation after generation until it is killed. It writes a byte to
    // `saving` before each save, so that the lane can time the kill inside the loop however
    // fast this machine is.
    [[noreturn]] void RunSaver(int lane, int kill, int saving) {
        SQLite::Connection& save = m_world.Save();
        if (!save.Open(LaneFile(lane).string())) _exit(1);
        // A killed process loses nothing the kernel already holds; syncing to the disk would
        // only slow the loop down.
        save.Execute("PRAGMA synchronous = OFF;");
        const fs::path current = m_world.SaveFolder() / "thumbnail.tse";
        const fs::path staged = current.string() + ".lane" + std::to_string(lane);
        for (int step = 0; step < 100000; ++step) {
            const int generation = kill * 100000 + step;
            std::ofstream(staged, std::ios::binary) << Picture(generation);
            fs::rename(staged, current);
            m_world.m_scene = std::make_unique<Scenes::ScenarioScene>();
            m_world.Populate(generation);
            if (write(saving, "s", 1) != 1) _exit(1);
            m_world.m_saves.Save(Slot(lane, step % kSlotsPerLane), m_world.Scene());
        }
        _exit(0);
    }

    // Empty when every table of the slot agrees with the generation its playdata row names
    // (the play record's line, its fourth column), or the slot is empty in every table.
    std::string CheckWholeSave(SQLite::Connection& save, int id) {
        const auto query = save.Prepare(
            "SELECT (SELECT c4 FROM playdata WHERE id = ?1),"
            " (SELECT group_concat(value) FROM playvariable WHERE playdata_id = ?1 AND"
            "  name = 'route'),"
            " (SELECT count(*) FROM objectdata WHERE playdata_id = ?1),"
            " (SELECT group_concat(name) FROM objectdata WHERE playdata_id = ?1 AND layer = 0),"
            " (SELECT count(*) FROM animationdata WHERE playdata_id = ?1),"
            " (SELECT count(*) FROM accessorydata WHERE playdata_id = ?1),"
            " (SELECT count(*) FROM effectdata WHERE playdata_id = ?1),"
            " (SELECT group_concat(time) FROM waitingcommand WHERE playdata_id = ?1)");
        if (!query || !query->BindInt(1, id) || !query->Step()) return "unreadable slot";
        std::string found[8];
        for (int column = 0; column < 8; ++column) query->ColumnText(column, found[column]);
        std::string expected[8] = {"", "", "0", "", "0", "0", "0", ""};
        if (!found[0].empty()) {
            const int g = std::stoi(found[0]);
            const std::string generation = std::to_string(g);
            expected[0] = expected[1] = expected[7] = generation;
            expected[2] = std::to_string(g % 3 + 4);
            expected[3] = "bg" + generation + ".png";
            expected[4] = std::to_string((g % 3 + 1) * 3 + 1 + g % 2);
            expected[5] = expected[6] = "1";
        }
        std::string errors;
        for (int column = 0; column < 8; ++column) {
            if (found[column] != expected[column])
                errors += " column " + std::to_string(column) + " is '" + found[column] +
                          "', not '" + expected[column] + "'";
        }
        return errors;
    }

    // Empty when the slot's picture is the one its rows were saved with, whole, or the slot
    // has neither.
    std::string CheckPicture(SQLite::Connection& save, int id) {
        const auto query = save.Prepare("SELECT c4 FROM playdata WHERE id = ?");
        if (!query || !query->BindInt(1, id)) return " unreadable slot";
        const std::string expected = query->Step() ? Picture(query->ColumnInt(0)) : "";
        const fs::path file = m_world.ThumbnailFile(id);
        const std::string found = fs::exists(file) ? IoTest::ReadBytes(file) : "";
        if (found == expected) return {};
        return " the picture '" + found.substr(0, found.find('|')) + "' for the rows of '" +
               expected.substr(0, expected.find('|')) + "'";
    }

    // A lane: writes one line per failure and last the number of kills that caught a save
    // transaction open.
    [[noreturn]] void RunLane(int lane, FILE* report) {
        // The lane's own save folder, and with it its own last frame's picture.
        Setting::SettingManager::GetInstance()->m_systemSetting.diskName =
            "lane" + std::to_string(lane);
        std::mt19937 random(20240611 + lane);
        std::uniform_real_distribution<double> share(0.0, 1.0);
        int killedInsideASave = 0;
        for (int kill = 0; kill < kKillsPerLane; ++kill) {
            int saving[2];
            if (pipe(saving) != 0) _exit(2);
            const pid_t saver = fork();
            if (saver < 0) _exit(2);
            if (saver == 0) RunSaver(lane, kill, saving[1]);
            close(saving[1]);
            // The time from one save's start to the next; the kill lands anywhere in the
            // following one.
            char byte = 0;
            const bool timed = read(saving[0], &byte, 1) == 1;
            const auto first = std::chrono::steady_clock::now();
            if (timed && read(saving[0], &byte, 1) == 1) {
                const auto period = std::chrono::steady_clock::now() - first;
                std::this_thread::sleep_for(period * share(random));
            }
            ::kill(saver, SIGKILL);
            int status = 0;
            if (waitpid(saver, &status, 0) != saver) _exit(3);
            close(saving[0]);
            if (fs::exists(LaneFile(lane).string() + "-journal")) ++killedInsideASave;

            SQLite::Connection save;
            if (!save.Open(LaneFile(lane).string())) _exit(4);
            save.Execute("PRAGMA synchronous = OFF;");
            IO::SaveManager::SettleThumbnails(save, Slot(lane, 0), Slot(lane, kSlotsPerLane - 1));
            for (int index = 0; index < kSlotsPerLane; ++index) {
                const std::string errors =
                    CheckWholeSave(save, Slot(lane, index)) + CheckPicture(save, Slot(lane, index));
                if (!errors.empty())
                    std::fprintf(report, "kill %d slot %d:%s\n", kill, Slot(lane, index),
                                 errors.c_str());
            }
        }
        std::fprintf(report, "%d\n", killedInsideASave);
        std::fflush(report);
        _exit(0);
    }
};

TEST_F(SaveKillTest, AKilledSaveLeavesEverySlotWholeOldOrNew) {
    // Every process opens its own connections: SQLite handles must not cross a fork.
    m_world.Save().Close();
    const fs::path schema = *Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath());
    std::array<pid_t, kLanes> lanes{};
    std::array<FILE*, kLanes> reports{};
    for (int lane = 0; lane < kLanes; ++lane) {
        fs::copy_file(schema, LaneFile(lane));
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        lanes[lane] = fork();
        ASSERT_GE(lanes[lane], 0);
        if (lanes[lane] == 0) {
            close(ends[0]);
            RunLane(lane, fdopen(ends[1], "w"));
        }
        close(ends[1]);
        reports[lane] = fdopen(ends[0], "r");
    }

    int killedInsideASave = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        std::string last;
        char line[512];
        while (std::fgets(line, sizeof line, reports[lane])) {
            if (!last.empty()) ADD_FAILURE() << "lane " << lane << ": " << last;
            last = line;
        }
        std::fclose(reports[lane]);
        int status = 0;
        ASSERT_EQ(waitpid(lanes[lane], &status, 0), lanes[lane]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "lane " << lane;
        killedInsideASave += std::atoi(last.c_str());
    }
    // The test means something only when many kills caught a transaction open.
    EXPECT_GT(killedInsideASave, kLanes * kKillsPerLane / 10) << killedInsideASave;
}

}  // namespace
