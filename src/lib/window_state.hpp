#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvinor {

// A rectangle in the window system's coordinates (GTK's application pixels).
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

// What the window remembers across launches: where it stood when it was last
// not maximised, and whether it was maximised.
struct WindowState {
  WindowRect rect;
  bool maximized = false;
  bool operator==(const WindowState&) const = default;
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The screen as it is now: each monitor's work area (without panels and
// docks), and which of them is the primary one.
struct ScreenLayout {
  std::vector<WindowRect> workareas;
  std::size_t primary = 0;
};

inline constexpr std::string_view kWindowStateFileName = "window-state.json";

// nullopt for anything that is not a state this program wrote (damaged,
// edited, from another version): the window then opens as on a first start.
std::optional<WindowState> parseWindowState(std::string_view text);
std::string serializeWindowState(const WindowState& state);

// Where the window opens. The saved rectangle comes back when it fits on the
// monitor it mostly stood on, moved fully onto that monitor's work area if it
// hung over an edge; one whose monitor is gone, or that does not fit any
// more, gives way to the default size centred on the primary monitor. Either
// way the window never starts outside the screen. The maximised state is kept.
WindowState placeWindow(const std::optional<WindowState>& saved, const ScreenLayout& screen,
                        WindowSize defaultSize, WindowSize minimumSize);

}  // namespace palvinor
