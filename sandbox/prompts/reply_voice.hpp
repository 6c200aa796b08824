#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace palvinor::sandbox {

// How a bot words its answers: what its model and its instruction prompt make of the
// extractive answer. The sandbox has no language model; it honours the few instructions a
// test or a demo can see at once:
//   Start every answer with "…"   (also "Begin each reply with …")
//   End every answer with "…"     (also "Finish each response with …")
//   brief / concise               (one cited sentence instead of up to three)
// Without an opening instruction the model's own opening, if it has one, leads.
struct ReplyVoice {
  std::string opening;
  std::string closing;
  std::size_t maxCitations = 3;
};

ReplyVoice replyVoice(std::string_view modelOpening, std::string_view instruction);

// The answer as the voice says it.
std::string voiced(const ReplyVoice& voice, std::string_view answer);

}  // namespace palvinor::sandbox
