// Touch-made mouse events are dropped; a real mouse's are kept.
#include "platform/input/touch_click_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cubi {
namespace {

// Plays each row of timed events into its own TouchClickFilter and checks the answer of
// DropMouseEvent at each mouse event. Touch begins and ends only feed the filter, so their order
// and times within a row decide what the mouse events after them should get.
TEST(TouchClickFilter, DropsMouseEventsThatEchoATouch) {
    struct Event {
        char kind;  // 'b' touch began, 'e' touch ended, 'm' mouse event (checked)
        double ms;
        bool dropped = false;
    };
    struct Case {
        std::string name;
        std::vector<Event> events;
    };
    // Most rows place their mouse events relative to this value. The tap row does not: its last
    // event comes 20 ms after the lift at 1080, so the echo must not be shorter than that.
    const double echo = TouchClickFilter::kEchoMs;
    const Case cases[] = {
        {"a mouse with no touch ever", {{'m', 0, false}, {'m', 5000, false}}},
        {"the echo of a tap, right after it",
         {{'b', 1000}, {'e', 1080}, {'m', 1090, true}, {'m', 1100, true}}},
        {"while a finger is held, however long", {{'b', 1000}, {'m', 1000 + 10 * echo, true}}},
        {"the mouse again once the echo is over", {{'b', 1000}, {'e', 1100}, {'m', 1100 + echo + 1, false}}},
        {"two fingers: held until the last one lifts",
         {{'b', 0},
          {'b', 10},
          {'e', 20},
          {'m', 20 + 2 * echo, true},
          {'e', 3000},
          {'m', 3000 + echo + 1, false}}},
        {"an end without its begin does not leave a finger down for ever",
         {{'e', 0}, {'e', 5}, {'b', 10}, {'e', 20}, {'m', 20 + echo + 1, false}}},
    };
    for (const Case& c : cases) {
        // Rows start their clocks over, so a finger count or touch time left from the row before
        // would spoil the next.
        TouchClickFilter f;
        for (const Event& e : c.events) {
            if (e.kind == 'b') f.TouchBegan(e.ms);
            if (e.kind == 'e') f.TouchEnded(e.ms);
            if (e.kind == 'm') {
                EXPECT_EQ(f.DropMouseEvent(e.ms), e.dropped) << c.name << " at " << e.ms;
            }
        }
    }
}

}  // namespace
}  // namespace cubi
