-- The game database of the sample game: read-only catalogues and defaults. Every table the
-- engine reads is here; tables read by position ("select *") keep their column positions.

-- Music catalogue: name used by the scripts, file of the music folder without extension.
CREATE TABLE bgm (name TEXT NOT NULL, file TEXT NOT NULL);
INSERT INTO bgm VALUES
    ('TestScene', 'bgm01_title'),  -- the first scene's music
    ('TitleScene', 'bgm01_title'),
    ('タイトル', 'bgm01_title'),
    ('日常', 'bgm02_daily'),
    ('夜の灯', 'bgm03_night'),
    ('想い出', 'bgm04_memory'),
    ('日常', 'bgm02_daily_alt');  -- a repeated name: the first row wins

-- Glossary words, read by position in the glossary screen (column 0 is the row id).
CREATE TABLE tips (
    id INTEGER PRIMARY KEY,
    kanatype INTEGER NOT NULL,
    kana TEXT NOT NULL,
    word TEXT NOT NULL,
    explain TEXT NOT NULL,
    variablename TEXT NOT NULL,
    explain2 TEXT NOT NULL DEFAULT ''
);
INSERT INTO tips (kanatype, kana, word, explain, variablename, explain2) VALUES
    (0, 'あんどん', '行灯', '紙を張った木の枠に火を灯す明かり。<br>町の夜道を照らす。', '辞書_行灯', ''),
    (1, 'くえんべいる', 'クエンヴェイル', '山あいの小さな町。<br>秋には灯籠流しが行われる。', '辞書_クエンヴェイル', ''),
    (3, 'とうろうながし', '灯籠流し', '灯籠を川に流して魂を送る祭り。', '辞書_灯籠流し',
     '灯籠を川に流して魂を送る祭り。<br>ミナはこの夜を待っていた。'),
    (3, 'つきみだい', '月見台', '丘の上の展望台。', '辞書_月見台', '');

-- Integer system variables and their first values (the player's installation). Everything
-- the extras show starts locked and is unlocked by the story: the pictures by "eventgraphic",
-- the movies when they play, the endings, recollections and replays by "value".
CREATE TABLE systemvariable (name TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO systemvariable VALUES
    ('ED_ノーマル', 0),
    ('ED_トゥルー', 0),
    ('シーン回想01', 0),
    ('シーン回想02', 0),
    ('フォトS1', 0),
    ('フォトS2', 0),
    -- Music is marked heard under its upper-cased file name.
    ('BGM01_TITLE', 0),
    ('BGM02_DAILY', 0),
    ('BGM03_NIGHT', 0),
    ('BGM04_MEMORY', 0),
    ('all02', 0),
    ('complete', 0),
    ('QV_OP', 0),
    ('QV_ED', 0);

-- The heroine's names that the name entry offers first and gives back on reset.
CREATE TABLE nameentry_default (firstname TEXT NOT NULL, familyname TEXT NOT NULL);
INSERT INTO nameentry_default VALUES ('灯', '水守');

-- String system variables and their first values.
CREATE TABLE keyvalue ("key" TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL);
INSERT INTO keyvalue VALUES ('lastfamilyname', ''), ('lastfirstname', '');

-- Play variables with their defaults; the settings name the day and route flags.
CREATE TABLE playvariable (name TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO playvariable VALUES
    ('日数', 1),
    ('ルート', 0),
    ('好感度_ミナ', 0),
    ('好感度_ユイ', 0),
    ('選択_川辺', 0),
    ('対象好感度', 0),
    ('灯籠くじ', 0),
    ('フォト1', 0),
    ('フォト2', 0);

-- Effects that are scene transitions, saved with a game, or skipped in the skip modes.
CREATE TABLE effect (name TEXT NOT NULL, issave INTEGER NOT NULL, isexchange INTEGER NOT NULL,
                     isskip INTEGER NOT NULL);
INSERT INTO effect VALUES
    ('画面振動', 0, 0, 1),
    ('攻撃ヒット殴る', 0, 0, 1),
    ('背景フェード', 0, 0, 0),
    ('血痕', 0, 0, 0),
    ('ぼかし', 1, 0, 0),
    ('集中線', 0, 0, 1),
    ('画面色フラッシュ', 0, 0, 1),
    ('薄暗く', 1, 0, 0),
    ('夢世界', 1, 0, 0),
    ('色つきフェードインエフェクト', 0, 1, 0),
    ('フェードイン終了', 0, 1, 0),
    ('フェードイン開始', 0, 1, 0),
    ('色つきフェードアウトエフェクト', 0, 1, 0),
    ('フェードアウト終了', 0, 1, 0),
    ('フェードアウト開始', 0, 1, 0),
    ('場面転換', 0, 1, 0),
    ('ゆっくり暗転終了', 0, 1, 0),
    ('ゆっくり暗転エフェクト', 0, 1, 0),
    ('ゆっくり暗転', 0, 1, 0),
    ('フェード左からエフェクト', 0, 1, 0),
    ('フェード終了左から', 0, 1, 0),
    ('フェード開始左から', 0, 1, 0),
    ('花火', 0, 0, 0),
    ('黒い霧', 1, 0, 0),
    ('キラキラ', 0, 0, 0),
    ('回想', 1, 0, 0),
    ('キャラ一回振動', 0, 0, 1),
    ('キャラ1回振動縦', 0, 0, 1),
    ('オーラ', 0, 0, 0),
    ('ポルターガイスト', 0, 0, 0),
    ('雨', 1, 0, 0),
    ('雨ふりはじめ', 0, 0, 0),
    ('赤く点滅', 0, 0, 1),
    ('疾走', 0, 0, 0),
    ('桜', 1, 0, 0),
    ('砂煙', 1, 0, 0),
    ('キャラ振動', 0, 0, 1),
    ('シルエット', 0, 0, 0),
    ('煙', 0, 0, 0),
    ('突き', 0, 0, 1),
    ('斬戟', 0, 0, 1),
    ('剣戟', 0, 0, 1),
    ('画面フラッシュ白', 0, 0, 1),
    ('横揺れ', 0, 0, 1),
    ('縦揺れ', 0, 0, 1),
    ('一閃', 0, 0, 1),
    ('斬撃', 0, 0, 1),
    ('背景行灯', 1, 0, 0),
    ('血しぶき', 0, 0, 1),
    ('キャラ光る', 0, 0, 1),
    ('キャラ上昇', 0, 0, 0),
    ('キャラ上昇アイコン', 0, 0, 0),
    ('タバコ', 1, 0, 0),
    ('土煙', 0, 0, 0),
    ('紙ふぶき', 0, 0, 0),
    ('カラス出現', 0, 0, 0),
    ('二連斬撃', 0, 0, 1),
    ('夢世界改', 1, 0, 0),
    ('爆発', 0, 0, 0),
    ('下火', 1, 0, 0),
    ('浮遊', 0, 0, 0),
    ('波動', 0, 0, 0),
    ('個別横揺れ', 0, 0, 1),
    ('鉄格子', 0, 0, 0),
    ('黒煙', 0, 0, 0),
    ('光の柱', 0, 0, 0),
    ('好感度ちょっと上昇', 0, 0, 1),
    ('好感度上昇', 0, 0, 1),
    ('目を開く', 0, 0, 0),
    ('覗き', 1, 0, 0),
    ('毒', 0, 0, 0),
    ('前揺れ', 0, 0, 1),
    ('空光る', 0, 0, 0),
    ('刀', 0, 0, 1),
    ('雷', 0, 0, 1),
    ('電撃', 0, 0, 1),
    ('常世', 1, 0, 0),
    ('常世開門', 0, 0, 0),
    ('変身', 0, 0, 0),
    ('トランジション', 0, 0, 0),
    ('個別縦揺れ', 0, 0, 1),
    ('画面揺らぎ', 1, 0, 0),
    ('湯気', 1, 0, 0);

-- Sound effects that keep playing over screens opened above the play scene.
CREATE TABLE parry_se (name TEXT NOT NULL);
INSERT INTO parry_se VALUES ('se_rain'), ('se_river');

-- System voices by type: 1 greeting, 2-5 the title's buttons, 6 farewell.
CREATE TABLE systemvoice (type INTEGER NOT NULL, voice TEXT NOT NULL);
INSERT INTO systemvoice VALUES
    (1, 'sys_mina_001'), (1, 'sys_yui_001'),
    (2, 'sys_mina_002'), (3, 'sys_yui_003'), (4, 'sys_mina_004'), (5, 'sys_yui_005'),
    (6, 'sys_mina_006'), (6, 'sys_yui_006');

-- Texture cells of the save slots (is_quick_load 0) and quick-load rows (1):
-- type 0 number digits, 1 date digits, 2 blank, 3 routes (slots only).
CREATE TABLE saveload_uv (is_quick_load INTEGER NOT NULL, type INTEGER NOT NULL,
                          "order" INTEGER NOT NULL, u INTEGER NOT NULL, v INTEGER NOT NULL);
WITH RECURSIVE digit(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM digit WHERE n < 9)
INSERT INTO saveload_uv
    SELECT quick.q, kind.t, digit.n, digit.n * 16, kind.t * 24
    FROM digit, (SELECT 0 AS q UNION ALL SELECT 1) AS quick,
         (SELECT 0 AS t UNION ALL SELECT 1) AS kind;
INSERT INTO saveload_uv VALUES
    (0, 2, 0, 160, 0), (1, 2, 0, 160, 0),
    (0, 3, 0, 0, 48), (0, 3, 1, 96, 48), (0, 3, 2, 192, 48);

-- Speaker icons of the backlog; "その他" is the fallback cell.
CREATE TABLE history (name TEXT NOT NULL, u INTEGER NOT NULL, v INTEGER NOT NULL);
INSERT INTO history VALUES ('ミナ', 0, 0), ('ユイ', 64, 0), ('カイ', 128, 0), ('その他', 192, 0);

-- Lamps of the background lamp effect, read by position: 1 image number, 2 x, 3 y, 4 size,
-- 5 unused, 6 flicker switch, 7 flicker pattern, 8-11 alpha, red, green, blue.
CREATE TABLE andon (bgname TEXT NOT NULL, image INTEGER, x INTEGER, y INTEGER, size INTEGER,
                    unused INTEGER, flicker INTEGER, pattern INTEGER, alpha INTEGER,
                    red INTEGER, green INTEGER, blue INTEGER);
INSERT INTO andon VALUES
    ('bg_川辺_夜', 1, 220, 300, 64, 0, 1, 0, 255, 255, 200, 120),
    ('bg_川辺_夜', 2, 620, 280, 48, 0, 1, 1, 230, 255, 180, 100),
    ('bg_川辺_夜', 1, 860, 320, 56, 0, 0, 2, 255, 255, 220, 150),
    ('river', 1, 7, 210, 120, 0, 1, 0, 255, 255, 150, 50),
    ('river', 2, 227, 260, 100, 0, 1, 1, 230, 255, 120, 30),
    ('river', 1, 447, 230, 140, 0, 1, 2, 255, 255, 180, 80),
    ('river', 2, 667, 290, 90, 0, 0, 0, 255, 255, 210, 120);

-- Pages of a clickable event picture (column 0 is the row id).
CREATE TABLE eventgraphicclick_info (
    id INTEGER PRIMARY KEY,
    eventname TEXT NOT NULL,
    imagefile TEXT NOT NULL,
    display_order INTEGER NOT NULL,
    x INTEGER, y INTEGER, width INTEGER, height INTEGER
);
INSERT INTO eventgraphicclick_info (eventname, imagefile, display_order, x, y, width, height)
VALUES
    ('EV01', 'ev01_a.png', 0, 0, 0, 1024, 576),
    ('EV01', 'ev01_b.png', 1, 0, 0, 1024, 576),
    ('EV02', 'ev02_a.png', 0, 0, 0, 1024, 576),
    ('EV03', 'ev03_a.png', 0, 0, 0, 1024, 576),
    ('EV04', 'ev04_a.png', 0, 0, 0, 1024, 576),
    ('EV04', 'ev04_b.png', 0, 1024, 0, 1024, 576),
    ('EV05', 'ev05_a.png', 0, 0, 0, 1024, 576),
    ('EV06', 'ev06_a.png', 0, 0, 0, 1024, 576),
    ('EV07', 'ev07_a.png', 0, 0, 0, 1024, 576),
    ('EV08', 'ev08_a.png', 0, 0, 0, 1024, 576),
    ('EV09', 'ev09_a.png', 0, 0, 0, 1024, 576),
    ('EV10', 'ev10_a.png', 0, 0, 0, 1024, 576),
    ('EV11', 'ev11_a.png', 0, 0, 0, 1024, 576),
    ('complete', 'complete_a.png', 0, 0, 0, 1024, 576);

-- Click regions of a page: 2-5 rectangle, 6 the voice it plays (column 0 is the row id).
CREATE TABLE eventgraphicclick_rect (
    id INTEGER PRIMARY KEY,
    event_name TEXT NOT NULL,
    x INTEGER, y INTEGER, width INTEGER, height INTEGER,
    sound TEXT NOT NULL,
    display_order INTEGER NOT NULL
);
INSERT INTO eventgraphicclick_rect (event_name, x, y, width, height, sound, display_order)
VALUES
    ('EV01', 300, 120, 200, 240, 'mina_ev01_001', 0),
    ('EV01', 600, 140, 180, 220, 'yui_ev01_001', 0),
    ('EV01', 420, 200, 160, 160, 'mina_ev01_002', 1),
    ('EV04', 700, 150, 200, 300, 'mina_ev01_002', 0),
    ('EV04', 1200, 150, 200, 300, 'yui_ev01_001', 0);

-- Extras menu: 1 layout button, 2 scene class, 3-10 polygon, 11-22 unused (u, v) pairs.
CREATE TABLE special_menu (
    id INTEGER PRIMARY KEY,
    button TEXT NOT NULL, target TEXT NOT NULL,
    x1 INTEGER, y1 INTEGER, x2 INTEGER, y2 INTEGER,
    x3 INTEGER, y3 INTEGER, x4 INTEGER, y4 INTEGER,
    u1 INTEGER, v1 INTEGER, u2 INTEGER, v2 INTEGER, u3 INTEGER, v3 INTEGER,
    u4 INTEGER, v4 INTEGER, u5 INTEGER, v5 INTEGER, u6 INTEGER, v6 INTEGER
);
INSERT INTO special_menu (button, target, x1, y1, x2, y2, x3, y3, x4, y4,
                          u1, v1, u2, v2, u3, v3, u4, v4, u5, v5, u6, v6) VALUES
    ('sp_menu_graphic', 'SpecialGraphicScene', 80, 110, 300, 110, 300, 170, 80, 170,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('sp_menu_sound', 'SpecialSoundScene', 80, 190, 300, 190, 300, 250, 80, 250,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('sp_menu_voice', 'SpecialVoiceScene', 80, 270, 300, 270, 300, 330, 80, 330,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('sp_menu_subscenario', 'SpecialSubScenarioScene', 80, 350, 300, 350, 300, 410, 80, 410,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('sp_menu_word', 'WordScene', 80, 430, 300, 430, 300, 490, 80, 490,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    ('sp_menu_information', 'SpecialInformationScene', 740, 320, 960, 320, 960, 380, 740, 380,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

-- Information links: 0 layout button, 1 link, 2-9 polygon.
CREATE TABLE special_information (
    button TEXT NOT NULL, target TEXT NOT NULL,
    x1 INTEGER, y1 INTEGER, x2 INTEGER, y2 INTEGER,
    x3 INTEGER, y3 INTEGER, x4 INTEGER, y4 INTEGER
);
INSERT INTO special_information VALUES
    ('sp_info_web', 'https://example.invalid/quenvale', 100, 200, 400, 200, 400, 260, 100, 260),
    ('sp_info_support', 'https://example.invalid/quenvale/support',
     100, 280, 400, 280, 400, 340, 100, 340);

-- Gallery pictures (movies 1), in "order", ten to a page; "complete" turns new once all are
-- unlocked. The movies "QV_OP" and "QV_ED" are items of their own on the first page.
CREATE TABLE special_eventgraphic (event_name TEXT NOT NULL, is_movie INTEGER NOT NULL,
                                   "order" INTEGER NOT NULL);
INSERT INTO special_eventgraphic VALUES
    ('EV01', 0, 1), ('EV02', 0, 2), ('EV03', 0, 3), ('EV05', 0, 5), ('EV06', 0, 6),
    ('EV07', 0, 7), ('EV08', 0, 8), ('EV09', 0, 9), ('EV10', 0, 10), ('EV11', 0, 11),
    ('complete', 0, 99);

-- Music room tracks, in "index": 1 music file, 2-3 title cell, 4-11 title button polygon.
CREATE TABLE special_sound (
    "index" INTEGER NOT NULL, name TEXT NOT NULL, u INTEGER, v INTEGER,
    x1 INTEGER, y1 INTEGER, x2 INTEGER, y2 INTEGER,
    x3 INTEGER, y3 INTEGER, x4 INTEGER, y4 INTEGER
);
INSERT INTO special_sound VALUES
    (0, 'bgm01_title', 0, 0, 80, 110, 380, 110, 380, 150, 80, 150),
    (1, 'bgm02_daily', 0, 40, 80, 160, 380, 160, 380, 200, 80, 200),
    (2, ' bgm03_night ', 0, 80, 80, 210, 380, 210, 380, 250, 80, 250),
    (3, 'bgm04_memory', 0, 120, 80, 260, 380, 260, 380, 300, 80, 300),
    (4, 'QV02', 0, 160, 80, 310, 380, 310, 380, 350, 80, 350),
    (5, 'dotM20', 0, 200, 80, 360, 380, 360, 380, 400, 80, 400);

-- Voice room sets of a character: 2 background, 3 stand image, 4 text, 5 open_flags, 6 face.
CREATE TABLE special_voice_vol (
    character_id INTEGER NOT NULL, vol_id INTEGER NOT NULL,
    background TEXT NOT NULL, stand TEXT NOT NULL, information TEXT NOT NULL,
    open_flags TEXT NOT NULL, face INTEGER NOT NULL
);
INSERT INTO special_voice_vol VALUES
    (0, 0, 'river', 'mina', '川辺のミナ　いつでも聴けます', '', 1),
    (0, 1, 'town', 'mina', '祭りの夜のミナ　結末を見ると開きます', 'ED_ノーマル | ED_トゥルー', 2),
    (1, 0, 'room', 'yui', '部屋のユイ　回想を二つ見ると開きます', 'シーン回想01&シーン回想02', 1);

-- Voice lines of a set: 3 voice file, 4 title.
CREATE TABLE special_voice_menu (
    id INTEGER PRIMARY KEY, character_id INTEGER NOT NULL, vol_id INTEGER NOT NULL,
    voice_name TEXT NOT NULL, title TEXT NOT NULL
);
INSERT INTO special_voice_menu (character_id, vol_id, voice_name, title) VALUES
    (0, 0, 'mina_vr_001', 'おはよう'),
    (0, 0, 'mina_vr_002', '灯籠、きれいだね'),
    (0, 0, 'mina_0001', 'また明日ね'),
    (0, 1, 'mina_vr_003', 'また来年も'),
    (1, 0, 'yui_vr_001', 'こんばんは'),
    (1, 0, 'yui_0001', 'おやすみなさい');

-- Timed stand-image events of a voice line: 1 kind (0 load, 1 face), 2 milliseconds,
-- 3 layer name, 4 stand image, 5 face.
CREATE TABLE special_voice_character (
    voice_name TEXT NOT NULL, kind INTEGER NOT NULL, time INTEGER NOT NULL,
    layer TEXT NOT NULL, object TEXT NOT NULL, face INTEGER NOT NULL
);
-- A time past the line's end runs when the line ends.
INSERT INTO special_voice_character VALUES
    ('mina_vr_002', 0, 0, '立ち絵中右', 'mina', 1),
    ('mina_vr_002', 1, 1200, '立ち絵中右', 'mina', 2),
    ('mina_vr_003', 1, 800, '', '', 1),
    ('mina_vr_003', 1, 60000, '', '', 2),
    ('yui_vr_001', 1, 700, '', '', 2);

-- Sub-scenario replays: 0 entry number, 1 title, 2 flag and script name, 3 character type.
CREATE TABLE special_subscenario_item (number INTEGER NOT NULL, title TEXT NOT NULL,
                                       flag_name TEXT NOT NULL, type INTEGER NOT NULL);
INSERT INTO special_subscenario_item VALUES
    (1, '川辺の約束', 'サブシナリオ01', 0),
    (2, '月見台の夜', 'サブシナリオ02', 1),
    (3, 'ミナの夢路', 'サブシナリオ03', 0);
