#pragma once
// The texts of the collection stamp for the open collection now.
#include <string>

#include "qelmp/draw/stamps.h"

namespace qel {

struct CollectionPaths;
struct UtilityServices;
struct ViewModel;

CollectionStamp collectionStampFor(const CollectionPaths& paths, const UtilityServices& services, int viewMode);
// The configuration and the section named are those of model.
CollectionStamp collectionStampFor(const CollectionPaths& paths, const ViewModel& model, const std::string& userName,
                                   const std::string& versionText, int viewMode);

}  // namespace qel
