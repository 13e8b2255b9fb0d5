// How a build of the program sets up its update commands: the publisher key
// installers must be signed with, and (test builds only) a manifest address
// taken from the environment in place of the built-in one.
#pragma once

#include <optional>
#include <string>

#include "update/installer_signature.hpp"

namespace papyra::update {

struct UpdateSettings {
    std::optional<PublisherKey> publisher_key;
    // The address the interface asks `fetch_text_url` for, and where that
    // request really goes; the same unless a test build was pointed elsewhere.
    std::string manifest_url;
    std::string manifest_fetched_from;

    const std::string& fetch_address(const std::string& url) const {
        return url == manifest_url ? manifest_fetched_from : url;
    }
};

// This build's settings; each program compiles its own definition.
UpdateSettings settings_of_this_build();

}  // namespace papyra::update
