#pragma once
// Registers the skinned page and tab controls with the form's class registry and connects their
// seams, as InstallSkinControls does for the controls below them. Called once at start-up, beside
// InstallSkinControls; calling it again does nothing more.
void InstallSkinExtras();
