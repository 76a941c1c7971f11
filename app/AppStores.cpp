#include "app/AppStores.h"

#include "app/EnvLoader.h"
#include "app/Multilang.h"
#include "app/VantlorSettings.h"

AppStores::AppStores() {
    GetVantlorSettings();
    EnvLoader();
    CreateLangManager();
}

AppStores::~AppStores() {
    // In reverse order of creation. At exit there is nobody left to tell that the settings file
    // could not be written: each store still gets its turn.
    try {
        FreeLangManager();
    } catch (...) {
    }
    try {
        FreeVantlorSettings();
    } catch (...) {
    }
}
