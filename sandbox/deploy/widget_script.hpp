#pragma once

#include <string_view>

namespace palvinor::sandbox {

// The widget a customer's page loads with
//   <script defer src="<site>/api/embed" data-bot-id="<id>"></script>:
// a floating launcher and chat panel in a shadow root, talking to /api/embed/<id>/… on the
// script's own origin. `data-mode="inline"` fills the script's parent instead (the share
// page). Bot and visitor text only ever reaches the page as text nodes.
std::string_view widgetScript();

}  // namespace palvinor::sandbox
