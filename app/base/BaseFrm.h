// The base form and its drop shadow.
#pragma once

#include "app/base/AppSkins.h"
#include "app/base/BaseForm.h"
#include "app/base/BusyFlag.h"
#include "app/base/LayeredLookup.h"
#include "app/base/WndShadow.h"
