#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "lib/app.hpp"
#include "shell/headless/line_writer.hpp"
#include "shell/shell.hpp"

namespace palvinor {

// The harness's line protocol over the app's bridge and gates:
//   {"id":N,"cmd":"name","args":{...}}  ->  {"id":N,"ok":RESULT} | {"id":N,"err":"TEXT"}
//   {"id":N,"shell":"op","args":{...}}  ->  a shell service ("updater.check"…), answered alike
//   {"deeplink":[URL,...]}              ->  hands the list to the deep-link handler
//   {"navigate":URL}                    ->  {"navigate":URL,"allowed":BOOL}
// Lines are handled on the main thread. Input ending lets the process exit once
// every invocation has answered.
class HarnessProtocol {
 public:
  HarnessProtocol(App& app, Shell& shell, LineWriter& writer);

  void handleLine(const std::string& line);
  void inputClosed();

 private:
  void exitWhenIdle();

  App& app_;
  Shell& shell_;
  LineWriter& writer_;
  int pending_ = 0;
  bool inputClosed_ = false;
};

}  // namespace palvinor
