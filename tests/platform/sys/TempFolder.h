#pragma once
// Kept for the test folders that include the helpers under this name; new code includes
// tests/support/TempFolder.h.
#include "tests/support/TempFolder.h"
