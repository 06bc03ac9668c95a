// ScreenManagerException: a bad screen graph — a first screen or an interlude end that is not
// registered, or a change to a screen that is not a next of the active one. The message says
// which; an inner exception, when given, is the failure that led to it.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace ZeltTransitionEngine {

class ScreenManagerException : public std::runtime_error {
 public:
  ScreenManagerException();
  explicit ScreenManagerException(const std::string& message);
  ScreenManagerException(const std::string& message, std::exception_ptr inner);

  // The exception this one wraps; null when none was given.
  const std::exception_ptr& inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

}  // namespace ZeltTransitionEngine
