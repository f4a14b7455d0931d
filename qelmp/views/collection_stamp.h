#pragma once
// The texts of the collection stamp for the open collection now.
#include <string>

#include "qelmp/draw/stamps.h"

namespace qel {

class RCollection;
struct UtilityServices;

CollectionStamp collectionStampFor(const RCollection& c, const UtilityServices& services, int viewMode);
CollectionStamp collectionStampFor(const RCollection& c, const std::string& userName, const std::string& versionText,
                                   int viewMode);

}  // namespace qel
