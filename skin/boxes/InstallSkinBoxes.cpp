#include "skin/boxes/InstallSkinBoxes.h"

void InstallSkinBoxes() {
    // Each family registers itself here as it lands.
}
