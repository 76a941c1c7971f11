// The application's two skins: the dialogs' and the main window's. The resource form registers them
// when it is made, before any skinned form; a form built without it (tests, tools) gets none and its
// controls draw their default looks.
#pragma once

#include <span>
#include <string_view>

class TComponent;
class TspSkinData;

void SetAppSkins(TspSkinData* Dialog, TspSkinData* MainWindow);
TspSkinData* DialogSkin();
TspSkinData* MainWindowSkin();

// Hands a skin to every skinned control and form-skinning component that Owner owns: the main
// window's skin to the ones named in MainWindowNames, the dialogs' skin to the rest. Popup menus are
// left alone: they show with the skin of the form that pops them.
void AssignAppSkins(TComponent* Owner, std::span<const std::string_view> MainWindowNames = {});

// The skin a component was given (null when it takes none).
TspSkinData* SkinDataOf(TComponent* Component);
