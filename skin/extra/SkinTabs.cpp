/*
 * One call makes both skinned tab controls known to the registry under their own class keys.
 */
#include "skin/extra/SkinTabs.h"

#include "skin/form/SkinnedClasses.h"

void InstallSkinTabs() {
    TspSkinnedClasses::Register<TspSkinPageControl>(TspSkinnedClass::PageControl);
    TspSkinnedClasses::Register<TspSkinTabControl>(TspSkinnedClass::TabControl);
    InstallSkinTabControlBackground();
}
