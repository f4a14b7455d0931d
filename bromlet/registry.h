#pragma once
// Registry access with defaults, over the platform's key-file registry.
#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace bromlet {

// A root key or a key opened by OpenRegKey.
struct RegKey {
  qel::platform::RegistryRoot root;
  std::string path;  // below the root; empty for a root key itself
};
using HKEY = RegKey*;

extern RegKey* const HKEY_LOCAL_MACHINE;
extern RegKey* const HKEY_CURRENT_USER;

// Access rights of OpenRegKey (kept for the callers' sake; the key file has no rights).
inline constexpr uint32_t KEY_READ = 0x20019;
inline constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Copies the value's text into buffer, or defaultText when the key or value
// is missing or does not fit in bufferSize bytes; returns the text's length.
int GetRegValue(HKEY root, const char* key, const char* subKey, const char* valueName, char* buffer,
                uint32_t bufferSize, const char* defaultText);

// Opens the key, creating it and its parents when missing; null on failure.
// Release the result with CloseRegKey.
HKEY OpenRegKey(HKEY root, const char* key, const char* subKey, uint32_t access);
void CloseRegKey(HKEY key);

}  // namespace bromlet
