#pragma once
// Registers the skinned boxes (edits, spin edits, list and combo boxes) with the form's class
// registry and connects their seams, as InstallSkinControls does for the controls below them.
// Called once at start-up, beside InstallSkinControls; calling it again does nothing more.
void InstallSkinBoxes();
