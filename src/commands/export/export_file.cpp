/*
 * Implements the export command. The arguments are checked first, then the save dialog runs, then
 * the file is written on a worker, and the reply is sent on the main thread. writeExportFile
 * retries an interrupted open, keeps writing until every byte is out, and also reports a failure
 * from close. The descriptor holder closes the file on any early return.
 */
#include "commands/export/export_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "commands/export/export_name.hpp"

namespace palvinor {
namespace {

Status writeFailure(int error) {
  return Status::failure("write: " + std::string(std::strerror(error)));
}

// Closes the descriptor on every early return from writeExportFile; -1 means there is nothing to
// close.
struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Fails with a message naming the field when the key is missing or its value is not a string.
Result<std::string> stringArgument(const Json& args, const char* name) {
  auto found = args.find(name);
  if (found == args.end() || !found->is_string()) {
    return Result<std::string>::failure(std::string("invalid args for command export_file: ") +
                                        name + " must be a string");
  }
  return Result<std::string>::success(found->get<std::string>());
}

}  // namespace

Status writeExportFile(const std::string& path, std::string_view contents) {
  FileDescriptor file;
  do {
    // Retried only when a signal interrupted the open; O_TRUNC empties an existing file before any
    // byte is written.
    file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (file.fd < 0 && errno == EINTR);
  if (file.fd < 0) return writeFailure(errno);

  while (!contents.empty()) {
    // write may take fewer bytes than asked, and the loop advances by what was taken: 10 of 16
    // bytes leaves 6 for the next pass.
    ssize_t written = ::write(file.fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return writeFailure(errno);
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  // Some file systems only report a failed write when the file is closed.
  int fd = std::exchange(file.fd, -1);
  // Taken out of the holder first so its destructor does not close the descriptor a second time;
  // EINTR from close counts as success.
  if (::close(fd) != 0 && errno != EINTR) return writeFailure(errno);
  return Status::success();
}

void registerExportCommands(CommandTable& table, Shell& shell) {
  // Deferred: the dialog lives on the main thread and may stay open for long,
  // so no worker waits for it; only the write goes to a worker.
  table.addDeferred("export_file", [&shell](const Json& args, const CommandExecutor& executor,
                                            CommandReply reply) {
    auto suggested = stringArgument(args, "suggestedName");
    if (!suggested.ok()) return reply(CommandResult::failure(suggested.error()));
    auto contents = stringArgument(args, "contents");
    if (!contents.ok()) return reply(CommandResult::failure(contents.error()));

    // The contents move into a shared_ptr, so the dialog and worker callbacks share one string
    // instead of each holding a copy.
    shell.showSaveDialog(cleanExportName(suggested.value()),
                         [executor, reply = std::move(reply),
                          contents = std::make_shared<std::string>(std::move(contents.value()))](
                             const SaveDialogAnswer& answer) mutable {
                           switch (answer.outcome) {
                             case SaveDialogAnswer::Outcome::Cancelled:
                               // A cancelled dialog is a success carrying false, not an error.
                               return reply(CommandResult::success(Json(false)));
                             case SaveDialogAnswer::Outcome::NotAPath:
                               return reply(CommandResult::failure("path: " + answer.text));
                             case SaveDialogAnswer::Outcome::Chosen:
                               break;
                           }
                           executor.runOnWorker([executor, reply = std::move(reply), contents,
                                                 path = answer.text]() mutable {
                             auto written = writeExportFile(path, *contents);
                             CommandResult result = written.ok()
                                                        ? CommandResult::success(Json(true))
                                                        : CommandResult::failure(written.error());
                             // The worker never replies itself; the result goes back to the main
                             // thread.
                             executor.runOnMain([reply = std::move(reply),
                                                 result = std::move(result)] { reply(result); });
                           });
                         });
  });
}

}  // namespace palvinor
