#pragma once

namespace palvinor {

// A function body, run in the page once it has loaded, that answers the wall
// clock times (milliseconds since the epoch) of the page's navigation start
// and of one or more paints: `mark` lists them, comma-separated, each "fcp"
// for the first contentful paint or the name of a performance mark the UI
// sets once a screen has painted (for example "palvinor:signin-painted").
// The answer is [navigationStart, paint…]; a first paint of -1 means they did
// not all come. Used by `make bench` to measure start-up against a bare
// webview; only test builds run it.
inline constexpr const char* kFirstPaintProbe = R"JS(
return await new Promise((resolve) => {
  const names = mark.split(',');
  const find = (name) =>
    name === 'fcp'
      ? performance.getEntriesByName('first-contentful-paint')[0]
      : performance.getEntriesByName(name, 'mark')[0];
  const started = performance.now();
  const check = () => {
    const entries = names.map(find);
    if (entries.every(Boolean)) {
      clearInterval(timer);
      resolve([performance.timeOrigin, ...entries.map((entry) => performance.timeOrigin + entry.startTime)]);
    } else if (performance.now() - started > 30000) {
      clearInterval(timer);
      resolve([performance.timeOrigin, -1]);
    }
  };
  // Polling costs no precision: the times come from the entries themselves.
  const timer = setInterval(check, 10);
  check();
});
)JS";

}  // namespace palvinor
