#pragma once

#include <optional>
#include <string>

namespace palvinor::sandbox {

enum class ExtractionOutcome {
  kText,          // readable text, to be trained on
  kNotExtracted,  // a format the sandbox has no extractor for (Office): trained empty
  kUnreadable,    // claims to be text but is not: training fails
};

struct Extraction {
  ExtractionOutcome outcome = ExtractionOutcome::kText;
  std::string text;
  std::string errorMessage;  // for kUnreadable
};

// The knowledge base's file types, by what an upload says it is, or by its extension
// when it says nothing useful; nothing for a type the knowledge base does not take.
std::optional<std::string> knowledgeMimeType(const std::string& sentType,
                                             const std::string& fileName);

// The text of an upload of one of those types.
Extraction extractText(const std::string& mimeType, const std::string& bytes);

// The readable text of an HTML page: scripts and styles dropped, block elements kept
// apart as paragraphs, tags stripped and common entities decoded.
std::string textOfHtml(const std::string& html);

}  // namespace palvinor::sandbox
