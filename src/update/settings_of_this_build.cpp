// Compiled into each program separately (not into the shared host library),
// since the shipped program and the test builds differ here: the key comes
// from PAPYRA_PUBLISHER_KEY, and only a build with PAPYRA_AUTOMATION reads
// PAPYRA_TEST_UPDATE_MANIFEST_URL.
#include <cstdlib>

#include "update/update_settings.hpp"

namespace papyra::update {

UpdateSettings settings_of_this_build() {
    UpdateSettings settings;
    settings.publisher_key = parse_publisher_key(PAPYRA_PUBLISHER_KEY);
    settings.manifest_url = "http://" PAPYRA_UPDATE_HOST "/papyra.json";
    settings.manifest_fetched_from = settings.manifest_url;
#if PAPYRA_AUTOMATION
    if (const char* address = std::getenv("PAPYRA_TEST_UPDATE_MANIFEST_URL"); address != nullptr && *address != '\0') {
        settings.manifest_fetched_from = address;
    }
#endif
    return settings;
}

}  // namespace papyra::update
