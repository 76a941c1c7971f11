#pragma once
// The skin model: one loaded skin (TspSkinData) with every description it holds, compressed skins
// and skin lists, the library's interface texts, and the picture and zlib helpers beneath them.

#include "platform/gdi/Graphics.h"
#include "skin/model/CompressedSkin.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinObjectData.h"
#include "skin/model/SkinPictures.h"
#include "skin/model/SkinScreen.h"
#include "skin/model/SkinTypeWords.h"
#include "skin/model/SkinViewData.h"
#include "skin/model/ZlibCompress.h"
