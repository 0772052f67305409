// The confirmation dialog: its layout, question position and font, the seven standard
// questions, and the texts that tell the player a save or load failed or that the save
// database cannot be used ("\n" written as backslash and n becomes a line break when shown).
// Those texts came later: a settings file without them keeps the texts given here. The
// defaults draw a dialog that can be answered (the layout "Dialog" with the question in its
// frame, in white letters of the engine's own face), so that a settings file whose reading
// stopped before this record still asks its questions.
#pragma once

#include <string>

#include "setting/SettingRecords.h"
#include "utility/TextConversion.h"

namespace Setting {

struct DialogueSetting {
    struct Messages {
        std::string end = Utility::Utf8ToString("ゲームを終了しますか？");
        std::string save = Utility::Utf8ToString("セーブしますか？");
        std::string title = Utility::Utf8ToString("タイトルに戻りますか？");
        std::string load = Utility::Utf8ToString("ロードしますか？\\n現在の進行状況は失われます。");
        std::string configSave = Utility::Utf8ToString("設定を保存しますか？");
        std::string configReset = Utility::Utf8ToString("設定を初期値に戻しますか？");
        std::string overWrite = Utility::Utf8ToString("上書きしますか？");
        // In the play: a save over an earlier one or a load that did not happen, for any cause
        // or because the save database was locked by another program.
        std::string saveFailed =
            Utility::Utf8ToString("セーブできませんでした。\\n元のセーブデータはそのままです。");
        std::string loadFailed =
            Utility::Utf8ToString("ロードできませんでした。\\nこのセーブデータは読み込めません。");
        std::string saveBusy = Utility::Utf8ToString(
            "セーブできませんでした。\\nセーブデータを他のプログラムが使用中です。\\n"
            "元のセーブデータはそのままです。");
        std::string loadBusy = Utility::Utf8ToString(
            "ロードできませんでした。\\nセーブデータを他のプログラムが使用中です。");
        // At the start, in a message box followed by the save database's name (and, when it
        // cannot be opened, the system's reason).
        std::string saveDataBusy = Utility::Utf8ToString(
            "セーブデータを他のプログラムが使用中のため、起動できません。\\n"
            "そのプログラムを終了してから再度起動してください。");
        std::string saveDataDamaged = Utility::Utf8ToString(
            "セーブデータが壊れていたため、新しく作り直しました。\\n"
            "壊れたファイルは次の名前で残してあります。");
        std::string saveDataUnreadable = Utility::Utf8ToString(
            "セーブデータを開けないため、起動できません。\\n"
            "ファイルを確認してから再度起動してください。");
        // At the start, when no save database could be made: the game plays on, storing
        // nothing. Followed by the folder (or the damaged file) and the system's reason.
        std::string saveDataUncreatable = Utility::Utf8ToString(
            "セーブデータを作成できないため、セーブ、設定、既読は保存されません。\\n"
            "作成できなかったフォルダーと理由は次のとおりです。");
        std::string saveDataDamagedUncreatable = Utility::Utf8ToString(
            "セーブデータが壊れていましたが、新しく作り直せないため、"
            "セーブ、設定、既読は保存されません。\\n"
            "壊れたファイルと理由は次のとおりです。");
        // In the play, a save without a save database.
        std::string saveFailedNoSaveData = Utility::Utf8ToString(
            "セーブできませんでした。\\nセーブデータがないため、保存できません。");
        // The options screen's store, and the stores at the end of the game, that failed.
        std::string configSaveFailed = Utility::Utf8ToString("設定と既読を保存できませんでした。");
        std::string quitSaveFailed = Utility::Utf8ToString(
            "設定、既読、解放状況を保存できませんでした。\\n"
            "次回は前回保存した状態から始まります。");
        // At the start, about the save folder's lock file ("instance.lock"), followed by its
        // name and the system's reason: another game holds it and cannot be brought forward
        // (the start ends), or it cannot be taken at all (the game plays on).
        std::string saveDataHeldElsewhere = Utility::Utf8ToString(
            "このセーブデータを使うゲームがすでに起動しているため、起動できません。\\n"
            "起動中のゲームを前に出せなかった理由は次のとおりです。");
        std::string saveDataUnguarded = Utility::Utf8ToString(
            "セーブデータを使用中にできないため、同じセーブデータのゲームを二つ起動できて"
            "しまいます。\\n同時に二つ起動しないでください。理由は次のとおりです。");
        // A save that would have replaced no earlier one (an empty slot, a quick save) and did
        // not happen: no earlier save to say it stays.
        std::string saveFailedEmptySlot = Utility::Utf8ToString("セーブできませんでした。");
        std::string saveBusyEmptySlot = Utility::Utf8ToString(
            "セーブできませんでした。\\nセーブデータを他のプログラムが使用中です。");
        // At the start, a save folder the player may not write (no store could keep its
        // journal there), followed by the folder and the system's reason: the game plays on
        // with the saves it holds, storing nothing.
        std::string saveDataFolderUnwritable = Utility::Utf8ToString(
            "セーブデータのフォルダーに書き込めないため、セーブ、設定、既読は保存されません。"
            "\\nセーブデータのロードはできます。フォルダーと理由は次のとおりです。");
        // At the start, when no save database could be made because the game's own template is
        // missing or unusable, followed by that file and what is wrong: the game plays on,
        // storing nothing.
        std::string saveDataTemplateUnusable = Utility::Utf8ToString(
            "ゲームのファイルを読み込めないため、セーブデータを作成できず、"
            "セーブ、設定、既読は保存されません。\\n"
            "ゲームを入れ直してください。読み込めないファイルは次のとおりです。");
    };

    std::string object = "Dialog";  // layout of the dialog
    SettingPoint position{304, 220};
    SettingFont font{"IPAGothic", 20, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 1, 1};
    Messages messages;
    std::string se;  // unused: the dialog's sound is SystemSetting.dialogSe
};

}  // namespace Setting
