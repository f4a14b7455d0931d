/*
 * Keeps the registry in one text file and holds nothing in memory between calls: a lookup parses
 * the whole file into a vector of keys, and a change edits that vector and writes all of it back.
 * Root and key path are first joined into one normalised path, the form in which keys are searched
 * for and added.
 */
#include "platform/registry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/output_file.h"
#include "platform/textfile.h"

namespace qel::platform {
namespace {

struct Value {
  std::string name;
  std::string data;
};

struct Key {
  std::string path;  // "ROOT\sub\key", as first written
  std::vector<Value> values;
};

// Names compare case-insensitively; compared in place, as every lookup
// compares the wanted name with each key or value of the file.
bool sameName(const std::string& a, const std::string& b) {
  // Given both ends, equal is false for names of different length. The unsigned char parameters
  // matter: tolower is undefined for negative values other than EOF.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// "ROOT\a\b" with separators normalised to single backslashes and no trailing one.
std::string fullKeyPath(RegistryRoot root, const std::string& keyPath) {
  std::string path = registryRootName(root);
  std::string part;
  // An empty part adds nothing, which drops leading, doubled and trailing separators: CurrentUser
  // with "/Software//App/" gives HKEY_CURRENT_USER\Software\App.
  auto flush = [&] {
    if (!part.empty()) path += "\\" + part;
    part.clear();
  };
  for (char c : keyPath) {
    if (c == '\\' || c == '/')
      flush();
    else
      part += c;
  }
  flush();
  return path;
}

// Lines before the first section, and lines in a section without '=', are left out of the result.
std::vector<Key> readKeys(const std::string& file) {
  std::vector<Key> keys;
  LineReader reader(file);
  std::string line;
  while (reader.next(line)) {
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      keys.push_back({line.substr(1, line.size() - 2), {}});
    } else if (!keys.empty()) {
      // Only the first '=' splits, so a=b=c is the value a with the data b=c.
      auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string name = line.substr(0, eq);
      // The default value is "@" in the file and an empty name in memory; writeKeys turns it back.
      keys.back().values.push_back({name == "@" ? std::string() : name, line.substr(eq + 1)});
    }
  }
  return keys;
}

bool writeKeys(const std::string& file, const std::vector<Key>& keys) {
  std::error_code ec;
  // ec is not looked at: success is told by writeOutputFile alone.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  std::string text;
  for (const Key& key : keys) {
    text += "[" + key.path + "]\n";
    for (const Value& v : key.values) text += (v.name.empty() ? "@" : v.name) + "=" + v.data + "\n";
    text += "\n";
  }
  // Replaced whole, so that a reader never sees half a file.
  return writeOutputFile(file, text);
}

// The pointer leads into keys and holds only until a key is added; null when no path matches.
Key* findKey(std::vector<Key>& keys, const std::string& path) {
  for (Key& k : keys)
    if (sameName(k.path, path)) return &k;
  return nullptr;
}

// Adds the key and its missing parents; true when anything was added.
bool addKeyWithParents(std::vector<Key>& keys, const std::string& path) {
  bool added = false;
  // Each backslash ends one prefix, and the last pass takes the whole path: HKEY_USERS\a\b adds
  // HKEY_USERS\a, then HKEY_USERS\a\b. The root alone has no backslash and is passed over.
  for (size_t pos = path.find('\\'); ; pos = path.find('\\', pos + 1)) {
    const std::string prefix = pos == std::string::npos ? path : path.substr(0, pos);
    if (prefix.find('\\') != std::string::npos && !findKey(keys, prefix)) {
      keys.push_back({prefix, {}});
      added = true;
    }
    // Must leave before the loop's step, as npos + 1 wraps to 0 and the search would start again.
    if (pos == std::string::npos) break;
  }
  return added;
}

}  // namespace

const char* registryRootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::Users: return "HKEY_USERS";
  }
  return "HKEY_LOCAL_MACHINE";
}

std::string registryFilePath() {
  std::string base;
  // A variable set to an empty string counts as unset; with neither set, the path is relative to
  // the current folder.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.config";
  else
    base = ".config";
  return base + "/quelmar/registry.ini";
}

bool registryKeyExists(RegistryRoot root, const std::string& keyPath) {
  auto keys = readKeys(registryFilePath());
  return findKey(keys, fullKeyPath(root, keyPath)) != nullptr;
}

bool registryCreateKey(RegistryRoot root, const std::string& keyPath) {
  const std::string file = registryFilePath();
  auto keys = readKeys(file);
  // Nothing added means the key was there already, and the file is not rewritten.
  if (!addKeyWithParents(keys, fullKeyPath(root, keyPath))) return true;
  return writeKeys(file, keys);
}

// A value stored as "name=" gives an empty string, which is not the same as nothing.
std::optional<std::string> registryQueryValue(RegistryRoot root, const std::string& keyPath,
                                              const std::string& valueName) {
  auto keys = readKeys(registryFilePath());
  const Key* key = findKey(keys, fullKeyPath(root, keyPath));
  if (!key) return std::nullopt;
  for (const Value& v : key->values)
    if (sameName(v.name, valueName)) return v.data;
  return std::nullopt;
}

bool registrySetValue(RegistryRoot root, const std::string& keyPath, const std::string& valueName,
                      const std::string& value) {
  const std::string file = registryFilePath();
  auto keys = readKeys(file);
  const std::string path = fullKeyPath(root, keyPath);
  addKeyWithParents(keys, path);
  // Searched for after the adding, which may move the keys in memory.
  Key* key = findKey(keys, path);
  // A value already there keeps its place and the spelling of its name; only the data changes.
  auto it = std::find_if(key->values.begin(), key->values.end(),
                         [&](const Value& v) { return sameName(v.name, valueName); });
  if (it != key->values.end())
    it->data = value;
  else
    key->values.push_back({valueName, value});
  return writeKeys(file, keys);
}

}  // namespace qel::platform
