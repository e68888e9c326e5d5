#pragma once

// The board pictures moved to the test support library.
#include "tests/support/BoardPicture.h"
