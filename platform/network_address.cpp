/*
 * Searches a lowercased copy of the name for either scheme, wherever it stands.
 */
#include "platform/network_address.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace qel::platform {

bool isNetworkAddress(std::string_view name) {
  std::string lower(name);
  // The unsigned char matters: std::tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("http://") != std::string::npos || lower.find("https://") != std::string::npos;
}

}  // namespace qel::platform
