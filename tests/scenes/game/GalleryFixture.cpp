/*
 * Builds a small game tree for the gallery tests and drives the gallery and viewer scenes on it.
 * SetUp writes the textures, the compiled button objects and the layouts, placing parts so the
 * header's ItemPlace, MoviePlace and PageButton points fall on them. It then writes the database
 * rows for the pictures, their pages, voice regions and system variables, and the voice files
 * those regions name. OpenGallery plays a one-page script and pushes the gallery over the play
 * scene, and OpenViewer then pushes the viewer over whatever is current. Gallery, Viewer and Item
 * look at the current scene through dynamic_cast, so each returns null while a scene of another
 * class is on top.
 */
#include "scenes/game/GalleryFixture.h"

#include <filesystem>
#include <vector>

#include "debug/DebugDlg.h"
#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "platform/image.h"
#include "platform/input.h"
#include "scenes/MovieScene.h"
#include "scenes/SceneRegistry.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace ScenesTest {
namespace {

// Registers a scene class under its kClassName, with its static Create as the factory; OpenGallery
// calls this before any CreateScene that needs the class.
template <typename SceneClass>
void Register() {
    Scenes::RegisterSceneClass(SceneClass::kClassName, SceneClass::Create);
}

// Compiled-object source of a button whose four states all cut the same width x height cell at 0 0
// of g.png, so only the size matters: Button("x", 40, 20) gives "normal 0 0 40 20" and the same
// line for hover, pressed and disabled.
std::string Button(const std::string& name, int width, int height) {
    const std::string size = " " + std::to_string(width) + " " + std::to_string(height) + "\n";
    return "button\nname " + name + "\nimage g.png\nnormal 0 0" + size + "hover 0 0" + size +
           "pressed 0 0" + size + "disabled 0 0" + size;
}

}  // namespace

// PlayFixture::SetUp runs first because m_tree and m_settings must exist before anything here
// writes to them.
void GalleryFixture::SetUp() {
    PlayFixture::SetUp();
    // LogCount reads the debug dialog's log and counts nothing without a dialog, so the debug
    // window is switched on.
    m_settings.m_systemSetting.debugWindow = 1;
    // Writes a one-colour image under Resource/Texture, creating its folders first; the row pitch
    // is width * 4 bytes, one 32-bit pixel each.
    const auto png = [this](const std::string& relative, int width, int height,
                            std::uint32_t argb) {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, argb);
        const std::filesystem::path path = m_tree.Path() / "Resource/Texture" / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(Platform::SavePng(path.string(), pixels.data(), width, height, width * 4));
    };
    png("UI/g.png", 256, 256, 0xFF405060);
    // The digit cells: digit d is a block of red 20 d + 10.
    std::vector<std::uint32_t> digits(136 * 30, 0);
    // Cells are 11 x 15, five to a row in two rows, from x 80 of a 136 x 30 image. Digit 7 lands
    // in row 7 / 5 = 1 (y 15 to 29) at x 80 + 2 * 11 = 102 to 112, red 150, so 0xFF960000, while
    // every other pixel stays 0.
    for (int d = 0; d < 10; ++d)
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 11; ++x)
                digits[static_cast<std::size_t>((d / 5 * 15 + y) * 136 + 80 + d % 5 * 11 + x)] =
                    0xFF000000u | static_cast<std::uint32_t>(20 * d + 10) << 16;
    // Saved directly rather than through png because it is not one colour; the CG layout's number
    // boards cut its 0 cell at 80 0.
    const std::filesystem::path digitFile = m_tree.Path() / "Resource/Texture/UI/no.png";
    ASSERT_TRUE(Platform::SavePng(digitFile.string(), digits.data(), 136, 30, 136 * 4));
    for (const char* name : {"p01", "p02", "p03", "QV_OP", "complete"})
        png(std::string("Event/thumbnail/") + name + ".png", 64, 36, 0xFFC0A080);
    // The three P02 pages are 64, 72 and 80 wide, so a test can tell which page is loaded by width
    // alone.
    for (int page = 0; page < 3; ++page)
        png("Event/p02_" + std::to_string(page) + ".png", 64 + 8 * page, 36, 0xFF8090A0);
    for (const char* name : {"p01", "p03"})
        png(std::string("Event/") + name + ".png", 64, 36, 0xFF8090A0);

    for (const auto& [name, width, height] : {std::tuple{"sp_gallery_01", 40, 20},
                                              {"sp_gallery_02", 40, 20},
                                              {"sp_gallery_03", 40, 20},
                                              {"sp_gallery_04", 40, 20},
                                              {"sp_gallery_05", 40, 20},
                                              {"sp_gallery_06", 40, 20},
                                              {"save_load_left", 30, 20},
                                              {"save_load_down", 30, 20},
                                              {"!_back", 37, 28},
                                              {"Illust_back", 40, 40},
                                              {"Illust_next", 40, 40},
                                              {"!_cgclick", 64, 28}})
        WriteCompiled(std::string("Resource/Object/UI/") + name + ".tsobj",
                      Button(name, width, height));
    // Ten picture boards per page; k < 10 gets a leading zero, so k = 10 gives sp_gallery_item10.
    std::string gallery = "layout\n";
    for (int k = 1; k <= 10; ++k)
        gallery += "board sp_gallery_item" + std::string(k < 10 ? "0" : "") + std::to_string(k) +
                   " " + std::to_string(ItemPlace(k).x) + " " + std::to_string(ItemPlace(k).y) +
                   " g.png 0 0 1 1\n";
    for (int m = 1; m <= 2; ++m)
        gallery += "board sp_gallery_movie0" + std::to_string(m) + " " +
                   std::to_string(MoviePlace(m).x) + " 360 g.png 0 0 1 1\n";
    // Each 40 x 20 page button is moved 20 left and 10 up from PageButton(p), so that point is its
    // centre: p = 1 puts it at 954 140 around 974 150.
    for (int p = 1; p <= 6; ++p)
        gallery += "button " + std::to_string(PageButton(p).x - 20) + " " +
                   std::to_string(PageButton(p).y - 10) + " sp_gallery_0" + std::to_string(p) +
                   ".tsobj\n";
    // The arrows are 30 x 20, so kPreviousButton 905 425 and kNextButton 955 425 lie 5 pixels
    // inside their corners.
    gallery +=
        "button 900 420 save_load_left.tsobj\nbutton 950 420 save_load_down.tsobj\n"
        "button 925 541 !_back.tsobj\nboard sp_gallery_txt 0 0 g.png 0 0 200 30\n";
    WriteCompiled("Resource/Layout/SP_Graphic.tslay", gallery);
    const std::string itemParts =
        "board base 0 0 g.png 0 0 100 80\nboard thumbnail 4 4 g.png 0 0 64 36\n"
        "board new 70 4 g.png 0 0 20 10\n";
    // Three 11-wide number boards side by side at x 10, 21 and 32, each starting on the 0 cell of
    // no.png.
    WriteCompiled(
        "Resource/Layout/SP_Graphic_CG.tslay",
        "layout\n" + itemParts +
            "board cg_no100 10 60 no.png 80 0 11 15\n"
            "board cg_no10 21 60 no.png 80 0 11 15\nboard cg_no1 32 60 no.png 80 0 11 15\n");
    for (const char* movie : {"sp_graphic_op", "sp_graphic_ed"})
        WriteCompiled(std::string("Resource/Layout/") + movie + ".tslay", "layout\n" + itemParts);
    // kViewerBack 15 265 and kViewerNext 975 265 fall 5 pixels inside the 40 x 40 arrows, and
    // kVoiceMode 920 470 falls inside the 64 x 28 !_cgclick.
    WriteCompiled("Resource/Layout/SP_Illust.tslay",
                  "layout\nbutton 10 260 Illust_back.tsobj\nbutton 970 260 Illust_next.tsobj\n"
                  "button 912 460 !_cgclick.tsobj\nbutton 925 541 !_back.tsobj\n");

    // Each of the twenty rows ends in a comma because the complete row with order 99 follows,
    // making 21 rows in all.
    std::string rows;
    for (int k = 1; k <= 20; ++k)
        rows += "('P" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "', 0, " +
                std::to_string(k) + "), ";
    // P02 has pages 0 to 2 by display_order. Its page 0 regions, 100..300 and 150..350, overlap
    // from 150 to 300, and page 1 has one region, 500..600 by 100..200.
    ExecGame(
        "CREATE TABLE special_eventgraphic (event_name TEXT, is_movie INTEGER, \"order\" "
        "INTEGER);"
        "INSERT INTO special_eventgraphic VALUES " +
        rows +
        "('complete', 0, 99);"
        "CREATE TABLE eventgraphicclick_info (id INTEGER PRIMARY KEY, eventname TEXT, "
        "imagefile TEXT, display_order INTEGER, x INTEGER, y INTEGER, width INTEGER, "
        "height INTEGER);"
        "INSERT INTO eventgraphicclick_info (eventname, imagefile, display_order) VALUES "
        "('P01', 'p01.png', 0), ('P02', 'p02_0.png', 0), ('P02', 'p02_1.png', 1), "
        "('P02', 'p02_2.png', 2), ('P03', 'p03.png', 0);"
        "CREATE TABLE eventgraphicclick_rect (id INTEGER PRIMARY KEY, event_name TEXT, "
        "x INTEGER, y INTEGER, width INTEGER, height INTEGER, sound TEXT, display_order "
        "INTEGER);"
        "INSERT INTO eventgraphicclick_rect (event_name, x, y, width, height, sound, "
        "display_order) VALUES ('P02', 100, 100, 200, 200, 'v_first', 0), "
        "('P02', 150, 150, 200, 200, 'v_second', 0), ('P02', 500, 100, 100, 100, 'v_page1', 1);"
        "INSERT INTO systemvariable VALUES ('P01', 2), ('P02', 1), ('QV_OP', 1), ('QV_ED', 0), "
        "('all02', 0);");
    for (const char* voice : {"v_first", "v_second", "v_page1"}) WriteVoice(voice, 2000);
}

// The given script runs before a fixed speaker line and a page break, so the play scene has a page
// standing when the gallery is pushed over it.
Scenes::SpecialGraphicScene& GalleryFixture::OpenGallery(const std::string& script) {
    Register<Scenes::SpecialGraphicScene>();
    Register<Scenes::SpecialEventGraphicViewScene>();
    Scenes::RegisterSceneClass(Scenes::MovieScene::kClassName,
                               [] { return std::make_unique<Scenes::MovieScene>(); });
    WriteScript("s", script + "＠灯守\nあ\n<pb>\n");
    Play("s");
    Variable::Preference::GetInstance()->screenfade = 0;  // no snapshot fade holding the input
    Step(5);
    // The play scene is passed as the scene to return to; two steps later the gallery must be the
    // current scene.
    Scenes::Scene* gallery = Manager().CreateScene(Scenes::SpecialGraphicScene::kClassName);
    EXPECT_NE(gallery, nullptr);
    Manager().PushScene(gallery, Manager().GetCurrentScene());
    Step(2);
    EXPECT_EQ(Gallery(), gallery);
    return *Gallery();
}

Scenes::SpecialEventGraphicViewScene& GalleryFixture::OpenViewer(const std::string& eventName) {
    auto* viewer = dynamic_cast<Scenes::SpecialEventGraphicViewScene*>(
        Manager().CreateScene(Scenes::SpecialEventGraphicViewScene::kClassName));
    EXPECT_NE(viewer, nullptr);
    // Open takes the event before the push, so the viewer comes up already loaded.
    viewer->Open(eventName);
    Manager().PushScene(viewer, Manager().GetCurrentScene());
    Step(2);
    return *viewer;
}

void GalleryFixture::Press(Input::Point at) {
    // Twenty frames cover the enlarge animation before the button reports.
    Click(at);
    Step(20);
}

void GalleryFixture::Wheel(int notches) {
    Platform::InjectWheel(*m_window, notches);
    Step();
}

Scenes::SpecialGraphicScene* GalleryFixture::Gallery() {
    return dynamic_cast<Scenes::SpecialGraphicScene*>(Manager().GetCurrentScene());
}

Scenes::SpecialEventGraphicViewScene* GalleryFixture::Viewer() {
    return dynamic_cast<Scenes::SpecialEventGraphicViewScene*>(Manager().GetCurrentScene());
}

// Searches only the current gallery's m_items and returns the first match; null when the gallery
// is not on top or no item has that name.
Scenes::EventGraphicItem* GalleryFixture::Item(const std::string& eventName) {
    if (!Gallery()) return nullptr;
    for (const auto& item : Gallery()->m_items)
        if (item->GetEventName() == eventName) return item.get();
    return nullptr;
}

int GalleryFixture::LogCount(const std::string& text) {
    const Debug::DebugManager* debug = Debug::DebugManager::GetInstance();
    const std::string log = debug && debug->GetDialog() ? debug->GetDialog()->GetLogText() : "";
    int count = 0;
    // Each search starts one past the last hit, so overlapping hits count: "aa" in "aaa" counts 2.
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

int GalleryFixture::SystemInt(const std::string& name) {
    return Variable::GetIntVariable(name, Variable::SystemVariableManager::GetInstance());
}

// Reads the whole kWidth x kHeight target with a pitch of kWidth * 4 bytes and drops the alpha
// byte, so a pixel 0xFF405060 gives 0x405060.
std::uint32_t GalleryFixture::Pixel(int x, int y) {
    Drawing::DirectXGraphics& graphics = *Drawing::DirectXGraphics::GetInstance();
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    EXPECT_TRUE(graphics.GetDevice()->ReadPixels(graphics.GetScreen()->GetRenderTarget(),
                                                 pixels.data(), kWidth * 4));
    return pixels[static_cast<std::size_t>(y) * kWidth + x] & 0xFFFFFF;
}

}  // namespace ScenesTest
