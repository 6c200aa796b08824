/*
 * Tests where the window opens, given a saved state and the monitors' work areas, how that state
 * is written and read back as text, and how a sleep is told from the gap between two clocks.
 * placeWindow takes the saved state or none, the screen layout, a default size and a minimum size.
 * The cases show it keeps a saved rectangle that still fits, slides one that overhangs its
 * monitor, and otherwise falls back to the default centred on the primary monitor's work area. The
 * file tests check that written text reads back equal and that any other text yields no state.
 */
#include "lib/window_state.hpp"

#include <gtest/gtest.h>

#include "lib/resume_detector.hpp"

namespace palvinor {
namespace {

// Both sizes go into every placeWindow call. A saved window below kMinimum is discarded for the
// default, and the default shrinks to fit a small work area but never below kMinimum.
constexpr WindowSize kDefault{1200, 800};
constexpr WindowSize kMinimum{900, 600};

// One 1920×1080 monitor with a 32-pixel panel on top, and a second one at its
// left, as the screen of most cases below.
const WindowRect kMain{0, 32, 1920, 1048};
// The rectangles read as x, y, width, height, so kLeft spans x from -1280 to 0.
const WindowRect kLeft{-1280, 0, 1280, 1024};
// The second field of ScreenLayout is the index of the primary monitor in the list; here that is
// kMain.
const ScreenLayout kTwoMonitors{{kMain, kLeft}, 0};

// saved is empty on a first start, and expected holds both the rectangle and the maximised flag.
struct PlacementCase {
  const char* name;
  std::optional<WindowState> saved;
  ScreenLayout screen;
  WindowState expected;
};

// ctest lists each case by its name rather than by its bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// Overhang trace: a saved rectangle of {1500, 500, 1000, 700} would end at x 2500, past kMain's
// 1920, so x becomes 1920 - 1000 = 920. Its bottom at 1200 is past 32 + 1048 = 1080, so y becomes
// 1080 - 700 = 380. A maximised window whose monitor is gone keeps its flag but gets the default
// rectangle.
TEST_P(Placement, PutsTheWindowWhereItFits) {
  const auto& c = GetParam();
  EXPECT_EQ(placeWindow(c.saved, c.screen, kDefault, kMinimum), c.expected) << c.name;
}

// Centring trace: the default on kMain gives x = (1920 - 1200) / 2 = 360 and y = 32 + (1048 - 800)
// / 2 = 156. With kLeft as primary it gives x = -1280 + (1280 - 1200) / 2 = -1240 and y = (1024 -
// 800) / 2 = 112. A 1024×700 screen clamps the default to its full work area. On an 800×500 screen
// the minimum 900×600 is placed at the corner even though it overflows, and with no monitor at all
// the default sits at the origin.
INSTANTIATE_TEST_SUITE_P(
    WindowState, Placement,
    ::testing::Values(
        PlacementCase{"first start: default size centred on the work area",
                      std::nullopt,
                      kTwoMonitors,
                      {{360, 156, 1200, 800}, false}},
        PlacementCase{"saved and still on screen", WindowState{{100, 80, 1000, 700}, false},
                      kTwoMonitors, WindowState{{100, 80, 1000, 700}, false}},
        PlacementCase{"saved on the second monitor, left of the primary",
                      WindowState{{-1200, 100, 1000, 700}, false}, kTwoMonitors,
                      WindowState{{-1200, 100, 1000, 700}, false}},
        PlacementCase{"hanging over the right edge: moved fully onto the monitor",
                      WindowState{{1500, 500, 1000, 700}, false}, kTwoMonitors,
                      WindowState{{920, 380, 1000, 700}, false}},
        PlacementCase{"under the top panel: moved below it",
                      WindowState{{100, 0, 1000, 700}, false}, kTwoMonitors,
                      WindowState{{100, 32, 1000, 700}, false}},
        PlacementCase{"its monitor unplugged since: default, centred on the primary",
                      WindowState{{-1200, 100, 1000, 700}, false}, ScreenLayout{{kMain}, 0},
                      WindowState{{360, 156, 1200, 800}, false}},
        PlacementCase{"larger than its monitor now: default on the primary",
                      WindowState{{0, 32, 2400, 1300}, false}, kTwoMonitors,
                      WindowState{{360, 156, 1200, 800}, false}},
        PlacementCase{"far outside every monitor", WindowState{{9000, 9000, 1000, 700}, false},
                      kTwoMonitors, WindowState{{360, 156, 1200, 800}, false}},
        PlacementCase{"below the minimum size (edited file)",
                      WindowState{{10, 40, 200, 100}, false}, kTwoMonitors,
                      WindowState{{360, 156, 1200, 800}, false}},
        PlacementCase{"maximised stays maximised, over its saved rectangle",
                      WindowState{{100, 80, 1000, 700}, true}, kTwoMonitors,
                      WindowState{{100, 80, 1000, 700}, true}},
        PlacementCase{"maximised on a monitor that is gone: maximised on the primary",
                      WindowState{{-1200, 100, 1000, 700}, true}, ScreenLayout{{kMain}, 0},
                      WindowState{{360, 156, 1200, 800}, true}},
        PlacementCase{"the primary is the second monitor", std::nullopt,
                      ScreenLayout{{kMain, kLeft}, 1}, WindowState{{-1240, 112, 1200, 800}, false}},
        PlacementCase{"a small screen: the default shrinks to the work area", std::nullopt,
                      ScreenLayout{{{0, 0, 1024, 700}}, 0}, WindowState{{0, 0, 1024, 700}, false}},
        PlacementCase{"a screen below the minimum size: the minimum, from its corner", std::nullopt,
                      ScreenLayout{{{0, 0, 800, 500}}, 0}, WindowState{{0, 0, 900, 600}, false}},
        PlacementCase{"no monitor reported at all", std::nullopt, ScreenLayout{},
                      WindowState{{0, 0, 1200, 800}, false}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The state has a negative x and the maximised flag set, and both must survive the round trip.
TEST(WindowStateFile, ReadsBackWhatItWrote) {
  const WindowState state{{-1200, 100, 1000, 700}, true};
  EXPECT_EQ(parseWindowState(serializeWindowState(state)), state);
}

// Each text fails for one reason: it is not an object, a field is missing, a number is given as a
// string, a coordinate has a fraction, the width is zero, maximized is not a boolean, or x is
// 99999999999.
TEST(WindowStateFile, RefusesWhatItDidNotWrite) {
  for (const char* text :
       {"", "{", "[]", "null", R"({"x":1,"y":2,"width":900})",
        R"({"x":1,"y":2,"width":900,"height":"600"})",
        R"({"x":1.5,"y":2,"width":900,"height":600})", R"({"x":1,"y":2,"width":0,"height":600})",
        R"({"x":1,"y":2,"width":900,"height":600,"maximized":"yes"})",
        R"({"x":99999999999,"y":2,"width":900,"height":600})"}) {
    EXPECT_EQ(parseWindowState(text), std::nullopt) << text;
  }
  // maximized may be left out, and then it reads as false.
  EXPECT_EQ(parseWindowState(R"({"x":1,"y":2,"width":900,"height":600})"),
            (WindowState{{1, 2, 900, 600}, false}));
}

// sample takes the monotonic reading first and the other clock second. It compares how far each
// clock advanced since the previous sample and reports a sleep when the other clock ran ahead by
// more than the 5 s threshold allows.
TEST(ResumeDetector, SeesTheTimeTheMonotonicClockMissed) {
  using std::chrono::seconds;
  ResumeDetector detector(seconds(5));
  EXPECT_FALSE(detector.sample(seconds(100), seconds(130)));  // baseline
  EXPECT_FALSE(detector.sample(seconds(110), seconds(140)));  // awake: both ran 10 s
  // Here the monotonic clock ran 10 s and the other 14 s, a 4 s gap that stays under the
  // threshold.
  EXPECT_FALSE(detector.sample(seconds(120), seconds(154)));  // 4 s of drift is not sleep
  // The monotonic clock ran 10 s and the other 610 s, so 600 s went missing from the monotonic
  // clock.
  EXPECT_TRUE(detector.sample(seconds(130), seconds(764)));   // ten minutes asleep
  // Only the previous sample counts, so after the jump a plain 10 s / 10 s step reports nothing.
  EXPECT_FALSE(detector.sample(seconds(140), seconds(774)));  // awake again
}

}  // namespace
}  // namespace palvinor
