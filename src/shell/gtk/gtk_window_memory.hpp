#pragma once

#include <glib.h>

#include <string>

#include "lib/window_state.hpp"

typedef struct _GtkWindow GtkWindow;

namespace palvinor {

// The main window's size, position and maximised state across launches, in a
// small file of the app's data folder. Restored before the window is first
// shown, where the screen of this launch allows (placeWindow); written a
// moment after the user stops moving or resizing, and at quit.
class GtkWindowMemory {
 public:
  explicit GtkWindowMemory(std::string folder) : folder_(std::move(folder)) {}
  ~GtkWindowMemory();
  GtkWindowMemory(const GtkWindowMemory&) = delete;
  GtkWindowMemory& operator=(const GtkWindowMemory&) = delete;

  // Sizes and places `window`, which must not be shown yet, and follows it
  // from then on. The window must outlive this object or be forgotten first.
  void restore(GtkWindow* window, WindowSize defaultSize, WindowSize minimumSize);
  // Writes what changed since the last write, at once.
  void saveNow();
  // The window is about to go away: write, and stop following it.
  void forget();

  // Called from the GLib signal trampolines.
  void windowMoved();
  void maximizedChanged(bool maximized);
  void quietAfterChange();

 private:
  void changed();

  std::string folder_;
  GtkWindow* window_ = nullptr;
  WindowState state_;
  bool unsaved_ = false;
  guint quietTimer_ = 0;
};

}  // namespace palvinor
