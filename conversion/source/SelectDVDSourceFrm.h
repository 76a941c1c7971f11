// The DVD source dialog and the VOB scan window.
#pragma once

#include "conversion/source/DVDSourceForm.h"
#include "conversion/source/WaitScanForm.h"
