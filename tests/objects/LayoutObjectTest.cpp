/*
 * Tests LayoutObject, a list of named parts, and LayoutLoader, which fills a layout from a
 * compiled layout file. Parts are handed to InsertPartAfter as raw pointers and are owned by the
 * layout from then on. TakePart gives a part back as an owning pointer, which the tests reset to
 * delete it. Listener writes its draw opacity and each event into one journal, which pins down the
 * order of forwarded input and what happens when a handler deletes a part or the layout. The
 * loader tests write pictures and compiled files into the fixture folder and check parts,
 * positions, board counts and log lines.
 */
#include <gtest/gtest.h>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "objects/BoardObject.h"
#include "objects/LayoutLoader.h"
#include "objects/LayoutObject.h"
#include "objects/ObjectsFixture.h"
#include "objects/RegionButtonReplacement.h"

namespace {

using Objects::LayoutObject;

// Records the opacity it is drawn with and the events it receives, in one shared journal.
class Listener : public Objects::Object,
                 public Input::IMouseListener,
                 public Input::IKeyboardListener {
public:
    // The journal is held by reference, so it must outlive every listener that writes to it.
    Listener(std::string name, std::vector<std::string>& journal) : m_journal(journal) {
        m_name = std::move(name);
    }
    // Records the opacity the layout left in m_opacity before the call; nothing is rendered.
    void DrawWith(const Drawing::Matrix*) override { m_drawnOpacity = m_opacity; }
    void OnLeftButtonDown(const Input::Point&) override { Note("down"); }
    void OnLeftButtonUp(const Input::Point&) override { Note("up"); }
    void OnKeyDown(int) override { Note("key"); }
    // Entries read "<name> <event>". m_onEvent runs after the entry is written, so a test can
    // delete parts, or the layout itself, from inside a handler.
    void Note(const std::string& what) {
        m_journal.push_back(m_name + " " + what);
        if (m_onEvent) m_onEvent();
    }

    std::vector<std::string>& m_journal;
    int m_drawnOpacity = -1;
    std::function<void()> m_onEvent;
};

TEST(LayoutObjectTest, LookUpsAndInsertion) {
    std::vector<std::string> journal;
    LayoutObject layout;
    auto* first = new Listener("", journal);
    auto* second = new Listener("", journal);
    layout.InsertPartAfter("menu_ok", first, "");
    layout.InsertPartAfter("menu_ok", second, "");
    // An anchor that names no part appends at the end, just as the empty anchor does.
    layout.InsertPartAfter("adv_select_textbox", new Listener("", journal), "nowhere");
    // Placed after the first part named menu_ok, so it lands between the two duplicates. The names
    // check below shows this order.
    layout.InsertPartAfter("middle", new Listener("", journal), "menu_ok");
    // FindPart returns the first of two parts with the same name and needs the whole name.
    // FindPartContaining matches a part of the name.
    EXPECT_EQ(layout.FindPart("menu_ok"), first);
    EXPECT_EQ(layout.FindPart("menu"), nullptr);
    EXPECT_EQ(layout.FindPartContaining("adv_select")->m_name, "adv_select_textbox");
    std::vector<std::string> names;
    for (const auto& part : layout.GetParts()) names.push_back(part->m_name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"menu_ok", "middle", "menu_ok", "adv_select_textbox"}));
    // A part that is not a button is not replaced: null comes back and all four parts stay.
    EXPECT_EQ(Utility::ReplaceWithRegionButton(layout, "middle", nullptr, 0), nullptr)
        << "not a button";
    EXPECT_EQ(layout.GetParts().size(), 4u);
}

TEST(LayoutObjectTest, PartsTakeTheLayoutsOpacityUnlessTheyKeepTheirOwn) {
    std::vector<std::string> journal;
    LayoutObject layout;
    auto* plain = new Listener("plain", journal);
    auto* own = new Listener("own", journal);
    auto* hidden = new Listener("hidden", journal);
    own->m_keepOwnOpacity = 1;
    own->m_opacity = 40;
    hidden->m_visible = 0;
    hidden->m_keepOwnOpacity = 1;
    hidden->m_opacity = 90;
    for (Listener* part : {plain, own, hidden}) layout.InsertPartAfter(part->m_name, part, "");
    layout.m_opacity = 128;
    layout.Draw();
    // plain takes the layout's 128, and own keeps its 40.
    EXPECT_EQ(plain->m_drawnOpacity, 128);
    EXPECT_EQ(own->m_drawnOpacity, 40);
    // The hidden part is still drawn (its -1 is overwritten), but with opacity 0 instead of its
    // own 90.
    EXPECT_EQ(hidden->m_drawnOpacity, 0);
}

// A part's update may take any other part out of the layout.
TEST(LayoutObjectTest, AnUpdateMayTakeOutOtherParts) {
    // Deletes its victim from the layout during its own update. The pointer is then cleared, so
    // this happens only once.
    class Taker : public Objects::Object {
    public:
        void Update() override {
            if (m_layout && m_victim) m_layout->TakePart(m_victim).reset();
            m_victim = nullptr;
        }
        LayoutObject* m_layout = nullptr;
        Objects::Object* m_victim = nullptr;
    };
    ObjectsTest::ProbeObject::Counts counts;
    LayoutObject layout;
    auto* taker = new Taker();
    auto* victim = new ObjectsTest::ProbeObject(counts);
    taker->m_layout = &layout;
    taker->m_victim = victim;
    layout.InsertPartAfter("taker", taker, "");
    layout.InsertPartAfter("victim", victim, "");
    // The taker comes first, so the victim is deleted before its turn: no updates, one deletion,
    // one part left.
    layout.Update();
    EXPECT_EQ(counts.updates, 0);
    EXPECT_EQ(counts.deletions, 1);
    EXPECT_EQ(layout.GetParts().size(), 1u);
}

TEST(LayoutObjectTest, EventOrderAndHandlersThatDeleteParts) {
    std::vector<std::string> journal;
    auto layout = std::make_unique<LayoutObject>();
    auto* a = new Listener("a", journal);
    auto* b = new Listener("b", journal);
    auto* c = new Listener("c", journal);
    for (Listener* part : {a, b, c}) layout->InsertPartAfter(part->m_name, part, "");
    layout->OnLeftButtonDown({0, 0});
    layout->OnLeftButtonUp({0, 0});
    layout->OnKeyDown(1);
    // Button down is forwarded front to back; button up and key down are forwarded back to front.
    EXPECT_EQ(journal, (std::vector<std::string>{"a down", "b down", "c down", "c up", "b up",
                                                 "a up", "c key", "b key", "a key"}));

    // A handler that deletes a later part: that part is skipped, not called after its death.
    journal.clear();
    a->m_onEvent = [&] { layout->TakePart(b).reset(); };
    layout->OnLeftButtonDown({0, 0});
    // b is taken out while a's handler runs, so the forwarding goes on from a to c without calling
    // b.
    EXPECT_EQ(journal, (std::vector<std::string>{"a down", "c down"}));

    // A handler that deletes the layout itself ends the forwarding.
    journal.clear();
    a->m_onEvent = nullptr;
    // Resetting the owning pointer from c's handler deletes the layout while it is forwarding.
    // Since c is first for button up, a and b receive nothing.
    c->m_onEvent = [&] { layout.reset(); };
    layout->OnLeftButtonUp({0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"c up"}));
    EXPECT_EQ(layout, nullptr);
}

class LayoutLoaderTest : public ObjectsTest::ObjectsFixture {
protected:
    // Every loader test relies on panel.png at 256 by 256 and on an ok.tsobj button named ok,
    // whose four 64 by 32 state rectangles are stacked down that picture.
    void SetUp() override {
        ObjectsFixture::SetUp();
        WritePicture("Resource/Texture/UI/panel.png", 256, 256);
        WriteCompiled("Resource/Object/UI/ok.tsobj", R"(button
name ok
image panel.png
normal 0 0 64 32
hover 0 32 64 32
pressed 0 64 64 32
disabled 0 96 64 32
)");
    }
    // Builds the backslash engine path in the same form as it appears in the loader's log lines.
    std::string LayoutPath(const std::string& name) {
        return m_folder.EnginePath() + "Resource\\Layout\\" + name + ".tslay";
    }
};

TEST_F(LayoutLoaderTest, LoadsPartsAtTheirEntryPositions) {
    // A board entry gives name, position, picture and rectangle. A button entry gives position and
    // object file, with an optional name after #.
    WriteCompiled("Resource/Layout/menu.tslay", R"(layout
board back 10 20 panel.png 0 128 100 50
button 300 400 ok.tsobj#yes
button 300 450 ok.tsobj#
)");
    LayoutObject layout;
    Objects::LayoutLoader().Load("menu", layout);
    ASSERT_EQ(layout.GetParts().size(), 3u);
    auto* back = dynamic_cast<Objects::BoardObject*>(layout.FindPart("back"));
    ASSERT_NE(back, nullptr);
    // The picture name is stored with the UI folder in front.
    EXPECT_EQ(back->m_imageName, "UI\\panel.png");
    EXPECT_EQ(back->m_x, 10);
    EXPECT_EQ(back->m_board.v, 128);
    EXPECT_NE(back->m_quad, nullptr);
    auto* yes = dynamic_cast<Controls::Button*>(layout.FindPart("yes"));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->m_x, 300) << "the entry's position wins over the object file's";
    // "ok.tsobj#" with nothing after the # keeps the name ok from the object file.
    EXPECT_NE(layout.FindPart("ok"), nullptr) << "a name ending in # keeps the file's";
}

TEST_F(LayoutLoaderTest, AccessoryEntriesAndTheirAnimationsRestart) {
    WritePicture("Resource/Texture/Accessory/mark.png", 64, 32);
    WriteCompiled("Resource/Object/Accessory/mark.tsobj",
                  "accessory\nname mark\nimage mark.png\nboard 0 0 32 32\n"
                  "animation blink 0 0\npart 1 32 0 16 16\npart 1 48 0 16 16\n");
    // An accessory entry yields whatever its object file holds: here also a button.
    WriteCompiled("Resource/Object/Accessory/okay.tsobj",
                  "button\nname okay\nimage panel.png\nnormal 0 0 8 8\nhover 0 0 8 8\n"
                  "pressed 0 0 8 8\ndisabled 0 0 8 8\n");
    WriteCompiled("Resource/Layout/marks.tslay",
                  "layout\naccessory 40 50 mark.tsobj\naccessory 0 0 okay.tsobj\n");
    LayoutObject layout;
    Objects::LayoutLoader().Load("marks", layout);
    auto* mark = dynamic_cast<Controls::Accessory*>(layout.FindPart("mark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->m_x, 40);
    EXPECT_NE(dynamic_cast<Controls::Button*>(layout.FindPart("okay")), nullptr);
    // The test disturbs the blink animation's frame and visibility so that ResetAccessories has
    // something to restore.
    Objects::Animation& blink = *mark->m_parts.at(0);
    blink.m_currentFrame = 1;
    blink.m_visible = 0;
    layout.ResetAccessories();
    EXPECT_EQ(blink.m_visible, 1);
    // ResetAccessories puts the animation back to visible, looping and frame 0.
    EXPECT_EQ(blink.m_playMode, Objects::Animation::kLooping);
    EXPECT_EQ(blink.m_currentFrame, 0);
}

TEST_F(LayoutLoaderTest, ASecondLoadInitialisesOldPartsWithoutLeakingQuads) {
    WriteCompiled("Resource/Layout/one.tslay",
                  "layout\nboard back 0 0 panel.png 0 0 10 10\nbutton 0 0 ok.tsobj\n");
    LayoutObject layout;
    // A second Load appends instead of replacing: four parts and twice the boards, all
    // initialised. Finalize then frees every board the two loads made.
    const std::size_t before = m_boards->GetBoardCount();
    Objects::LayoutLoader().Load("one", layout);
    const std::size_t once = m_boards->GetBoardCount() - before;
    Objects::LayoutLoader().Load("one", layout);
    EXPECT_EQ(layout.GetParts().size(), 4u);
    EXPECT_EQ(m_boards->GetBoardCount() - before, 2 * once);
    layout.Finalize();
    EXPECT_EQ(m_boards->GetBoardCount(), before);
}

// A missing or damaged object file, or a picture rectangle that is none, leaves out its entry
// alone: the frame and the other button of a dialog still come, initialised.
TEST_F(LayoutLoaderTest, AnEntryWhosePartCannotBeMadeIsLeftOutAndTheRestLoads) {
    m_folder.Write("Resource/Object/UI/damaged.tsobj", std::string("\x06\0\0\0butt", 8));
    WriteCompiled("Resource/Layout/dialog.tslay",
                  "layout\nboard frame 0 0 panel.png 0 0 10 10\nbutton 0 0 missing.tsobj\n"
                  "button 0 0 damaged.tsobj\nboard edge 0 0 panel.png 0 2147483647 10 10\n"
                  "button 500 400 ok.tsobj#adv_no\n");
    LayoutObject layout;
    Objects::LayoutLoader().Load("dialog", layout);
    ASSERT_EQ(layout.GetParts().size(), 2u);
    auto* frame = dynamic_cast<Objects::BoardObject*>(layout.FindPart("frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->m_quad, nullptr) << "initialised";
    auto* no = dynamic_cast<Controls::Button*>(layout.FindPart("adv_no"));
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->m_x, 500);
    // Entries count from 1: the missing file, the damaged file and the edge board are the entries
    // logged as left out.
    for (const char* entry : {"entry 2 (button)", "entry 3 (button)", "entry 4 (board)"}) {
        EXPECT_NE(Log().find("layout object initialize error(" + LayoutPath("dialog") +
                             "): " + entry + " left out"),
                  std::string::npos)
            << Log();
    }
}

// An entry that cannot be read ends the read: the load fails, and the parts read before it
// stay uninitialised, with nothing logged as left out.
TEST_F(LayoutLoaderTest, AnEntryThatCannotBeReadEndsTheReadAndKeepsTheEarlierPartsUninitialised) {
    const auto compile = [](const std::string& description) {
        std::string error;
        // Compiles a text description into the binary layout format; success is assumed and the
        // result is dereferenced.
        return *Objc::Compiler().Compile(description, error);
    };
    const std::string boards =
        "layout\nboard a 0 0 panel.png 0 0 10 10\nbutton 0 0 ok.tsobj\n"
        "board b 0 0 panel.png 0 0 10 10\n";
    // The third entry's kind is none of the four: its body cannot be stepped over.
    std::string unknown = compile(boards + "button 0 0 ok.tsobj\n");
    // "bottom" has the same length as "button", so every later offset in the file stays valid.
    unknown.replace(unknown.rfind("button"), 6, "bottom");
    m_folder.Write("Resource/Layout/unknown.tslay", unknown);
    // The last entry cut inside its body.
    const std::string whole = compile(boards);
    // Cutting the last two bytes breaks only the final board b, so a and the button before it are
    // still read.
    m_folder.Write("Resource/Layout/cut.tslay", whole.substr(0, whole.size() - 2));
    // The middle entry's file name runs past the end of the file.
    std::string runaway = whole;
    // Only the first ok.tsobj name is changed, so board a before it still reads and runaway yields
    // one part.
    runaway.replace(runaway.find(std::string("\x08\0\0\0ok.tsobj", 12)), 4,
                    std::string("\xFF\xFF\0\0", 4));
    m_folder.Write("Resource/Layout/runaway.tslay", runaway);
    // An entry count far beyond the file.
    m_folder.Write("Resource/Layout/huge.tslay", std::string("\xFF\xFF\xFF\x7F", 4));

    const struct {
        const char* name;
        std::size_t parts;  // read before the entry
    } cases[] = {{"unknown", 3}, {"cut", 2}, {"runaway", 1}, {"huge", 0}, {"absent", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutObject::PartList read;
        // ReadEntries reports failure but keeps the parts it read before the bad entry.
        EXPECT_FALSE(Objects::LayoutLoader().ReadEntries(LayoutPath(c.name), read));
        EXPECT_EQ(read.size(), c.parts);

        LayoutObject layout;
        Objects::LayoutLoader().Load(c.name, layout);
        ASSERT_EQ(layout.GetParts().size(), c.parts);
        if (c.parts > 0) {
            auto& first = dynamic_cast<Objects::BoardObject&>(*layout.GetParts().front());
            // Load still puts those earlier parts in the layout, but without initialising them, so
            // the first board has no quad.
            EXPECT_EQ(first.m_quad, nullptr) << "uninitialised";
        }
        const std::string line = "layout object initialize error(" + LayoutPath(c.name) + ")";
        // On a read failure the log line ends right after the path, with no entry number or "left
        // out" text.
        EXPECT_NE(Log().find(line + "\r\n"), std::string::npos) << Log();
        EXPECT_EQ(Log().find(line + ": entry"), std::string::npos) << Log();
    }
}

}  // namespace
