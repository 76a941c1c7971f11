#pragma once
// Every header of the platform core.

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/core/Handle.h"
#include "platform/core/IniFiles.h"
#include "platform/core/List.h"
#include "platform/core/Math.h"
#include "platform/core/Module.h"
#include "platform/core/Mutex.h"
#include "platform/core/Object.h"
#include "platform/core/Set.h"
#include "platform/core/Stream.h"
#include "platform/core/Strings.h"
#include "platform/core/Text.h"
#include "platform/core/VarRec.h"
