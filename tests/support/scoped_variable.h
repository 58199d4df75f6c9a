// An environment variable set or removed for a scope, and put back as it was when the scope ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>


namespace test_support {

class ScopedVariable {
 public:
  // Sets `name` to `value`; a null `value` removes it, as if the program had been started without it.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (before_) ::setenv(name_.c_str(), before_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> before_;
};

}  // namespace test_support
