#pragma once
// One call at start-up: registers the skinned controls with the form component's skin walk and
// answers the form's seams with the real controls.

void InstallSkinControls();
