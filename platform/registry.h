#pragma once
// The registry as a key file: "[ROOT\path\of\key]" section lines followed by
// "name=value" lines, kept at $XDG_CONFIG_HOME/quelmar/registry.ini
// (~/.config/quelmar/registry.ini without XDG_CONFIG_HOME). Key and value names
// compare case-insensitively, as the system registry does.
#include <optional>
#include <string>

namespace qel::platform {

enum class RegistryRoot { LocalMachine, CurrentUser, ClassesRoot, Users };

// Text name of a root as it appears in the key file ("HKEY_LOCAL_MACHINE", ...).
const char* registryRootName(RegistryRoot root);

// Path of the key file for the current environment.
std::string registryFilePath();

bool registryKeyExists(RegistryRoot root, const std::string& keyPath);

// Creates the key and every missing parent key; true when the key exists afterwards.
bool registryCreateKey(RegistryRoot root, const std::string& keyPath);

// The stored text of a value, or nothing when the key or the value is missing.
// An empty value name means the key's default value.
std::optional<std::string> registryQueryValue(RegistryRoot root, const std::string& keyPath,
                                              const std::string& valueName);

// Stores a value, creating the key when needed; false when the file cannot be written.
bool registrySetValue(RegistryRoot root, const std::string& keyPath, const std::string& valueName,
                      const std::string& value);

}  // namespace qel::platform
