#pragma once

namespace palvinor {

// A function body, run in the page once it has loaded, that answers the wall
// clock time (milliseconds since the epoch) of the page's first contentful
// paint. Used by `make bench` to measure start-up against a bare webview; only
// test builds run it.
inline constexpr const char* kFirstPaintProbe = R"JS(
return await new Promise((resolve) => {
  const report = (entry) => resolve(performance.timeOrigin + entry.startTime);
  const seen = performance.getEntriesByName('first-contentful-paint')[0];
  if (seen) return report(seen);
  new PerformanceObserver((list) => {
    const entry = list.getEntriesByName('first-contentful-paint')[0];
    if (entry) report(entry);
  }).observe({ type: 'paint', buffered: true });
  setTimeout(() => resolve(-1), 15000);
});
)JS";

}  // namespace palvinor
