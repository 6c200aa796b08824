/*
 * Decides whether an upload is a supported type and turns its bytes into plain paragraphs.
 * knowledgeMimeType matches the sender's type, or else the file extension, against kKnownTypes.
 * extractText sends PDFs to a pdftotext process, HTML to textOfHtml and other text to tidy, so all
 * text that comes back has been tidied. Failures carry a reason a user can read, but kNotExtracted
 * carries none.
 */
#include "knowledge/text_extraction.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "core/child_process.hpp"
#include "shared/uploaded_file.hpp"

namespace palvinor::sandbox {
namespace {

struct KnownType {
  std::string_view extension;
  std::string_view mimeType;
  bool extractable;
};

// docx is a recognized type but not extractable, so extractText returns kNotExtracted for it.
constexpr std::array<KnownType, 8> kKnownTypes{{
    {"txt", "text/plain", true},
    {"md", "text/markdown", true},
    {"markdown", "text/markdown", true},
    {"csv", "text/csv", true},
    {"html", "text/html", true},
    {"htm", "text/html", true},
    {"pdf", "application/pdf", true},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", false},
}};

std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

const KnownType* byMimeType(std::string_view mimeType) {
  for (const auto& known : kKnownTypes) {
    if (known.mimeType == mimeType) return &known;
  }
  return nullptr;
}

std::string extensionOf(const std::string& fileName) {
  const auto dot = fileName.find_last_of('.');
  // "Report.TAR.GZ" gives "gz". A name without a dot gives "", which matches no entry.
  return dot == std::string::npos ? "" : lower(fileName.substr(dot + 1));
}

// Removes everything from each `<tag` to its closing `</tag>`.
std::string withoutElement(std::string html, std::string_view tag) {
  // The lower-cased copy has the same length, so positions found in it cut the original. An
  // element that is never closed removes everything to the end.
  const auto lowered = lower(html);
  std::string out;
  std::size_t at = 0;
  const std::string open = "<" + std::string(tag);
  const std::string close = "</" + std::string(tag) + ">";
  while (true) {
    const auto start = lowered.find(open, at);
    if (start == std::string::npos) break;
    out += html.substr(at, start - at);
    const auto end = lowered.find(close, start);
    at = end == std::string::npos ? html.size() : end + close.size();
  }
  out += html.substr(std::min(at, html.size()));
  return out;
}

bool isBlockTag(std::string_view name) {
  static constexpr std::array<std::string_view, 14> blocks{"p",  "div",     "br",      "li",   "tr",
                                                           "h1", "h2",      "h3",      "h4",   "h5",
                                                           "h6", "section", "article", "table"};
  return std::ranges::find(blocks, name) != blocks.end();
}

std::string decodeEntities(const std::string& text) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> entities{{
      {"&amp;", "&"},
      {"&lt;", "<"},
      {"&gt;", ">"},
      {"&quot;", "\""},
      {"&#39;", "'"},
      {"&apos;", "'"},
      {"&nbsp;", " "},
  }};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      // Only these seven entities are decoded. Output is not rescanned, so "&amp;lt;" becomes
      // "&lt;", not "<".
      for (const auto& [entity, character] : entities) {
        if (std::string_view(text).substr(i, entity.size()) == entity) {
          out += character;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// Lines trimmed, runs of spaces folded, at most one blank line between paragraphs.
std::string tidy(const std::string& text) {
  std::string out;
  std::string line;
  int blankLines = 0;
  auto flush = [&] {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
      ++blankLines;
    } else {
      // A line is written only when it has text, so blank lines at the edges vanish and a run
      // between text lines becomes one: "a\n\n\n b  c" -> "a\n\nb c".
      if (!out.empty()) out += blankLines > 0 ? "\n\n" : "\n";
      out += line.substr(first, line.find_last_not_of(' ') - first + 1);
      blankLines = 0;
    }
    line.clear();
  };
  for (const char ch : text) {
    if (ch == '\n') {
      flush();
    } else if (ch == ' ' || ch == '\t' || ch == '\r') {
      // Tabs and carriage returns count as spaces. A run of them adds one space, and none at the
      // start of a line.
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += ch;
    }
  }
  flush();
  return out;
}

// Poppler's pdftotext in a process of its own: a malformed or hostile PDF can at worst make
// it fail, hang until the deadline or flood until the cap, never take the sandbox with it.
Extraction extractPdf(const std::string& bytes) {
  if (!bytes.starts_with("%PDF-")) {
    return {ExtractionOutcome::kUnreadable, "", "Could not read the file: it is not a PDF."};
  }
  const auto run =
      runProgram({"pdftotext", "-q", "-enc", "UTF-8", "-eol", "unix", "-", "-"}, bytes);
  // When the program could not start, the result is kNotExtracted with no message, unlike the
  // failures below.
  if (!run.started) return {ExtractionOutcome::kNotExtracted, "", ""};
  if (run.timedOut || run.outputCut) {
    return {ExtractionOutcome::kUnreadable, "",
            "Could not read the file: it is too large to read."};
  }
  if (run.exitCode != 0) {
    return {ExtractionOutcome::kUnreadable, "",
            "Could not read the file: it is damaged or password-protected."};
  }
  auto pages = run.output;
  // pdftotext separates pages with form feeds. Turning them into newlines makes tidy treat page
  // breaks like line breaks.
  std::ranges::replace(pages, '\f', '\n');
  auto text = tidy(pages);
  if (text.empty()) {
    return {ExtractionOutcome::kUnreadable, "",
            "Could not read the file: it holds no text (a scanned PDF needs text recognition "
            "first)."};
  }
  return {ExtractionOutcome::kText, std::move(text), ""};
}

}  // namespace

std::optional<std::string> knowledgeMimeType(const std::string& sentType,
                                             const std::string& fileName) {
  // Parameters after ';' are dropped: "Text/Plain; charset=utf-8" -> "text/plain".
  const auto type = lower(sentType.substr(0, sentType.find(';')));
  if (const auto* known = byMimeType(type)) return std::string(known->mimeType);
  // Any other declared type rejects the file. The extension counts only when the type is empty or
  // application/octet-stream.
  if (!type.empty() && type != "application/octet-stream") return std::nullopt;
  const auto extension = extensionOf(fileName);
  for (const auto& known : kKnownTypes) {
    if (known.extension == extension) return std::string(known.mimeType);
  }
  return std::nullopt;
}

Extraction extractText(const std::string& mimeType, const std::string& bytes) {
  const auto* known = byMimeType(mimeType);
  if (known == nullptr || !known->extractable) return {ExtractionOutcome::kNotExtracted, "", ""};
  if (mimeType == "application/pdf") return extractPdf(bytes);
  if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
    return {ExtractionOutcome::kUnreadable, "", "Could not read the file: it is empty."};
  }
  if (!isReadableText(bytes)) {
    return {ExtractionOutcome::kUnreadable, "", "Could not read the file: it is not text."};
  }
  auto text = mimeType == "text/html" ? textOfHtml(bytes) : tidy(bytes);
  if (text.empty()) {
    return {ExtractionOutcome::kUnreadable, "", "Could not read the file: it holds no text."};
  }
  return {ExtractionOutcome::kText, std::move(text), ""};
}

std::string textOfHtml(const std::string& html) {
  // script, style and head are cut first, so their code and title text never reach the output.
  auto source = withoutElement(withoutElement(withoutElement(html, "script"), "style"), "head");
  std::string text;
  for (std::size_t i = 0; i < source.size();) {
    if (source[i] != '<') {
      // Source newlines become spaces; only block tags make line breaks.
      text += source[i++] == '\n' ? ' ' : source[i - 1];
      continue;
    }
    const auto end = source.find('>', i);
    if (end == std::string::npos) break;
    auto name = lower(source.substr(i + 1, end - i - 1));
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    // The name stops at whitespace or '/', so "<br/>" and "</p>" give "br" and "p".
    name = name.substr(0, name.find_first_of(" \t\r\n/"));
    // A block tag becomes a blank line, which tidy keeps as a paragraph break. Other tags become a
    // space so neighbouring words stay apart.
    text += isBlockTag(name) ? "\n\n" : " ";
    i = end + 1;
  }
  return tidy(decodeEntities(text));
}

}  // namespace palvinor::sandbox
