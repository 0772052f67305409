/*
 * Checks the event plumbing and the hit test that every control shares. ProbeControl stubs the
 * abstract members and exposes FireEvent, and MakeHandler binds an owner object to a member
 * function that receives the sender. FireEvent runs the handlers of one id in registration order
 * and returns false when a handler has destroyed the control, which also stops the walk. The hit
 * box starts at the position truncated toward zero and moved by the offset, and includes its left
 * and top edges but not its right and bottom ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/Control.h"

namespace {

class ProbeControl : public Controls::Control {
public:
    void Initialize() override {}
    void Finalize() override {}
    void Draw() override {}
    using Control::FireEvent;
};

class Owner {
public:
    void First(Controls::Control* sender) { m_calls.push_back("first:" + sender->m_name); }
    void Second(Controls::Control* sender) { m_calls.push_back("second:" + sender->m_name); }
    std::vector<std::string> m_calls;
};

// Counts its own destruction, to see the control free its handlers.
class CountingHandler : public Controls::Handler {
public:
    explicit CountingHandler(int& destroyed) : m_destroyed(destroyed) {}
    ~CountingHandler() override { ++m_destroyed; }
    void Invoke(Controls::Control* /*sender*/) override {}
    int& m_destroyed;
};

TEST(ControlEvents, HandlersOfOneIdRunInRegistrationOrderAndOthersStayQuiet) {
    Owner owner;
    ProbeControl control;
    control.m_name = "ok";
    control.AddHandler(Controls::EventClick, Controls::MakeHandler(&owner, &Owner::First));
    control.AddHandler(Controls::EventModeClick, Controls::MakeHandler(&owner, &Owner::Second));
    control.AddHandler(Controls::EventClick, Controls::MakeHandler(&owner, &Owner::Second));
    control.AddHandler(Controls::EventClick,
                       Controls::MakeHandler<Owner>(nullptr, &Owner::First));  // does nothing
    // A handler with no member function is skipped, just like the one with no owner.
    control.AddHandler(Controls::EventClick, Controls::MakeHandler<Owner>(&owner, nullptr));

    // True means the control survived its handlers.
    EXPECT_TRUE(control.FireEvent(Controls::EventClick));
    EXPECT_EQ(owner.m_calls, (std::vector<std::string>{"first:ok", "second:ok"}));
    owner.m_calls.clear();
    // No handler is registered for this id; the call still succeeds, with nothing run.
    EXPECT_TRUE(control.FireEvent(Controls::EventValueChanged));
    EXPECT_TRUE(owner.m_calls.empty());
}

TEST(ControlEvents, DestroyingAControlFreesEveryHandler) {
    int destroyed = 0;
    {
        ProbeControl control;
        for (int i = 0; i < 3; ++i) {
            // Ids 1 to 3 get one handler each, all owned by the control.
            control.AddHandler(i + 1, std::make_unique<CountingHandler>(destroyed));
        }
    }
    EXPECT_EQ(destroyed, 3);
}

// The owner deletes the control from inside its handler: the rest of the walk must not run
// and the caller learns that the control is gone.
class Closer {
public:
    void Close(Controls::Control* /*sender*/) { m_control.reset(); }
    void After(Controls::Control* /*sender*/) { ++m_after; }
    // Owns the control, so that Close can destroy it from inside the handler.
    std::unique_ptr<ProbeControl> m_control = std::make_unique<ProbeControl>();
    int m_after = 0;
};

TEST(ControlEvents, AHandlerMayDeleteItsSender) {
    Closer closer;
    closer.m_control->AddHandler(1, Controls::MakeHandler(&closer, &Closer::Close));
    closer.m_control->AddHandler(1, Controls::MakeHandler(&closer, &Closer::After));
    ProbeControl* control = closer.m_control.get();
    // The first handler deletes the control, so the second never runs and the call returns false;
    // the saved raw pointer only starts the call.
    EXPECT_FALSE(control->FireEvent(1));
    EXPECT_EQ(closer.m_control, nullptr);
    EXPECT_EQ(closer.m_after, 0);
}

TEST(ControlHitTest, BoxFromTheTruncatedPositionWithLeftAndTopEdgesInside) {
    struct Case {
        float x, offsetX;
        int width, height;
        int px, py;
        bool hit;
    };
    // x 10.9 truncates to 10, so a width of 5 covers 10 to 14; -0.5 truncates to 0, which leaves
    // -1 outside; a zero width or height gives an empty box.
    const Case cases[] = {
        {10.9f, 0.0f, 5, 5, 10, 0, true},  // truncated to 10
        {10.9f, 0.0f, 5, 5, 14, 4, true},
        {10.9f, 0.0f, 5, 5, 15, 0, false},  // right edge
        {10.9f, 0.0f, 5, 5, 10, 5, false},  // bottom edge
        {10.9f, 0.0f, 5, 5, 9, 0, false},
        {-0.5f, 0.0f, 5, 5, 0, 0, true},  // toward zero: starts at 0, not -1
        {-0.5f, 0.0f, 5, 5, -1, 0, false},
        {4.0f, 6.0f, 5, 5, 10, 0, true},  // the offset moves the box
        {0.0f, 0.0f, 0, 5, 0, 0, false},  // no width, no hit
        {0.0f, 0.0f, 5, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        ProbeControl control;
        control.m_x = c.x;
        control.m_offsetX = c.offsetX;
        control.m_width = c.width;
        control.m_height = c.height;
        EXPECT_EQ(control.HitTest(c.px, c.py), c.hit)
            << "x " << c.x << " offset " << c.offsetX << " point " << c.px << "," << c.py;
        // A move sets the hover flag from the same hit test.
        control.OnMouseMove({c.px, c.py});
        EXPECT_EQ(control.m_hover, c.hit ? 1 : 0);
    }
}

}  // namespace
