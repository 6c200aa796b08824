/*
 * Turns a bot's instruction prompt into a ReplyVoice by matching a few fixed phrasings, then wraps
 * an extractive answer in the chosen opening and closing.
 */
#include "prompts/reply_voice.hpp"

#include <regex>

namespace palvinor::sandbox {
namespace {

// The quoted text after an instruction's verb, straight or curly quotes.
std::string instructionQuote(const std::string& instruction, const char* verbs) {
  // The verbs go into an alternation, so 'Begin each reply with "Hi there"' captures Hi there. The
  // quoted text cannot contain a straight quote or a newline, and only the first match counts.
  const std::regex pattern(std::string("(?:") + verbs +
                               ")\\s+(?:every|each|all|your)\\s+(?:answers?|repl(?:y|ies)|"
                               "responses?)\\s+with\\s+(?:\"|\u201C)([^\"\u201D\\n]+)(?:\"|\u201D)",
                           std::regex::icase);
  std::smatch match;
  if (!std::regex_search(instruction, match, pattern)) return {};
  return match[1].str();
}

}  // namespace

ReplyVoice replyVoice(std::string_view modelOpening, std::string_view instruction) {
  const std::string text(instruction);
  ReplyVoice voice;
  voice.opening = instructionQuote(text, "start|begin|open");
  if (voice.opening.empty()) voice.opening = std::string(modelOpening);
  voice.closing = instructionQuote(text, "end|finish|close");
  // The word boundaries keep "briefly" and "concisely" from matching.
  if (std::regex_search(text, std::regex("\\b(?:brief|concise)\\b", std::regex::icase))) {
    voice.maxCitations = 1;
  }
  return voice;
}

std::string voiced(const ReplyVoice& voice, std::string_view answer) {
  std::string text;
  // The parts are joined with single spaces: opening Hi, answer Yes and closing Bye give "Hi Yes
  // Bye".
  if (!voice.opening.empty()) text += voice.opening + " ";
  text += answer;
  if (!voice.closing.empty()) text += " " + voice.closing;
  return text;
}

}  // namespace palvinor::sandbox
