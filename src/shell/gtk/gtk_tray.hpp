#pragma once

#include <functional>
#include <string>

#include "base/result.hpp"
#include "shell/shell.hpp"

typedef struct _AppIndicator AppIndicator;
typedef struct _GtkWidget GtkWidget;

namespace palvinor {

// The tray icon: an AppIndicator (StatusNotifierItem) with a menu. Where the
// desktop has no tray host it stays invisible and harmless; the window stays
// reachable by launching the program again.
class GtkTray {
 public:
  using ItemHandler = std::function<void(const std::string& id)>;

  GtkTray() = default;
  ~GtkTray();
  GtkTray(const GtkTray&) = delete;
  GtkTray& operator=(const GtkTray&) = delete;

  Status create(const TraySettings& settings, const std::string& iconFolder,
                const std::string& iconPng, ItemHandler onItem);
  void remove();

 private:
  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_ = nullptr;
  ItemHandler onItem_;
  std::vector<std::string> ids_;
};

}  // namespace palvinor
