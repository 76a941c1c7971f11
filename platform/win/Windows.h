// The window system's API, as the system code names it.
#pragma once

#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Mdi.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/Styles.h"
#include "platform/win/System.h"
#include "platform/win/Tray.h"
#include "platform/win/WinTypes.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowSystem.h"
