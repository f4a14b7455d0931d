#pragma once
// A private folder for the temporary files of one run of the program: made
// in the temporary folder under a name nobody can guess or take first, with
// mode 0700, so that no other user can read, replace or plant anything the
// program keeps there. It goes, with everything in it, when the run ends.
//
// A run killed before it could remove its folder leaves it behind; the
// next run removes it. Each run holds an flock on a file in its folder for
// as long as it lives, so only folders nobody holds are taken.
#include <string>

namespace qel::platform {

class RunFolder {
 public:
  // Makes the folder in parent, after removing the folders of this user's
  // earlier runs that nobody holds. On failure path() is empty and error()
  // holds the system's reason (errno).
  explicit RunFolder(const std::string& parent);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // The folder, ending with '/'; empty when it could not be made.
  const std::string& path() const { return path_; }
  int error() const { return error_; }

 private:
  std::string path_;
  int lockFd_ = -1;
  int error_ = 0;
};

// The names of run folders begin with this.
inline constexpr char kRunFolderPrefix[] = "qelmp-";

// Removes the run folders in parent that belong to this user and that no
// run holds (see above); their number.
int removeAbandonedRunFolders(const std::string& parent);

}  // namespace qel::platform
