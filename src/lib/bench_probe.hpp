#pragma once

namespace palvinor {

// A function body, run in the page once it has loaded, that answers the wall
// clock times (milliseconds since the epoch) of the page's navigation start
// and of a paint: the first contentful paint when `mark` is "fcp", else the
// performance mark of that name, which the UI sets once a screen has painted
// (for example "palvinor:signin-painted"). A paint of -1 means none came.
// Used by `make bench` to measure start-up against a bare webview; only test
// builds run it.
inline constexpr const char* kFirstPaintProbe = R"JS(
return await new Promise((resolve) => {
  const [type, name] = mark === 'fcp' ? ['paint', 'first-contentful-paint'] : ['mark', mark];
  const report = (entry) => resolve([performance.timeOrigin, performance.timeOrigin + entry.startTime]);
  const seen = performance.getEntriesByName(name)[0];
  if (seen) return report(seen);
  new PerformanceObserver((list) => {
    const entry = list.getEntriesByName(name)[0];
    if (entry) report(entry);
  }).observe({ type, buffered: true });
  setTimeout(() => resolve([performance.timeOrigin, -1]), 30000);
});
)JS";

}  // namespace palvinor
