-- The save database template: every table the engine reads or writes per player, empty
-- except the options row (id 0) and one voice switch per character. Copied into the save
-- folder on the first run. Columns read by position keep their positions.

-- Options, read by column position.
CREATE TABLE systemdata (
    id INTEGER PRIMARY KEY,
    version INTEGER NOT NULL DEFAULT 0,
    lastsaveid INTEGER NOT NULL,
    lastquicksaveid INTEGER NOT NULL,
    messagespeed INTEGER NOT NULL,
    automodespeed INTEGER NOT NULL,
    skipmode INTEGER NOT NULL,
    jumpmode INTEGER NOT NULL,
    selectstop INTEGER NOT NULL,
    fullscreen INTEGER NOT NULL,
    heroinefacevisible INTEGER NOT NULL,
    cursorautomode INTEGER NOT NULL,
    designcursor INTEGER NOT NULL,
    screenfade INTEGER NOT NULL,
    bgmvolume INTEGER NOT NULL,
    sevolume INTEGER NOT NULL,
    voicevolume INTEGER NOT NULL,
    voicebgmcontrol INTEGER NOT NULL
);
INSERT INTO systemdata VALUES (0, 0, 0, 0, 2, 1, 0, 1, 1, 0, 1, 0, 0, 1, 3, 3, 3, 1);

-- Voice switches; the options screen pairs its n-th toggle with the n-th row.
CREATE TABLE charactervoicedata (name TEXT NOT NULL UNIQUE, play INTEGER NOT NULL);
INSERT INTO charactervoicedata VALUES ('mina', 1);
INSERT INTO charactervoicedata VALUES ('yui', 1);
INSERT INTO charactervoicedata VALUES ('souta&kai', 1);
INSERT INTO charactervoicedata VALUES ('Other', 1);

-- System variables, filled from the game database on the first run.
CREATE TABLE systemvariable (name TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE keyvalue ("key" TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL);

-- Read marks of script lines.
CREATE TABLE alreadyreaddata (scriptfile TEXT NOT NULL, scriptline INTEGER NOT NULL,
                              value INTEGER NOT NULL);

-- One row per save id (0-99 slots, 100-199 quick saves, 500 and up history), 19 columns
-- written and read by position.
CREATE TABLE playdata (
    id INTEGER PRIMARY KEY,
    version INTEGER,
    scriptname TEXT,
    scriptline INTEGER,
    savedate TEXT,
    reserved_a INTEGER,
    reserved_b INTEGER,
    familyname TEXT,
    firstname TEXT,
    reserved_c INTEGER,
    reserved_d INTEGER,
    eventgraphicname TEXT,
    jumpoff INTEGER,
    ifresult INTEGER,
    day INTEGER,
    route INTEGER,
    textboxname TEXT,
    clickableeventgraphic INTEGER,
    inselectitem INTEGER
);

-- The other per-save tables, keyed by playdata_id.
CREATE TABLE playvariable (playdata_id INTEGER NOT NULL, name TEXT NOT NULL,
                           value INTEGER NOT NULL, UNIQUE (playdata_id, name));
CREATE TABLE sounddata (playdata_id INTEGER NOT NULL, filename TEXT, type INTEGER,
                        loop INTEGER, is_pause INTEGER, volume REAL);
CREATE INDEX sounddata_playdata ON sounddata (playdata_id);
CREATE TABLE objectdata (
    id INTEGER PRIMARY KEY,
    playdata_id INTEGER NOT NULL,
    layer INTEGER,
    type TEXT,
    name TEXT,
    alpha INTEGER,
    x INTEGER,
    y INTEGER,
    faceindex INTEGER,
    cheekindex INTEGER,
    cheekvisible INTEGER,
    offsetx INTEGER,
    offsety INTEGER,
    colorlefttop INTEGER,
    colorleftbottom INTEGER,
    colorrighttop INTEGER,
    colorrightbottom INTEGER
);
CREATE INDEX objectdata_playdata ON objectdata (playdata_id);
CREATE TABLE accessorydata (playdata_id INTEGER NOT NULL, objectdata_id INTEGER,
                            jumpfile TEXT, jumpblock TEXT, movex REAL, movey REAL,
                            startx INTEGER, starty INTEGER);
CREATE INDEX accessorydata_playdata ON accessorydata (playdata_id, objectdata_id);
CREATE TABLE animationdata (
    playdata_id INTEGER NOT NULL,
    layer INTEGER,
    name TEXT,
    visible INTEGER,
    loop INTEGER,
    play INTEGER,
    objectdata_id INTEGER,
    animindex INTEGER,
    upper INTEGER,
    colorlefttop INTEGER,
    colorleftbottom INTEGER,
    colorrighttop INTEGER,
    colorrightbottom INTEGER
);
CREATE INDEX animationdata_playdata ON animationdata (playdata_id, objectdata_id);
CREATE TABLE effectdata (playdata_id INTEGER NOT NULL, position TEXT, classname TEXT,
                         argument TEXT);
CREATE INDEX effectdata_playdata ON effectdata (playdata_id);
CREATE TABLE waitingcommand (playdata_id INTEGER NOT NULL, commandorder INTEGER,
                             time INTEGER, name TEXT, argument TEXT);
CREATE INDEX waitingcommand_playdata ON waitingcommand (playdata_id, commandorder);
