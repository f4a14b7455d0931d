/*
 * Gathers the distinct feature types in one walk over the gazetteer, testing each name against
 * those already listed, then sorts them and puts "<any>" in front.
 */
#include "qelmp/views/map/gazetteer_types.h"

#include <algorithm>

namespace qel {

std::vector<std::string> gazetteerTypeList(const bromlet::Gazetteer& gazetteer) {
  std::vector<std::string> types;
  // The 1 is the place of "<any>", so at most 499 types are gathered.
  for (int f = 0; f < gazetteer.featureCount && static_cast<int>(types.size()) + 1 < kMaxGazetteerTypes; ++f) {
    const std::string type = std::string(bromlet::gazetteerType(gazetteer, f)).substr(0, kGazetteerTypeLength);
    if (type.empty()) continue;
    const bool listed = std::any_of(types.begin(), types.end(),
                                    [&](const std::string& known) { return known.find(type) != std::string::npos; });
    if (!listed) types.push_back(type);
  }
  std::sort(types.begin(), types.end());
  types.insert(types.begin(), kAnyGazetteerType);
  return types;
}

}  // namespace qel
