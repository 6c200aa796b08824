#include "lib/command_table.hpp"

#include <exception>
#include <stdexcept>

namespace palvinor {
namespace {

// A handler must answer with a result or an error string; an escaped exception
// becomes the error string rather than bringing the host down.
CommandResult runGuarded(const CommandHandler& handler, const Json& args) {
  try {
    return handler(args);
  } catch (const std::exception& e) {
    return CommandResult::failure(e.what());
  } catch (...) {
    return CommandResult::failure("unexpected failure");
  }
}

}  // namespace

void CommandTable::add(std::string name, Entry entry) {
  if (commands_.contains(name)) throw std::logic_error("command registered twice: " + name);
  commands_.emplace(std::move(name), std::move(entry));
}

void CommandTable::addSync(std::string name, CommandHandler handler) {
  add(std::move(name), {Mode::Sync, std::move(handler), {}});
}

void CommandTable::addAsync(std::string name, CommandHandler handler) {
  add(std::move(name), {Mode::Async, std::move(handler), {}});
}

void CommandTable::addDeferred(std::string name, DeferredHandler handler) {
  add(std::move(name), {Mode::Deferred, {}, std::move(handler)});
}

bool CommandTable::contains(const std::string& name) const { return commands_.contains(name); }

std::string CommandTable::unknownCommandError(const std::string& name) {
  return "command " + name + " not found";
}

void CommandTable::invoke(const std::string& name, const Json& args,
                          const CommandExecutor& executor, CommandReply reply) const {
  auto found = commands_.find(name);
  if (found == commands_.end()) {
    reply(CommandResult::failure(unknownCommandError(name)));
    return;
  }
  if (!args.is_object()) {
    reply(CommandResult::failure("invalid args for command " + name + ": expected an object"));
    return;
  }
  const Entry& entry = found->second;
  if (entry.mode == Mode::Sync) {
    reply(runGuarded(entry.handler, args));
    return;
  }
  if (entry.mode == Mode::Deferred) {
    // The reply may already have been handed on when a handler throws, so
    // the table cannot answer for it; deferred handlers report their own
    // failures through `reply`.
    entry.deferred(args, executor, std::move(reply));
    return;
  }
  executor.runOnWorker([handler = entry.handler, args, runOnMain = executor.runOnMain,
                        reply = std::move(reply)]() mutable {
    auto result = runGuarded(handler, args);
    runOnMain([reply = std::move(reply), result = std::move(result)] { reply(result); });
  });
}

}  // namespace palvinor
