/*
 * Turns a plain-language request into a proposal plan and a reply. planFromRequest straightens
 * curly quotes first, so the patterns below only need straight ones. In "create" mode,
 * creationPlan always sets a name and a prompt, and adds a header colour and models when the text
 * asks for them. In the other modes, changePlan compares the request with the target bot and
 * collects a rename, a colour, a quoted or retuned prompt and a model set. Each change found adds
 * a title part and a summary sentence. All helpers are stateless apart from their static compiled
 * patterns.
 */
#include "aibuilder/builder_plan.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <sstream>

namespace palvinor::sandbox {
namespace {

constexpr std::size_t kMaxBotName = 50;

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // The next search starts after the inserted text, so a replacement that contains `from` is never
  // scanned again and cannot loop.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Curly quotes become straight ones so one pattern reads both.
std::string straightQuotes(std::string_view text) {
  std::string out(text);
  // Each curly quote is a three-byte UTF-8 sequence and becomes a single ASCII quote byte, so the
  // string can get shorter.
  for (const char* quote : {"\u201c", "\u201d", "\u201e"}) out = replaceAll(out, quote, "\"");
  for (const char* quote : {"\u2018", "\u2019"}) out = replaceAll(out, quote, "'");
  return out;
}

// Lower-cases byte by byte through std::tolower, so multi-byte UTF-8 characters are passed through
// unchanged.
std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

// Trims only space, tab, CR and LF from both ends. A blank or all-whitespace string gives "".
std::string trimmedPlanText(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// At most 50 bytes, never cutting a UTF-8 sequence in two.
std::string clippedName(std::string name) {
  // Example: a 60-byte name whose byte 50 is a UTF-8 continuation byte (10xxxxxx) makes the loop
  // step back to that character's lead byte. The name is then cut just before that character, and
  // any trailing space left at the cut is trimmed.
  if (name.size() <= kMaxBotName) return name;
  std::size_t end = kMaxBotName;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return trimmedPlanText(name.substr(0, end));
}

// The quoted form wins: `rename the bot to "Harbor"` gives Harbor. For an unquoted name, the
// capture stops at a newline or punctuation, and nameEnd drops a trailing clause: `named Harbor
// Concierge and answers in French` gives "Harbor Concierge". Case is kept as written. The result
// is clipped to 50 bytes, and an empty result gives nullopt.
std::optional<std::string> requestedName(const std::string& text) {
  static const std::regex quotedName(
      R"re((?:rename[^"]*?|call it|name it|named|called)\s*"([^"]+)")re", std::regex::icase);
  static const std::regex plainName(
      R"((?:rename(?: it| the bot| the agent| this bot)?(?: to| as)?|call it|name it|named|called)\s+([^"\n,.;!?]+))",
      std::regex::icase);
  // Words that end a name written without quotes ("named Harbor Concierge and …").
  static const std::regex nameEnd(R"(\s+(?:and|that|with|which|who|to|for|so)\b.*$)",
                                  std::regex::icase);
  std::smatch match;
  std::string name;
  if (std::regex_search(text, match, quotedName)) {
    name = match[1].str();
  } else if (std::regex_search(text, match, plainName)) {
    name = std::regex_replace(match[1].str(), nameEnd, "");
  }
  name = clippedName(trimmedPlanText(name));
  if (name.empty()) return std::nullopt;
  return name;
}

// Finds nothing unless the text mentions header, color, colour or theme somewhere. A six-digit hex
// code wins and is upper-cased ("#0a7b53" becomes "#0A7B53"). Otherwise the first whole word from
// the fixed list is used, checked in list order and not text order, so "blue or green" gives
// green's value.
std::optional<std::string> requestedHeaderColor(const std::string& text) {
  static const std::regex colourTalk(R"(header|colou?r|theme)", std::regex::icase);
  if (!std::regex_search(text, colourTalk)) return std::nullopt;
  static const std::regex hex(R"(#[0-9a-fA-F]{6}\b)");
  std::smatch match;
  if (std::regex_search(text, match, hex)) {
    auto colour = match[0].str();
    std::transform(colour.begin(), colour.end(), colour.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return colour;
  }
  static const std::vector<std::pair<std::string, std::string>> named = {
      {"green", "#0A7B53"},  {"purple", "#7B2FA0"}, {"blue", "#004790"},  {"red", "#C03A3F"},
      {"orange", "#DC6803"}, {"teal", "#0E7C86"},   {"black", "#111827"}, {"gold", "#C99A2E"}};
  const auto lower = lowerCase(text);
  for (const auto& [word, colour] : named) {
    if (std::regex_search(lower, std::regex("\\b" + word + "\\b"))) return colour;
  }
  return std::nullopt;
}

// The tone sentences a request asks for, in a fixed order.
std::vector<std::string> requestedTones(const std::string& lower) {
  static const std::vector<std::pair<std::regex, std::string>> tones = {
      {std::regex(R"(friendl|warm)"), "Answer in a warm, friendly tone."},
      {std::regex(R"(formal|professional)"), "Answer in a formal, professional tone."},
      {std::regex(R"(concise|shorter|brief)"), "Keep answers short: three sentences at most."},
  };
  std::vector<std::string> sentences;
  for (const auto& [pattern, sentence] : tones) {
    if (std::regex_search(lower, pattern)) sentences.push_back(sentence);
  }
  return sentences;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// An empty prompt gets only the new sentences. Otherwise a blank line separates the old prompt
// from the added ones.
std::string withSentences(const std::string& prompt, const std::vector<std::string>& sentences) {
  const auto added = joined(sentences, " ");
  return prompt.empty() ? added : prompt + "\n\n" + added;
}

// A model counts as requested when its lower-cased name appears anywhere in the lower-cased text.
// The ids follow the order of `models`, not the order in the text, so the first listed model that
// was named becomes the default.
std::vector<std::string> requestedModels(const std::string& lower,
                                         const std::vector<NamedModel>& models) {
  std::vector<std::string> ids;
  for (const auto& model : models) {
    if (lower.find(lowerCase(model.name)) != std::string::npos) ids.push_back(model.id);
  }
  return ids;
}

// Names follow the order of `ids`. An id with no matching model is skipped.
std::string modelNames(const std::vector<std::string>& ids, const std::vector<NamedModel>& models) {
  std::vector<std::string> names;
  for (const auto& id : ids) {
    for (const auto& model : models) {
      if (model.id == id) names.push_back(model.name);
    }
  }
  return joined(names, ", ");
}

// A name for a bot the request describes without naming it: the words up to "bot",
// "assistant" or "agent" ("A support bot for…" gives "Support bot"), else its first words.
std::string describedName(const std::string& text) {
  static const std::vector<std::string> fillers = {"a",      "an",  "the", "build", "create",
                                                   "make",   "me",  "i",   "want",  "need",
                                                   "please", "new", "e.g"};
  std::istringstream words(text);
  std::vector<std::string> kept;
  // Punctuation other than hyphens is stripped from each word. Filler words are skipped only
  // before the first kept word. Example: "Please create a support bot for tenants." skips please,
  // create and a, keeps "support" and stops at "bot", giving "Support bot". Without such a word,
  // collection stops at four words.
  for (std::string word; words >> word;) {
    word.erase(std::remove_if(word.begin(), word.end(),
                              [](unsigned char ch) { return std::ispunct(ch) && ch != '-'; }),
               word.end());
    if (word.empty()) continue;
    const auto lower = lowerCase(word);
    if (kept.empty() && std::find(fillers.begin(), fillers.end(), lower) != fillers.end()) continue;
    kept.push_back(word);
    if (lower == "bot" || lower == "assistant" || lower == "agent" || kept.size() == 4) break;
  }
  auto name = joined(kept, " ");
  // A request made only of fillers or punctuation gets this default name.
  if (name.empty()) return "New assistant";
  // Only the first byte is upper-cased.
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return clippedName(name);
}

std::string quotedName(const std::string& name) { return "\u201c" + name + "\u201d"; }

// The name is always set, either requested or described, so the dereferences below are always
// valid. The prompt is "You are <name>. " followed by the whole trimmed request. Creation plans
// stay LOW risk with no approval step.
ProposalPlan creationPlan(const std::string& text, const std::vector<NamedModel>& models) {
  ProposalPlan plan{.mode = "CREATE", .riskLevel = "LOW"};
  auto& changes = plan.changes;
  changes.name = requestedName(text).value_or(describedName(text));
  changes.headerColor = requestedHeaderColor(text);
  changes.modelIds = requestedModels(lowerCase(text), models);
  changes.textPrompt = "You are " + *changes.name + ". " + trimmedPlanText(text);
  plan.title = "Create " + quotedName(*changes.name);
  std::vector<std::string> summary = {"Creates the bot " + quotedName(*changes.name) +
                                      " with a prompt written from your description."};
  if (changes.headerColor) summary.push_back("Its header is " + *changes.headerColor + ".");
  if (!changes.modelIds.empty()) {
    summary.push_back("It answers with " + modelNames(changes.modelIds, models) + ".");
  }
  plan.summary = joined(summary, " ");
  return plan;
}

// The mode is "OPTIMIZE" only for "optimize", and anything else is "MODIFY". A rename is proposed
// only when it differs from the current name. A colour is proposed even if the bot already has it.
ProposalPlan changePlan(const std::string& text, std::string_view mode, const TargetChatbot& target,
                        const std::vector<NamedModel>& models) {
  const auto lower = lowerCase(text);
  ProposalPlan plan{.mode = mode == "optimize" ? "OPTIMIZE" : "MODIFY", .riskLevel = "LOW"};
  auto& changes = plan.changes;
  std::vector<std::string> titles;
  std::vector<std::string> summary;

  if (auto name = requestedName(text); name && *name != target.name) {
    changes.name = name;
    titles.push_back("Rename to " + quotedName(*name));
    summary.push_back("Renames " + quotedName(target.name) + " to " + quotedName(*name) + ".");
  }
  if ((changes.headerColor = requestedHeaderColor(text))) {
    titles.push_back("Header " + *changes.headerColor);
    summary.push_back("Sets the chat window header to " + *changes.headerColor + ".");
  }
  static const std::regex quotedPrompt(R"re(prompt[^"]*"([^"]+)")re", std::regex::icase);
  std::smatch match;
  auto tones = requestedTones(lower);
  // At this point `changes` holds only a name or colour, so a bare optimize request still gets the
  // default tones even when it names models.
  if (tones.empty() && plan.mode == "OPTIMIZE" && changes.empty()) {
    tones = {"Keep answers short: three sentences at most.",
             "Cite the knowledge base, and offer a human hand-over when unsure."};
  }
  // A quoted prompt replaces the whole prompt and takes precedence over any tone words. Tone
  // sentences are instead appended to the target's current prompt.
  if (std::regex_search(text, match, quotedPrompt)) {
    changes.textPrompt = trimmedPlanText(match[1].str());
    titles.push_back("New prompt");
    summary.push_back("Replaces the prompt with: " + *changes.textPrompt);
  } else if (!tones.empty()) {
    changes.textPrompt = withSentences(target.textPrompt, tones);
    titles.push_back("Retune prompt");
    summary.push_back("Adds to the prompt: " + joined(tones, " "));
  }
  // The first requested id is described as the default and all of them as offered, matching the
  // order BotChanges expects.
  if ((changes.modelIds = requestedModels(lower, models)).size() > 0) {
    titles.push_back("Models: " + modelNames(changes.modelIds, models));
    summary.push_back("Answers with " + modelNames({changes.modelIds.front()}, models) +
                      " by default and offers " + modelNames(changes.modelIds, models) + ".");
  }
  // Any prompt or model change raises the risk to MEDIUM and holds the plan until approved. A
  // rename or colour alone stays LOW.
  if (changes.textPrompt || !changes.modelIds.empty()) {
    plan.riskLevel = "MEDIUM";
    plan.approvalRequired = true;
  }
  // When nothing was found, the title and summary are empty. The caller checks changes.empty() and
  // replies with help instead.
  plan.title = joined(titles, " \u00b7 ");
  plan.summary = joined(summary, " ");
  return plan;
}

}  // namespace

// "create" ignores any target. "modify" and "optimize" need one and return no proposal without it.
// A request that yields no change gets a help reply with no proposal.
BuilderAnswer planFromRequest(std::string_view request, std::string_view mode,
                              const std::optional<TargetChatbot>& target,
                              const std::vector<NamedModel>& models) {
  const auto text = straightQuotes(request);
  if (mode == "create") {
    auto plan = creationPlan(text, models);
    return {"Here is a plan: " + plan.summary +
                " Apply it from the proposals panel when it looks right.",
            std::move(plan)};
  }
  if (!target) {
    return {"Choose a target chatbot first \u2014 I change one bot at a time.", std::nullopt};
  }
  auto plan = changePlan(text, mode, *target, models);
  if (plan.changes.empty()) {
    return {"I can rename " + quotedName(target->name) +
                ", change its header colour, retune its prompt (friendlier, more formal, "
                "more concise, or a new prompt in quotes) or switch its AI models. What should "
                "change?",
            std::nullopt};
  }
  std::string reply = "Here is a plan: " + plan.summary;
  reply += plan.approvalRequired ? " It changes how the bot answers, so approve it before applying."
                                 : " Apply it from the proposals panel when it looks right.";
  return {std::move(reply), std::move(plan)};
}

}  // namespace palvinor::sandbox
