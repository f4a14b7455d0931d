/*
 * Copies what follows the first "=" and drops one trailing line break; memmove is needed because
 * out may overlap line.
 */
#include "bromlet/keyvalue.h"

#include <cstring>

namespace bromlet {

char* ExtractRHS(char* out, const char* line) {
  const char* eq = std::strchr(line, '=');
  if (eq == nullptr) {
    out[0] = '\0';
    return out;
  }
  size_t len = std::strlen(eq + 1);
  // The value starts at eq + 1, so eq[len] is its last character.
  if (len > 0 && eq[len] == '\n') --len;
  if (len > 0 && eq[len] == '\r') --len;
  std::memmove(out, eq + 1, len);
  out[len] = '\0';
  return out;
}

}  // namespace bromlet
