#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "base/result.hpp"

namespace palvinor {

using Json = nlohmann::json;
using CommandResult = Result<Json>;
using CommandHandler = std::function<CommandResult(const Json& args)>;
using CommandReply = std::function<void(const CommandResult&)>;
struct CommandExecutor;
// Starts on the main thread and answers later through `reply`, on the main
// thread, exactly once: for commands that wait on the user (a dialog) and must
// not hold a worker meanwhile.
using DeferredHandler =
    std::function<void(const Json& args, const CommandExecutor& executor, CommandReply reply)>;

// Where command work runs: synchronous commands on the main thread (the
// caller's), asynchronous ones on the worker pool with the reply posted back
// to the main thread.
struct CommandExecutor {
  std::function<void(std::function<void()>)> runOnWorker;
  std::function<void(std::function<void()>)> runOnMain;
};

// The native commands the UI may call, by name. A name that is not in the
// table is refused before any native code runs.
class CommandTable {
 public:
  enum class Mode { Sync, Async, Deferred };

  void addSync(std::string name, CommandHandler handler);
  void addAsync(std::string name, CommandHandler handler);
  void addDeferred(std::string name, DeferredHandler handler);
  bool contains(const std::string& name) const;

  // Must be called on the main thread; `reply` is always called there too,
  // exactly once.
  void invoke(const std::string& name, const Json& args, const CommandExecutor& executor,
              CommandReply reply) const;

  static std::string unknownCommandError(const std::string& name);

 private:
  struct Entry {
    Mode mode;
    CommandHandler handler;
    DeferredHandler deferred;
  };
  void add(std::string name, Entry entry);
  std::map<std::string, Entry, std::less<>> commands_;
};

}  // namespace palvinor
