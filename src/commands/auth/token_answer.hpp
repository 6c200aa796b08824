#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace palvinor {

struct Tokens {
  std::string accessToken;
  std::string refreshToken;
};

// Reads the success body of the token endpoints: {"data":{"tokens":{
// "accessToken": string, "refreshToken": string}}}, every other member
// ignored. The error text never quotes the body, which may hold tokens.
Result<Tokens> parseTokenAnswer(std::string_view body);

}  // namespace palvinor
