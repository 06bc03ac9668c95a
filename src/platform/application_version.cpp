/*
 * Returns the build's version literal as a view, valid for the whole run.
 */
#include "platform/application_version.h"

#ifndef KELO_APPLICATION_VERSION
#error "the build defines KELO_APPLICATION_VERSION"
#endif

namespace Kelo::Platform {

std::string_view ApplicationVersion() { return KELO_APPLICATION_VERSION; }

}  // namespace Kelo::Platform
