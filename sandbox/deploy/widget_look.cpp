/*
 * Turns a bot's stored appearance JSON into the small description the visitor widget reads, with a
 * default for every key whose stored value is missing, blank or malformed. widgetLook parses the
 * appearance text and picks texts through firstText. It gates the title, welcome and placeholder
 * with switched, checks colours through colour, and builds the footer through footerOf. The
 * helpers only read the document, and each treats a value of the wrong JSON type as absent.
 */
#include "deploy/widget_look.hpp"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <optional>
#include <string>

namespace palvinor::sandbox {
namespace {

using nlohmann::json;

bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char ch) { return std::isspace(ch) != 0; });
}

// The first of `keys` holding a string with something other than blanks.
std::optional<std::string> firstText(const json& object, std::initializer_list<const char*> keys) {
  if (!object.is_object()) return std::nullopt;
  for (const char* key : keys) {
    const auto found = object.find(key);
    if (found != object.end() && found->is_string() && !isBlank(found->get<std::string>())) {
      return found->get<std::string>();
    }
  }
  return std::nullopt;
}

// Only the six-digit form passes: "#0a0B0c" is a colour, while "#abc" or "0a0b0c" falls back to
// the default.
bool isColour(const std::string& text) {
  return text.size() == 7 && text[0] == '#' &&
         std::all_of(text.begin() + 1, text.end(),
                     [](unsigned char ch) { return std::isxdigit(ch) != 0; });
}

std::string colour(const std::optional<std::string>& value, const char* fallback) {
  return value && isColour(*value) ? *value : fallback;
}

// A switch shown when stored true, or when missing and its text exists.
std::optional<std::string> switched(const json& doc, const char* flag,
                                    const std::optional<std::string>& text) {
  // Only a stored literal true turns the switch on; false, a string or any other value hides the
  // text even when it exists. Example: titleChecked false with title "Help" yields nothing, and
  // widgetLook then shows the bot's name, or "Chatbot" when that is blank.
  const auto found = doc.find(flag);
  const bool on = found == doc.end() ? text.has_value() : *found == json(true);
  return on ? text : std::nullopt;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  // All-blank input gives an empty string. Otherwise last is never npos, so the span runs from the
  // first to the last non-blank character.
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

json footerOf(const json& doc) {
  const auto whiteLabel = doc.value("whiteLabelCustomization", json::object());
  // The default branding shows unless hideDefaultBranding is literally true. Once it is hidden,
  // the footer is null unless customBranding is enabled and holds non-blank brandingText, which
  // comes back trimmed.
  if (!whiteLabel.is_object() ||
      whiteLabel.value("hideDefaultBranding", json(false)) != json(true)) {
    return "Powered by Palvinor";
  }
  const auto custom = whiteLabel.value("customBranding", json::object());
  if (!custom.is_object() || custom.value("isEnabled", json(false)) != json(true)) return nullptr;
  const auto text = firstText(custom, {"brandingText"});
  return text ? json(trimmed(*text)) : json(nullptr);
}

}  // namespace

json widgetLook(const Chatbot& chatbot) {
  // Parsing with exceptions off turns bad text into a discarded value. That value, and any
  // non-object, is swapped for an empty object because nlohmann's value() throws on a non-object.
  auto doc = json::parse(chatbot.appearance, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) doc = json::object();
  auto branding = doc.value("brandingCustomization", json::object());
  if (!branding.is_object()) branding = json::object();

  auto title =
      switched(doc, "titleChecked", firstText(doc, {"title", "chatTitle", "chatbotTitle"}));
  const auto welcome =
      switched(doc, "welcomeMessageChecked",
               firstText(doc, {"welcomeMessage", "welcomeText", "greetingMessage"}));
  const auto placeholder =
      switched(doc, "placeHolderChecked",
               firstText(doc, {"placeholderText", "placeholder", "inputPlaceholder"}));
  const auto accent = firstText(branding, {"chatWindowHeaderBgColor"})
                          ? firstText(branding, {"chatWindowHeaderBgColor"})
                          : firstText(doc, {"accentColor"});
  // A showCitations key in the bot's settings wins over the appearance document, and only a
  // literal true in either place turns citations on.
  const auto citations = chatbot.settings.contains("showCitations")
                             ? chatbot.settings.at("showCitations")
                             : doc.value("showCitations", json(false));

  return {
      {"title", title ? trimmed(*title) : (isBlank(chatbot.name) ? "Chatbot" : chatbot.name)},
      {"welcomeMessage", welcome ? json(*welcome) : json(nullptr)},
      {"placeholder", placeholder ? *placeholder : "How can I help you today?"},
      {"accent", colour(accent, "#004790")},
      {"windowBg", colour(firstText(branding, {"chatWindowBgColor"}), "#F0F8FF")},
      {"userBubble", colour(firstText(branding, {"userMessageBgColor"}), "#004790")},
      {"botBubble", colour(firstText(branding, {"botMessageBgColor"}), "#FFFFFF")},
      {"sendBtn", colour(firstText(branding, {"sendMessageBtnColor"}), "#004790")},
      {"side",
       branding.value("chatIconOrientation", json("right")) == json("left") ? "left" : "right"},
      {"footer", footerOf(doc)},
      {"showCitations", citations == json(true)},
  };
}

}  // namespace palvinor::sandbox
