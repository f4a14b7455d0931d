#pragma once
// A reference field read from a gridding set exported earlier (layout, grid
// and points files of one base name).
#include <memory>
#include <string>

#include "qelmp/collection/reference_field.h"

namespace qel {

// The set at `base` (without extension) ready for estimation; null when a
// file fails or holds no point.
std::unique_ptr<ReferenceField> loadReferenceField(const std::string& base);

struct VariableDef;
struct VariableSet;

// The first reference slot that no Difference from Reference variable of
// `variables` other than `except` holds; -1 when all are in use.
int firstFreeReferenceSlot(const VariableSet& variables, const VariableDef* except);

}  // namespace qel
