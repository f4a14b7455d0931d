#include "fuzz/support/fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/prompter.h"

namespace qel::fuzz {

namespace fs = std::filesystem;

std::vector<std::string> splitFiles(const uint8_t* data, size_t size, size_t parts) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> files;
  size_t start = 0;
  while (files.size() + 1 < parts) {
    const size_t at = all.find(kFileSeparator, start);
    if (at == std::string_view::npos) break;
    files.emplace_back(all.substr(start, at - start));
    start = at + kFileSeparator.size();
  }
  files.emplace_back(all.substr(start));
  files.resize(parts);
  return files;
}

std::string joinFiles(const std::vector<std::string>& files) {
  std::string out;
  for (size_t i = 0; i < files.size(); ++i) {
    if (i > 0) out += kFileSeparator;
    out += files[i];
  }
  return out;
}

namespace {

// In memory where the system offers a memory file system: every input
// writes, renames and removes several files, which on a disk file system
// wait for the disk.
std::string scratchRoot() {
  if (::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

std::string makeScratchDir() {
  std::string pattern = scratchRoot() + "/qelfuzz.XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("qel fuzz: no scratch directory");
    std::abort();
  }
  return pattern + "/";
}

struct Scratch {
  std::string path = makeScratchDir();
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

// Answers as a user who closes every box: the escape button, or the default
// one where Escape cannot close the box; no file is chosen, no dialog accepted.
class SilentPrompter : public platform::Prompter {
 public:
  int ask(platform::MessageIcon, const std::string&, const std::string&, const std::vector<std::string>&,
          int defaultButton, int escapeButton) override {
    return escapeButton >= 0 ? escapeButton : defaultButton;
  }
  platform::FileDialogResult chooseFile(const platform::FileDialogRequest&) override { return {}; }
  int runDialog(QDialog&) override { return 0; }
};

SilentPrompter& silentPrompter() {
  static SilentPrompter silent;
  return silent;
}

// The prompter of PressedButtons; the buttons are string literals of the
// targets, kept without a heap block.
class ButtonPrompter : public SilentPrompter {
 public:
  int ask(platform::MessageIcon icon, const std::string& caption, const std::string& text,
          const std::vector<std::string>& buttons, int defaultButton, int escapeButton) override {
    for (size_t p = 0; p < count; ++p)
      for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == pressed[p]) return static_cast<int>(i);
    return SilentPrompter::ask(icon, caption, text, buttons, defaultButton, escapeButton);
  }
  std::array<std::string_view, 4> pressed{};
  size_t count = 0;
};

}  // namespace

PressedButtons::PressedButtons(std::initializer_list<std::string_view> buttons) {
  static ButtonPrompter prompter;
  prompter.count = std::min(buttons.size(), prompter.pressed.size());
  std::copy_n(buttons.begin(), prompter.count, prompter.pressed.begin());
  platform::setPrompter(&prompter);
}

PressedButtons::~PressedButtons() { platform::setPrompter(&silentPrompter()); }

const std::string& scratchDir() { return scratch().path; }

namespace {

// Removes everything but the entry named keep in the open folder dirFd
// (which it closes).
void emptyFolder(int dirFd, std::string_view keep = {}) {
  platform::forEachFolderEntry(dirFd, [&](const struct dirent64& entry) {
    const char* name = entry.d_name;
    if (name == keep) return;
    // A file goes with one call; only what unlink refuses is a folder.
    if (::unlinkat(dirFd, name, 0) == 0) return;
    const int sub = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) return;
    emptyFolder(sub);
    ::unlinkat(dirFd, name, AT_REMOVEDIR);
  });
  ::close(dirFd);
}

}  // namespace

void startCase(std::string_view keep) { emptyScratchFolder("", keep); }

void emptyScratchFolder(const std::string& name, std::string_view keep) {
  const int dir = ::open((scratchDir() + name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) emptyFolder(dir, keep);
}

std::string writeScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = scratchDir() + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::abort();
  }
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      std::perror(path.c_str());
      std::abort();
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return path;
}

namespace {
// Installed before any target runs; only PressedButtons stands in for the
// silent prompter for a while. Files written while
// fuzzing are thrown away at once: nothing needs to reach the disk.
const bool silentInstalled = [] {
  platform::setPrompter(&silentPrompter());
  platform::setSyncToDisk(false);
  platform::capFileBuffers(size_t{1} << 16);
  return true;
}();
}  // namespace

uint8_t InputCursor::u8() { return at_ < size_ ? data_[at_++] : 0; }

uint32_t InputCursor::u32() {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{u8()} << (8 * i);
  return v;
}

float InputCursor::f32() {
  const uint32_t bits = u32();
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string_view InputCursor::rest() const {
  return at_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_) + at_, size_ - at_) : std::string_view();
}

}  // namespace qel::fuzz
