/*
 * Parses the sandbox's command line into an Options value or a single error message, and supplies
 * the matching usage text. parseOptions walks the arguments once. For each one it splits off an
 * inline '=' value, refuses names it does not know, then checks the value with integerIn,
 * isSixDigits or a non-empty test before writing the field. The first problem ends parsing, and a
 * name given twice keeps its last value.
 */
#include "app/options.hpp"

#include <algorithm>
#include <charconv>

namespace palvinor::sandbox {
namespace {

// Accepts only text that from_chars consumes to the end and that lies in [min, max]. "80" passes;
// "80x", " 80" and "+80" fail; a value beyond int's range fails through the error code.
std::optional<int> integerIn(std::string_view text, int min, int max) {
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

// Requires exactly six ASCII digits; the code stays a string, so "012345" keeps its leading zero.
bool isSixDigits(std::string_view text) {
  return text.size() == 6 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string usageText() {
  return "usage: palvinor-sandbox [options]\n"
         "  --port N              port on 127.0.0.1 (default 5000; 0 picks a free one)\n"
         "  --db PATH             SQLite database file (default: in memory)\n"
         "  --seed demo|empty|large  demo data, none, or demo data and the large\n"
         "                        account large@example.com (default demo)\n"
         "  --fixed-code NNNNNN   every sign-in code is this one\n"
         "  --access-ttl SECONDS  access token lifetime (default 900)\n"
         "  --max-code-requests N sign-in code requests per address per 10 minutes\n"
         "                        (default 5; 0 lifts the limit)\n"
         "  --updates-dir DIR     serve DIR/latest.json and DIR's packages under /desktop/\n"
         "  --reply-stall-ms N    chat replies: silence before the first byte (default 0)\n"
         "  --reply-piece-ms N    chat replies: pause between pieces (default 35)\n"
         "  --reply-fail-after N  chat replies: drop the connection after N pieces\n"
         "  --reply-error TEXT    chat replies: send TEXT as an error event after one piece\n"
         "  --roi-cents-per-conversation N\n"
         "                        what the ROI report counts per conversation the bot\n"
         "                        handled alone, in US cents (default 500)\n"
         "  --quiet               no request log\n"
         "  --help                this text\n";
}

std::variant<Options, OptionsError> parseOptions(const std::vector<std::string_view>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> inlineValue;
    // Only arguments starting with -- are split, at the first '=': "--db=a=b" gives name --db and
    // value a=b, and "--port=" gives an empty value that integerIn then refuses.
    if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (name == "--quiet" || name == "--help") {
      // The two flags refuse an inline value even when it is empty, as in "--quiet=".
      if (inlineValue) return OptionsError{std::string(name) + " takes no value"};
      (name == "--quiet" ? options.quiet : options.help) = true;
      continue;
    }
    static constexpr std::string_view kValued[] = {
        "--port",           "--db",
        "--seed",           "--fixed-code",
        "--access-ttl",     "--max-code-requests",
        "--updates-dir",    "--reply-stall-ms",
        "--reply-piece-ms", "--reply-fail-after",
        "--reply-error",    "--roi-cents-per-conversation"};
    // The name is checked before any value is read, so an unknown option fails on its own name.
    if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued)) {
      return OptionsError{"unknown option " + std::string(name)};
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken as it stands, even when it begins with --, and the loop then
      // skips past it.
      value = args[++i];
    } else {
      return OptionsError{std::string(name) + " needs a value"};
    }
    // Builds the message from the option name and its raw value, for example "invalid --port
    // '70000': expected a port from 0 to 65535".
    const auto invalid = [&](std::string_view expected) {
      return OptionsError{"invalid " + std::string(name) + " '" + std::string(value) +
                          "': expected " + std::string(expected)};
    };

    if (name == "--port") {
      auto port = integerIn(value, 0, 65535);
      if (!port) return invalid("a port from 0 to 65535");
      options.port = *port;
    } else if (name == "--updates-dir") {
      if (value.empty()) return invalid("a folder");
      options.updatesDir = std::string(value);
    } else if (name == "--db") {
      if (value.empty()) return invalid("a file path");
      options.databasePath = std::string(value);
    } else if (name == "--seed") {
      if (value == "demo") {
        options.seed = SeedMode::Demo;
      } else if (value == "empty") {
        options.seed = SeedMode::Empty;
      } else if (value == "large") {
        options.seed = SeedMode::Large;
      } else {
        return invalid("demo, empty or large");
      }
    } else if (name == "--fixed-code") {
      if (!isSixDigits(value)) return invalid("six digits");
      options.fixedCode = std::string(value);
    } else if (name == "--access-ttl") {
      // 30 * 24 * 3600 = 2592000 seconds, thirty days, which matches the message below.
      auto seconds = integerIn(value, 1, 30 * 24 * 3600);
      if (!seconds) return invalid("a number of seconds from 1 to 2592000");
      options.accessTtlSeconds = *seconds;
    } else if (name == "--max-code-requests") {
      // Zero is accepted; the usage text gives 0 as lifting the limit.
      auto count = integerIn(value, 0, 1'000'000);
      if (!count) return invalid("a count from 0");
      options.maxCodeRequests = *count;
    } else if (name == "--reply-stall-ms" || name == "--reply-piece-ms") {
      // One range serves both pacing options; the conditional picks which field receives the
      // value.
      auto ms = integerIn(value, 0, 600'000);
      if (!ms) return invalid("milliseconds from 0 to 600000");
      (name == "--reply-stall-ms" ? options.replyPacing.stallMs : options.replyPacing.pieceMs) =
          *ms;
    } else if (name == "--reply-fail-after") {
      auto count = integerIn(value, 0, 1'000'000);
      if (!count) return invalid("a count from 0");
      options.replyPacing.failAfterPieces = *count;
    } else if (name == "--roi-cents-per-conversation") {
      auto cents = integerIn(value, 0, 1'000'000);
      if (!cents) return invalid("cents from 0 to 1000000");
      options.roiCentsPerConversation = *cents;
    } else if (name == "--reply-error") {
      if (value.empty()) return invalid("a message");
      options.replyPacing.errorEvent = std::string(value);
    }
  }
  // Reached only when every argument parsed; fields that were never named keep their defaults from
  // Options.
  return options;
}

}  // namespace palvinor::sandbox
