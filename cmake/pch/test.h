// Precompiled for every test executable: the library set and the test framework.
#pragma once

#include "library.h"

#include <gtest/gtest.h>
