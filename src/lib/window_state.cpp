/*
 * Reads and writes the saved window rectangle as a JSON object, and decides where the window
 * opens. parseWindowState accepts only an object with four integer coordinates within ±2^20, a
 * positive width and height and an optional boolean "maximized"; serializeWindowState writes those
 * same keys. placeWindow takes that state and the current work areas. It either clamps the saved
 * rectangle onto the monitor it overlaps most, or falls back to the default size centred on the
 * primary work area.
 */
#include "lib/window_state.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace palvinor {
namespace {

using Json = nlohmann::json;

// Coordinates beyond this are no screen's; a file holding them was not ours.
constexpr int kLargestCoordinate = 1 << 20;

// Gives nullopt for a missing key, a non-integer (floats and strings included) or a value out of
// range. The value is read as long long so that range check happens before the narrowing to int.
std::optional<int> coordinate(const Json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  const auto value = found->get<long long>();
  if (value < -kLargestCoordinate || value > kLargestCoordinate) return std::nullopt;
  return static_cast<int>(value);
}

// Right and bottom edges are summed in long long so x + width cannot overflow int. Rectangles that
// only touch give 0. Example: {0,0,100,100} and {50,50,100,100} overlap 50 × 50 = 2500.
long long overlapArea(const WindowRect& a, const WindowRect& b) {
  const long long left = std::max(a.x, b.x);
  const long long right = std::min<long long>(1LL * a.x + a.width, 1LL * b.x + b.width);
  const long long top = std::max(a.y, b.y);
  const long long bottom = std::min<long long>(1LL * a.y + a.height, 1LL * b.y + b.height);
  return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

// Moves `rect` onto `area`; where it is larger, its top left corner stays inside.
WindowRect clampInto(WindowRect rect, const WindowRect& area) {
  // The inner min pulls the right edge inside the area; the outer max wins when the rectangle is
  // wider, pinning it to area.x. Example: area width 1920, rect x 1800 and width 400 gives
  // min(1800, 1520) = 1520.
  rect.x = std::max(area.x, std::min(rect.x, area.x + area.width - rect.width));
  rect.y = std::max(area.y, std::min(rect.y, area.y + area.height - rect.height));
  return rect;
}

// Example: area 1366×768, default 1200×800, minimum 800×600 gives 1200×768 at x = 83, y = 0.
WindowRect centredDefault(const WindowRect& area, WindowSize defaultSize, WindowSize minimumSize) {
  WindowRect rect;
  // A small screen gets a smaller window, but never one below the minimum.
  rect.width = std::max(minimumSize.width, std::min(defaultSize.width, area.width));
  rect.height = std::max(minimumSize.height, std::min(defaultSize.height, area.height));
  rect.x = area.x + (area.width - rect.width) / 2;
  rect.y = area.y + (area.height - rect.height) / 2;
  return clampInto(rect, area);
}

}  // namespace

std::optional<WindowState> parseWindowState(std::string_view text) {
  auto json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto x = coordinate(json, "x");
  auto y = coordinate(json, "y");
  auto width = coordinate(json, "width");
  auto height = coordinate(json, "height");
  auto maximized = json.find("maximized");
  // All four numbers must be present, and the size must be positive.
  if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  // "maximized" present but not a boolean rejects the file; absent means not maximised.
  if (maximized != json.end() && !maximized->is_boolean()) return std::nullopt;
  return WindowState{{*x, *y, *width, *height}, maximized != json.end() && maximized->get<bool>()};
}

std::string serializeWindowState(const WindowState& state) {
  return Json{{"x", state.rect.x},
              {"y", state.rect.y},
              {"width", state.rect.width},
              {"height", state.rect.height},
              {"maximized", state.maximized}}
      .dump();
}

WindowState placeWindow(const std::optional<WindowState>& saved, const ScreenLayout& screen,
                        WindowSize defaultSize, WindowSize minimumSize) {
  const bool maximized = saved && saved->maximized;
  // With no work areas known, the default size at the origin is used, without the minimum check.
  if (screen.workareas.empty()) {
    return {{0, 0, defaultSize.width, defaultSize.height}, maximized};
  }
  // A primary index out of range falls back to the first work area.
  const WindowRect& primary =
      screen.workareas[screen.primary < screen.workareas.size() ? screen.primary : 0];
  const WindowState fallback{centredDefault(primary, defaultSize, minimumSize), maximized};
  // No saved state, or one smaller than today's minimum size, takes the fallback.
  if (!saved || saved->rect.width < minimumSize.width || saved->rect.height < minimumSize.height) {
    return fallback;
  }
  const WindowRect* home = nullptr;
  long long bestOverlap = 0;
  // The strict ">" lets the first of equal overlaps win, and leaves home null when the rectangle
  // touches no work area.
  for (const auto& area : screen.workareas) {
    if (auto overlap = overlapArea(saved->rect, area); overlap > bestOverlap) {
      bestOverlap = overlap;
      home = &area;
    }
  }
  // A rectangle larger than its home area is not shrunk; the default takes its place.
  if (!home || saved->rect.width > home->width || saved->rect.height > home->height) {
    return fallback;
  }
  return {clampInto(saved->rect, *home), maximized};
}

}  // namespace palvinor
