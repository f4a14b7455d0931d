#pragma once
// The feature types a gazetteer database offers for the type filter.
#include <string>
#include <vector>

#include "bromlet/gazetteer.h"

namespace qel {

inline constexpr char kAnyGazetteerType[] = "<any>";
inline constexpr int kMaxGazetteerTypes = 500;    // names listed, "<any>" counted
inline constexpr int kGazetteerTypeLength = 49;   // characters kept of a type name

// "<any>" first, then the types of the features in character-code order.
// Walking the features in file order, a type contained in a type already
// listed is left out (so "sea" is not listed after "sea mount", while
// "sea mount" still is after "sea"); empty types are left out, longer ones
// cut to kGazetteerTypeLength characters.
std::vector<std::string> gazetteerTypeList(const bromlet::Gazetteer& gazetteer);

}  // namespace qel
