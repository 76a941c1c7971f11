#pragma once
// The colour pickers of the boxes (the colour combo and list boxes) ask for a custom colour through
// the skinned colour dialog, which lives above them: this puts the dialog behind their hook.

void InstallSkinColorPickers();
