/*
 * Writes the tray icon as a PNG into a private folder and builds a GTK menu whose items each carry
 * a heap binding of handler and id. Both are then handed to an AppIndicator. remove(), also run by
 * the destructor, hides the indicator and releases the menu.
 */
#include "shell/gtk/gtk_tray.hpp"

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include "lib/private_files.hpp"

namespace palvinor {
namespace {

// Points at the tray's onItem_, so the tray must outlive the menu, which remove() destroys.
struct ItemBinding {
  GtkTray::ItemHandler* handler;
  std::string id;
};

void onActivate(GtkMenuItem*, gpointer data) {
  auto* binding = static_cast<ItemBinding*>(data);
  (*binding->handler)(binding->id);
}

// Registered as the destroy notify, so each binding is deleted when its handler is disconnected or
// its item destroyed.
void freeBinding(gpointer data, GClosure*) { delete static_cast<ItemBinding*>(data); }

}  // namespace

GtkTray::~GtkTray() { remove(); }

Status GtkTray::create(const TraySettings& settings, const std::string& iconFolder,
                       const std::string& iconPng, ItemHandler onItem) {
  // Stored before connecting items, since every binding points at this member.
  onItem_ = std::move(onItem);
  // The indicator protocol names icons by theme name or file; write ours where
  // the tray host (a process of this same user) can read it.
  const std::string iconName = "palvinor-tray";
  if (auto folder = ensurePrivateFolder(iconFolder); !folder.ok()) {
    return Status::failure("tray icon: " + folder.error());
  }
  if (auto written = writePrivateFile(iconFolder, iconName + ".png", iconPng); !written.ok()) {
    return Status::failure("tray icon: " + written.error());
  }

  menu_ = gtk_menu_new();
  // Takes ownership of the floating menu; remove() destroys it, then drops this reference.
  g_object_ref_sink(menu_);
  for (const auto& item : settings.items) {
    GtkWidget* entry = gtk_menu_item_new_with_label(item.text.c_str());
    g_signal_connect_data(entry, "activate", G_CALLBACK(onActivate),
                          new ItemBinding{&onItem_, item.id}, freeBinding, GConnectFlags(0));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), entry);
  }
  gtk_widget_show_all(menu_);

  // Finds the icon by iconName inside iconFolder, matching the file written above.
  indicator_ =
      app_indicator_new_with_path(settings.id.c_str(), iconName.c_str(),
                                  APP_INDICATOR_CATEGORY_APPLICATION_STATUS, iconFolder.c_str());
  // The menu built above stays held here until remove() or the destructor frees it.
  if (!indicator_) return Status::failure("tray icon cannot be created");
  app_indicator_set_title(indicator_, settings.tooltip.c_str());
  app_indicator_set_menu(indicator_, GTK_MENU(menu_));
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  return Status::success();
}

void GtkTray::remove() {
  if (indicator_) {
    // Made passive before the last reference is dropped, so the host stops showing it.
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
    indicator_ = nullptr;
  }
  if (menu_) {
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
    menu_ = nullptr;
  }
}

}  // namespace palvinor
