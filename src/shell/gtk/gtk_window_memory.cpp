#include "shell/gtk/gtk_window_memory.hpp"

#include <gtk/gtk.h>

#include <fstream>
#include <optional>

#include "lib/private_files.hpp"

namespace palvinor {
namespace {

// Moving or resizing sends a stream of events; the file is written once the
// stream has been quiet this long.
constexpr guint kQuietMs = 500;
// The file is a few dozen bytes; anything much larger is not ours.
constexpr std::streamsize kLargestFile = 4096;

std::optional<WindowState> readSaved(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string text(kLargestFile + 1, '\0');
  file.read(text.data(), kLargestFile + 1);
  if (file.gcount() > kLargestFile) return std::nullopt;
  text.resize(static_cast<std::size_t>(file.gcount()));
  return parseWindowState(text);
}

ScreenLayout currentScreen(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  ScreenLayout screen;
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    if (monitor == primary) screen.primary = screen.workareas.size();
    screen.workareas.push_back({area.x, area.y, area.width, area.height});
  }
  return screen;
}

gboolean onConfigure(GtkWidget*, GdkEventConfigure*, gpointer memory) {
  static_cast<GtkWindowMemory*>(memory)->windowMoved();
  return FALSE;
}

gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer memory) {
  if (event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) {
    static_cast<GtkWindowMemory*>(memory)->maximizedChanged(
        (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0);
  }
  return FALSE;
}

gboolean onQuiet(gpointer memory) {
  static_cast<GtkWindowMemory*>(memory)->quietAfterChange();
  return G_SOURCE_REMOVE;
}

}  // namespace

GtkWindowMemory::~GtkWindowMemory() { forget(); }

void GtkWindowMemory::restore(GtkWindow* window, WindowSize defaultSize, WindowSize minimumSize) {
  window_ = window;
  state_ = placeWindow(readSaved(folder_ + "/" + std::string(kWindowStateFileName)),
                       currentScreen(window), defaultSize, minimumSize);
  gtk_window_set_default_size(window, state_.rect.width, state_.rect.height);
  gtk_window_move(window, state_.rect.x, state_.rect.y);
  if (state_.maximized) gtk_window_maximize(window);
  g_signal_connect(window, "configure-event", G_CALLBACK(onConfigure), this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), this);
}

void GtkWindowMemory::windowMoved() {
  if (!window_ || !gtk_widget_get_visible(GTK_WIDGET(window_))) return;
  // A maximised window keeps the rectangle it will go back to.
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gtk_window_is_maximized(window_) ||
      (surface && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_MAXIMIZED))) {
    return;
  }
  WindowRect rect;
  gtk_window_get_position(window_, &rect.x, &rect.y);
  gtk_window_get_size(window_, &rect.width, &rect.height);
  if (rect == state_.rect) return;
  state_.rect = rect;
  changed();
}

void GtkWindowMemory::maximizedChanged(bool maximized) {
  if (maximized == state_.maximized) return;
  state_.maximized = maximized;
  changed();
}

void GtkWindowMemory::changed() {
  unsaved_ = true;
  if (quietTimer_ != 0) g_source_remove(quietTimer_);
  quietTimer_ = g_timeout_add(kQuietMs, onQuiet, this);
}

void GtkWindowMemory::quietAfterChange() {
  quietTimer_ = 0;
  saveNow();
}

void GtkWindowMemory::saveNow() {
  if (quietTimer_ != 0) {
    g_source_remove(quietTimer_);
    quietTimer_ = 0;
  }
  if (!unsaved_) return;
  unsaved_ = false;
  // A failed write costs the user one resize at the next start: not worth
  // stopping for, nor a message (the host keeps no log but the security one).
  (void)writePrivateFile(folder_, kWindowStateFileName, serializeWindowState(state_));
}

void GtkWindowMemory::forget() {
  if (!window_) return;
  saveNow();
  g_signal_handlers_disconnect_by_data(window_, this);
  window_ = nullptr;
}

}  // namespace palvinor
