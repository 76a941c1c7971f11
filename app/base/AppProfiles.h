// The application's profile manager as the dialogs reach it: the resource form makes it at start-up
// and registers it here before any dialog that lists profiles is made.
#pragma once

class TProfileManager;

void SetAppProfileManager(TProfileManager* Manager);
// Null while none is registered (a dialog made by a test without the start-up).
TProfileManager* AppProfileManager();
