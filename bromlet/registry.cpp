/*
 * Joins a root key and up to two subkey names into one path, then reads a text value or opens a
 * key there. An opened key carries its full path, so it can be the root of later calls.
 */
#include "bromlet/registry.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace bromlet {
namespace {

RegKey localMachine{qel::platform::RegistryRoot::LocalMachine, ""};
RegKey currentUser{qel::platform::RegistryRoot::CurrentUser, ""};

bool isRootKey(HKEY key) { return key == &localMachine || key == &currentUser; }

// Null or empty parts add no separator: "A", null, "C" gives "A\C". The root must not be null.
std::string keyPath(HKEY root, const char* key, const char* subKey) {
  std::string path = root->path;
  auto append = [&path](const char* part) {
    if (!part || !*part) return;
    if (!path.empty()) path += "\\";
    path += part;
  };
  append(key);
  append(subKey);
  return path;
}

}  // namespace

RegKey* const HKEY_LOCAL_MACHINE = &localMachine;
RegKey* const HKEY_CURRENT_USER = &currentUser;

int GetRegValue(HKEY root, const char* key, const char* subKey, const char* valueName, char* buffer,
                uint32_t bufferSize, const char* defaultText) {
  if (!buffer || bufferSize == 0) return 0;
  std::optional<std::string> value;
  if (root) value = qel::platform::registryQueryValue(root->root, keyPath(root, key, subKey), valueName ? valueName : "");
  // The strict comparison keeps room for the NUL: 8 characters with bufferSize 8 select the
  // default, itself cut to 7 if longer.
  const std::string text = value && value->size() < bufferSize ? *value : std::string(defaultText ? defaultText : "");
  const size_t n = std::min<size_t>(text.size(), bufferSize - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

HKEY OpenRegKey(HKEY root, const char* key, const char* subKey, uint32_t) {
  if (!root) return nullptr;
  const std::string path = keyPath(root, key, subKey);
  if (!qel::platform::registryKeyExists(root->root, path) && !qel::platform::registryCreateKey(root->root, path))
    return nullptr;
  return new RegKey{root->root, path};
}

void CloseRegKey(HKEY key) {
  // The root keys are static objects, so they must not reach delete; null is harmless there.
  if (!isRootKey(key)) delete key;
}

}  // namespace bromlet
