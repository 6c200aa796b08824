#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "conversations/reply_pacing.hpp"
#include "seed/seed.hpp"

namespace palvinor::sandbox {

struct Options {
  int port = 5000;
  std::string databasePath = ":memory:";
  SeedMode seed = SeedMode::Demo;
  std::optional<std::string> fixedCode;
  int accessTtlSeconds = 900;
  int maxCodeRequests = 5;
  ReplyPacing replyPacing;
  // US cents the ROI report counts per conversation handled without a human.
  int roiCentsPerConversation = 500;
  // Serves latest.json and packages from this folder under /desktop/.
  std::optional<std::string> updatesDir;
  bool quiet = false;
  bool help = false;
};

struct OptionsError {
  std::string message;
};

// Command-line arguments without the program name. Accepts "--name value" and
// "--name=value".
std::variant<Options, OptionsError> parseOptions(const std::vector<std::string_view>& args);

std::string usageText();

}  // namespace palvinor::sandbox
