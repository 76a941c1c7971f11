#include "skin/extra/InstallSkinExtras.h"

void InstallSkinExtras() {
    // Each family registers itself here as it lands.
}
