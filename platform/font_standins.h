#pragma once
// The Windows font faces the programs name, and the families of the Debian
// font packages the set-up installs that stand in for them with the same
// metrics.
#include <span>
#include <string_view>

namespace qel::platform {

// The stand-in families for a face name (any case), most alike first; empty
// for a face without stand-ins.
std::span<const std::string_view> fontStandIns(std::string_view face);

}  // namespace qel::platform
