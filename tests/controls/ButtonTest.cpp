/*
 * Drives Button through pointer events and per-frame updates and checks, through an EventLog, the
 * event ids it fires: 2 on entering, 1 on a click, 3 on leaving and 5 on a mode click. Configure
 * lays out a 40x20 button at (100, 50) from sheet cells and sets opacity 255 after Initialize,
 * because only a fully opaque button hit-tests. The enlarge mode fires 5 on release, animates a
 * TextureBoard copy for fifteen updates and only then fires 1. Other modes stop in the mode-click
 * state until their owner resets it. RegionButton and polygon regions narrow the hit test inside
 * the box.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/Button.h"
#include "controls/ControlsFixture.h"
#include "controls/RegionButton.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"

namespace {

using Controls::Button;
using Events = std::vector<int>;

class ButtonTest : public ControlsTest::ControlsFixture {
protected:
    // A 40x20 button at (100, 50), fully opaque, reporting events 1, 2, 3 and 5.
    std::unique_ptr<Button> MakeButton(const std::string& mode = "") {
        auto button = std::make_unique<Button>();
        Configure(*button, mode);
        return button;
    }
    void Configure(Button& button, const std::string& mode,
                   const std::string& image = "sheet.png") {
        button.m_image = image;
        button.m_normal = Cell(0, 0);
        button.m_hoverBoard = Cell(0, 20);
        button.m_pressed = Cell(0, 40);
        button.m_disabled = Cell(0, 60);
        button.m_x = 100;
        button.m_y = 50;
        button.m_mode = mode;
        button.Initialize();
        button.m_opacity = 255;
        // The handlers live in the button, so each new button is bound again and the shared log
        // only needs clearing between cases.
        m_log.Bind(button, {1, 2, 3, 5});
    }
    // A 40x20 cell of the sheet.
    static Objects::Board Cell(int u, int v) { return Objects::Board(u, v, 40, 20); }
    // Press and release land on the same inside point with no move before them, so no enter event
    // is logged.
    static void ReleaseInside(Button& button) {
        button.OnLeftButtonDown({110, 55});
        button.OnLeftButtonUp({110, 55});
    }

    ControlsTest::EventLog m_log;
    const Input::Point m_inside{110, 55};
    const Input::Point m_outside{10, 10};
};

TEST_F(ButtonTest, EnlargeClickFiresModeClickThenGrowsAndFadesForFifteenFrames) {
    auto button = MakeButton(Button::kEnlargeMode);
    ASSERT_NE(button->m_mainQuad, nullptr);
    EXPECT_EQ(button->m_width, 40);
    m_log.m_events.clear();

    ReleaseInside(*button);
    EXPECT_EQ(m_log.m_events, Events{5});
    EXPECT_EQ(button->m_state, Button::StateModeClick);
    Drawing::TextureBoard* copy = button->m_enlargeCopy.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_quad->m_opacity, 255);
    EXPECT_EQ(copy->m_scale, 1.0f);
    EXPECT_EQ(copy->m_x, 100);
    EXPECT_EQ(copy->m_y, 50);

    // The animation is running, so this second click adds no event and does not reset the copy.
    ReleaseInside(*button);  // ignored while the animation runs
    float scale = 1.0f;
    for (int frame = 1; frame <= 15; ++frame) {
        button->Update();
        // 0.033333335f is the float nearest 1/30; adding it in the same order as the button does
        // keeps the exact comparison valid, and fifteen steps reach about 1.5.
        scale += 0.033333335f;
        // 255 / 15 = 17 per frame, so the copy is fully transparent on frame 15, which is when the
        // click event follows.
        EXPECT_EQ(copy->m_quad->m_opacity, 255 - 17 * frame) << frame;
        EXPECT_EQ(copy->m_scale, scale) << frame;
        EXPECT_EQ(button->m_state, frame < 15 ? Button::StateModeClick : Button::StateNormal);
        EXPECT_EQ(m_log.m_events, frame < 15 ? Events{5} : (Events{5, 1})) << frame;
    }
    EXPECT_NEAR(copy->m_scale, 1.5f, 1e-5f);

    // A second click reuses the copy, reset.
    ReleaseInside(*button);
    EXPECT_EQ(button->m_enlargeCopy.get(), copy);
    EXPECT_EQ(copy->m_quad->m_opacity, 255);
    EXPECT_EQ(copy->m_scale, 1.0f);
    // Hidden, the animation does not advance.
    button->m_visible = 0;
    button->Update();
    EXPECT_EQ(copy->m_quad->m_opacity, 255);
}

// A question whose button pictures are missing must still be answerable: the button stands
// as a plate of its layout's size, and both kinds of click end as with the picture.
TEST_F(ButtonTest, AButtonWithoutItsPictureIsAPlateThatClicks) {
    for (const std::string& mode : {std::string(), std::string(Button::kEnlargeMode)}) {
        SCOPED_TRACE(mode.empty() ? "plain" : "enlarge");
        Button button;
        m_log.m_events.clear();
        Configure(button, mode, "missing.png");
        ASSERT_NE(button.m_mainQuad, nullptr) << "drawn, so that it can be found";
        EXPECT_EQ(button.m_width, 40);
        EXPECT_EQ(button.m_height, 20);
        // The plate covers x 100 to 139 and y 50 to 69; x 140 is the excluded right edge.
        EXPECT_TRUE(button.HitTest(139, 69));
        EXPECT_FALSE(button.HitTest(140, 50));

        ReleaseInside(button);
        // Fifteen updates finish an enlarge animation; in the plain mode they change nothing.
        for (int frame = 0; frame < 15; ++frame) button.Update();
        EXPECT_EQ(m_log.m_events, mode.empty() ? Events{1} : (Events{5, 1}));
        button.Draw();  // the plate, shaded by state
    }
}

TEST_F(ButtonTest, OtherModesWaitInTheModeClickStateForTheirOwner) {
    auto button = MakeButton("other");
    m_log.m_events.clear();
    ReleaseInside(*button);
    // Twenty updates, more than an enlarge animation needs, show that no timer ends this mode.
    for (int i = 0; i < 20; ++i) button->Update();
    EXPECT_EQ(m_log.m_events, Events{5});
    EXPECT_EQ(button->m_state, Button::StateModeClick);
    EXPECT_EQ(button->m_enlargeCopy, nullptr);
    button->m_state = Button::StateNormal;  // the owner re-arms it
    ReleaseInside(*button);
    EXPECT_EQ(m_log.m_events, (Events{5, 5}));
}

TEST_F(ButtonTest, PointerMovesPressesAndReleasesWalkTheStates) {
    auto button = MakeButton();
    button->OnMouseMove(m_inside);
    EXPECT_EQ(button->m_state, Button::StateHover);
    button->OnLeftButtonDown(m_inside);
    EXPECT_EQ(button->m_state, Button::StateHover) << "a press only shows the hover image";
    // A release inside is the click: it fires event 1 and shows the pressed picture.
    button->OnLeftButtonUp(m_inside);
    EXPECT_EQ(button->m_state, Button::StatePressed);
    button->OnMouseMove(m_inside);  // from pressed: enters again
    EXPECT_EQ(button->m_state, Button::StateHover);
    button->OnMouseMove(m_outside);
    EXPECT_EQ(button->m_state, Button::StateNormal);
    // Enter, click, enter again from pressed, then leave from hover.
    EXPECT_EQ(m_log.m_events, (Events{2, 1, 2, 3}));

    // Leaving from pressed is no leave event.
    m_log.m_events.clear();
    // Starting from normal with no move, the press fires no enter event.
    ReleaseInside(*button);
    button->OnMouseMove(m_outside);
    EXPECT_EQ(m_log.m_events, Events{1});
    EXPECT_EQ(button->m_state, Button::StateNormal);
    // A release outside only resets.
    button->OnLeftButtonUp(m_outside);
    EXPECT_EQ(m_log.m_events, Events{1});
}

TEST_F(ButtonTest, OnlyAVisibleEnabledFullyOpaqueButtonReacts) {
    struct Case {
        const char* what;
        int opacity, visible, enabled, hoverOnly, state;
        Events events;
    };
    const Case cases[] = {
        {"opacity 254", 254, 1, 1, 0, 0, {}},
        {"hidden", 255, 0, 1, 0, 0, {}},
        {"disabled", 255, 1, 0, 0, 1, {}},
        {"stored disabled state", 255, 1, 1, 0, Button::StateDisabled, {}},
        {"hover only: enter and leave, no click", 255, 1, 1, 1, 0, {2, 3}},
        {"ready", 255, 1, 1, 0, 0, {2, 1}},
    };
    // A fresh button per case, so no state carries over from one case into the next.
    for (const Case& c : cases) {
        auto button = MakeButton();
        m_log.m_events.clear();
        button->m_opacity = c.opacity;
        button->m_visible = c.visible;
        button->m_enabled = c.enabled;
        button->m_hoverOnly = c.hoverOnly;
        button->m_state = c.state;
        button->OnMouseMove(m_inside);
        button->OnLeftButtonDown(m_inside);
        button->OnLeftButtonUp(m_inside);
        button->OnMouseMove(m_outside);
        EXPECT_EQ(m_log.m_events, c.events) << c.what;
        // Hidden and disabled buttons still hit-test; among these fields only the opacity decides
        // the result.
        EXPECT_EQ(button->HitTest(m_inside.x, m_inside.y), c.opacity == 255) << c.what;
    }
}

TEST_F(ButtonTest, HeldLatchKeepsThePressedStateAndDisabledClicksDoNothing) {
    auto button = MakeButton();
    // With the latch set, Update turns the hover state into pressed.
    button->m_held = 1;
    button->OnMouseMove(m_inside);
    EXPECT_EQ(button->m_state, Button::StateHover);
    button->Update();
    EXPECT_EQ(button->m_state, Button::StatePressed);

    auto disabled = MakeButton();
    disabled->m_state = Button::StateHover;
    disabled->m_enabled = 0;
    m_log.m_events.clear();
    // Click reports true because the button still exists; being disabled, it fires nothing and
    // keeps its state.
    EXPECT_TRUE(disabled->Click());
    EXPECT_TRUE(m_log.m_events.empty());
    EXPECT_EQ(disabled->m_state, Button::StateHover);
}

TEST_F(ButtonTest, UpdateHandsTheOpacityToTheQuadAndTheHandIsAskedForOverIt) {
    auto button = MakeButton();
    // 0x1FF lies outside the byte range; the quad ends up with 0xFF.
    button->m_opacity = 0x1FF;
    button->Update();
    EXPECT_EQ(button->m_mainQuad->m_quad->m_opacity, 0xFF);

    button->m_opacity = 255;
    m_cursor.Update();
    button->OnMouseMove(m_inside);
    // Within one cursor frame, the earlier Hand request is kept over a later Arrow request.
    Input::MouseDecorater::Request(Input::MouseDecorater::Arrow);  // another control, same frame
    EXPECT_EQ(m_cursor.GetCursorKind(), Input::MouseDecorater::Hand);
    // In the next frame the Hand is gone, since no control asked for it again.
    m_cursor.Update();
    EXPECT_EQ(m_cursor.GetCursorKind(), Input::MouseDecorater::Arrow);
}

// The owner closes the window the button belongs to from its click handler.
class Dialog {
public:
    void OnClick(Controls::Control* /*sender*/) { m_button.reset(); }
    std::unique_ptr<Button> m_button;
};

TEST_F(ButtonTest, AClickHandlerMayDeleteTheButton) {
    for (const char* mode : {"", Button::kEnlargeMode}) {
        Dialog dialog;
        dialog.m_button = MakeButton(mode);
        dialog.m_button->m_clickSound = "click";  // read after the handlers
        // Plain buttons fire the click id on release and enlarge buttons fire the mode-click id,
        // so the handler is hooked to the event that ends the release.
        const int id = *mode ? Controls::EventModeClick : Controls::EventClick;
        dialog.m_button->AddHandler(id, Controls::MakeHandler(&dialog, &Dialog::OnClick));
        Button* button = dialog.m_button.get();
        button->OnLeftButtonDown(m_inside);
        button->OnLeftButtonUp(m_inside);
        // The release has to finish with the button already destroyed; the raw pointer is not
        // touched afterwards.
        EXPECT_EQ(dialog.m_button, nullptr) << mode;
    }
    // Also at the end of the enlarge animation.
    Dialog dialog;
    dialog.m_button = MakeButton(Button::kEnlargeMode);
    dialog.m_button->AddHandler(Controls::EventClick,
                                Controls::MakeHandler(&dialog, &Dialog::OnClick));
    ReleaseInside(*dialog.m_button);
    // The pointer is checked before each update because the final animation frame deletes the
    // button through the handler.
    for (int i = 0; i < 15 && dialog.m_button; ++i) dialog.m_button->Update();
    EXPECT_EQ(dialog.m_button, nullptr);
}

TEST_F(ButtonTest, RegionButtonTestsTheIdleRegionThenTheActiveOne) {
    auto source = MakeButton();
    source->m_name = "start";
    // A diamond around (120, 60).
    const Input::Point diamond[] = {{120, 50}, {140, 60}, {120, 70}, {100, 60}};
    Controls::RegionButton button;
    // The copy takes the source's name but always uses the enlarge mode, even from a plain source;
    // the four points form the idle region.
    Controls::RegionButton::CreateFromButton(*source, button, 4, diamond);
    EXPECT_EQ(button.m_name, "start");
    EXPECT_EQ(button.m_mode, Button::kEnlargeMode);
    ASSERT_NE(button.m_mainQuad, nullptr);
    EXPECT_TRUE(button.HitTest(120, 60));
    // The box is 40x20 at (100, 50); (101, 51) sits in the box's corner, beyond the diamond's
    // edge.
    EXPECT_FALSE(button.HitTest(101, 51)) << "inside the box, outside the diamond";

    const Input::Point corner[] = {{100, 50}, {105, 50}, {105, 55}, {100, 55}};
    // A 5x5 square at the top-left corner becomes the region tested while hovering.
    button.SetActiveRegion(corner, 4);
    EXPECT_FALSE(button.HitTest(101, 51)) << "idle: the normal region";
    button.m_state = Button::StateHover;
    EXPECT_TRUE(button.HitTest(101, 51));
    EXPECT_FALSE(button.HitTest(120, 60));
}

TEST_F(ButtonTest, PlainButtonWithAPolygonHitRegionStillNeedsFullOpacity) {
    auto button = MakeButton();
    const Input::Point triangle[] = {{100, 50}, {140, 50}, {100, 70}};
    button->m_hitRegion = std::make_unique<Controls::PolygonRegion>(triangle, 3);
    EXPECT_TRUE(button->HitTest(101, 51));
    // Relative to (100, 50), the point (38, 18) gives 38/40 + 18/20 = 1.85, which is above 1, so
    // it lies past the long edge of the triangle.
    EXPECT_FALSE(button->HitTest(138, 68));
    button->m_opacity = 254;
    // A polygon region does not lift the opacity rule: at 254, even a point inside the triangle
    // misses.
    EXPECT_FALSE(button->HitTest(101, 51));
}

}  // namespace
