#pragma once

#include <webkit2/webkit2.h>

namespace palvinor {

// Prints what kFirstPaintProbe answered, as `make bench` reads it:
// "first-paint-epoch-ms PAINT navigation-start-epoch-ms START".
inline void printPaintReport(GObject* view, GAsyncResult* result) {
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (!value) return;
  JSCValue* start = jsc_value_object_get_property_at_index(value, 0);
  JSCValue* paint = jsc_value_object_get_property_at_index(value, 1);
  g_printerr("first-paint-epoch-ms %.3f navigation-start-epoch-ms %.3f\n",
             jsc_value_to_double(paint), jsc_value_to_double(start));
  g_object_unref(start);
  g_object_unref(paint);
  g_object_unref(value);
}

}  // namespace palvinor
