// The text shown when the game cannot start: the configuration asset or the saved game could
// not be read. Both scenes show it in place of their waiting caption, so the player learns why
// the game does not go on instead of waiting forever; nothing on disk is touched.
#pragma once

#include <exception>
#include <string>

#include "runtime/task.h"

namespace ZeltViewGraphics {

// The reason of a failure (a failed start, a failed review flow): the message of the exception (its type name when it has none).
std::string StartErrorReason(const std::exception_ptr& error);

// The translation of "start_error" with "{0}" replaced by `reason`; the English text when the
// table has no such key (the tables themselves may be what could not be read).
ZeltUtility::Task<std::string> StartErrorText(std::string reason);

}  // namespace ZeltViewGraphics
