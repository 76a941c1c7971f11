/*
 * Holds one pointer to the profile manager without owning it; registering again replaces it.
 */
#include "app/base/AppProfiles.h"

namespace {

TProfileManager* GProfileManager = nullptr;

} // namespace

void SetAppProfileManager(TProfileManager* Manager) {
    GProfileManager = Manager;
}

TProfileManager* AppProfileManager() {
    return GProfileManager;
}
