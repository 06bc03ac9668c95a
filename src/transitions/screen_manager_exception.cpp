/*
 * Passes the message to std::runtime_error, which keeps its own copy for what(); inner_ stays null
 * unless the last constructor receives a non-null pointer.
 */
#include "transitions/screen_manager_exception.h"

#include <utility>

namespace ZeltTransitionEngine {

ScreenManagerException::ScreenManagerException()
    : std::runtime_error("The screen manager was given a bad screen graph.") {}

ScreenManagerException::ScreenManagerException(const std::string& message)
    : std::runtime_error(message) {}

ScreenManagerException::ScreenManagerException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), inner_(std::move(inner)) {}

}  // namespace ZeltTransitionEngine
