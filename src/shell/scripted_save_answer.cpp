/*
 * Maps the headless save-dialog script to an answer. "cancel" is tested first, then any "://",
 * then an existing folder; anything else counts as a chosen file path.
 */
#include "shell/scripted_save_answer.hpp"

#include <filesystem>
#include <system_error>

namespace palvinor {

SaveDialogAnswer scriptedSaveAnswer(const std::string& script, const std::string& proposedName) {
  using Outcome = SaveDialogAnswer::Outcome;
  if (script == "cancel") return {Outcome::Cancelled, {}};
  if (script.find("://") != std::string::npos) {
    return {Outcome::NotAPath, "not a local file: " + script};
  }
  std::error_code error;
  // The error_code overload does not throw: a missing path is not a directory and falls through to
  // Chosen.
  if (std::filesystem::is_directory(script, error)) {
    return {Outcome::Chosen, (std::filesystem::path(script) / proposedName).string()};
  }
  return {Outcome::Chosen, script};
}

}  // namespace palvinor
