#pragma once
// The skinned page and tab controls as the rest of the program knows them.

#include "skin/extra/SkinPageControl.h"
#include "skin/extra/SkinTabControl.h"

// Registers the page and tab controls with the skin walk's class registry and lets the parent-image
// capture paint a tab control's background.
void InstallSkinTabs();
