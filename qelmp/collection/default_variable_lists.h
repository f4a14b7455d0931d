#pragma once
// The default variable lists of new collections. Each fills records 1..n of
// a collection's variable array (record 0 first) with labels and print
// formats, derives the names and sets *count to n.
#include "qelmp/collection/variable_def.h"

namespace qel {

void setHydrographicVariables(VariableDef* vars, int* count);   // 7
void setWodDefaultVariables(VariableDef* vars, int* count);     // 15
void setWhpBottleVariables(VariableDef* vars, int* count);      // 39
void setAdcpVariables(VariableDef* vars, int* count);           // 3
void setCurrentMeterVariables(VariableDef* vars, int* count);   // 8
void setSeaLevelVariables(VariableDef* vars, int* count);       // 2
void setDrifterVariables(VariableDef* vars, int* count);        // 9

}  // namespace qel
