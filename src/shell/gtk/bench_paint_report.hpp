#pragma once

#include <webkit2/webkit2.h>

namespace palvinor {

// Prints what kFirstPaintProbe answered, as `make bench` reads it:
// "first-paint-epoch-ms PAINT navigation-start-epoch-ms START", then
// " then-epoch-ms PAINT" for each further mark asked for.
inline void printPaintReport(GObject* view, GAsyncResult* result) {
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (!value) return;
  JSCValue* lengthValue = jsc_value_object_get_property(value, "length");
  const int length = jsc_value_to_int32(lengthValue);
  g_object_unref(lengthValue);
  double times[8] = {};
  for (int i = 0; i < length && i < 8; ++i) {
    JSCValue* item = jsc_value_object_get_property_at_index(value, i);
    times[i] = jsc_value_to_double(item);
    g_object_unref(item);
  }
  g_printerr("first-paint-epoch-ms %.3f navigation-start-epoch-ms %.3f", times[1], times[0]);
  for (int i = 2; i < length && i < 8; ++i) g_printerr(" then-epoch-ms %.3f", times[i]);
  g_printerr("\n");
  g_object_unref(value);
}

}  // namespace palvinor
