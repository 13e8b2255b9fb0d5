// The public root certificates the update client trusts: Debian's
// ca-certificates bundle as it was when the program was built, so the
// user's own certificate store is never consulted.
#pragma once

#include <string_view>

namespace papyra::update {

// PEM text of every certificate of the bundle.
std::string_view ca_bundle_pem();

}  // namespace papyra::update
