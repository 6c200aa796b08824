// The floor for start-up and memory: a bare WebKitGTK window of the app's size
// loading a one-line static page from a custom scheme, with nothing else.
// Prints the first paint time like the app does under PALVINOR_BENCH_FIRST_PAINT.
//   palvinor-floor [--no-compositing] [--sandbox]
// --sandbox turns on the web process sandbox the app runs with, to show its share.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

#include "lib/bench_probe.hpp"
#include "shell/gtk/bench_paint_report.hpp"

namespace {

const char kPage[] = "<!doctype html><title>floor</title><p>Palvinor floor page</p>";

void onRequest(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* stream = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, nullptr);
  webkit_uri_scheme_request_finish(request, stream, sizeof kPage - 1, "text/html");
  g_object_unref(stream);
}

void onMeasured(GObject* view, GAsyncResult* result, gpointer) {
  palvinor::printPaintReport(view, result);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "mark", "s", "fcp");
  webkit_web_view_call_async_javascript_function(view, palvinor::kFirstPaintProbe, -1,
                                                 g_variant_dict_end(&arguments), nullptr, nullptr,
                                                 nullptr, onMeasured, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  bool noCompositing = false;
  bool sandbox = false;
  for (int i = 1; i < argc; ++i) {
    noCompositing = noCompositing || std::strcmp(argv[i], "--no-compositing") == 0;
    sandbox = sandbox || std::strcmp(argv[i], "--sandbox") == 0;
  }
  WebKitWebContext* context = webkit_web_context_new();
  if (sandbox) webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_register_uri_scheme(context, "floor", onRequest, nullptr, nullptr);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  if (noCompositing) {
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
        WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  gtk_window_set_title(GTK_WINDOW(window), "floor");
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "floor://page/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
