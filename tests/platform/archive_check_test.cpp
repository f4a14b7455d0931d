// What an archive holds, read before it is unpacked: archives made by the
// system's zip, tar and gzip, some of them edited byte by byte into what
// the tools will not make, and folders as a tool may leave them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/archive_check.h"
#include "platform/process.h"
#include "tests/support/test_paths.h"

using namespace qel::platform;
using qel::test::readFile;
using qel::test::TempDir;
using qel::test::writeFile;
namespace fs = std::filesystem;

namespace {

// Gives each test a small tree of files to pack and the helpers that pack or alter it. Archives
// are written beside the tree, in dir itself, so emptying dir/in does not remove them.
class ArchiveCheckTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Files to pack live in dir/in/casts; the tools run in dir/in/sub, so
  // that "../" names can be given.
  void SetUp() override {
    fs::create_directories(dir.file("in/casts"));
    fs::create_directories(dir.file("in/sub"));
    writeFile(dir.file("in/casts/a.csv"), "CTD,20000101X\n10,5.5\nEND_DATA\n");
    writeFile(dir.file("in/casts/b.csv"), "CTD,20000101X\n20,4.5\nEND_DATA\n");
  }
  // Runs a tool in dir/in (or in); the archive it wrote as dir/name, made anew.
  std::string made(const std::string& name, const std::vector<std::string>& command, const std::string& in = "in") {
    // Several cases use the same archive name, and zip adds to an archive that exists, so members
    // of an earlier case would stay in it.
    fs::remove(dir.file(name));
    const ProcessResult r = runProcess(command, dir.file(in), true);
    EXPECT_TRUE(r.started && r.exitCode == 0) << command[0] << " for " << name;
    // The command names its output itself, relative to the folder it runs in: "../" from dir/in,
    // "../../" from dir/in/sub. Both must lead to dir/name.
    return dir.file(name);
  }
  // The archive with every occurrence of from (a name) replaced by to, of the same length.
  std::string edited(const std::string& archive, const std::string& from, const std::string& to) {
    // A zip holds each name twice, before the member's data and in the directory at its end, so
    // all occurrences are replaced. Equal length keeps the stored lengths and offsets valid.
    std::string bytes = readFile(archive);
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
      bytes.replace(at, from.size(), to);
    const std::string path = archive + ".edited";
    writeFile(path, bytes);
    return path;
  }
};

// One archive and the answer expected for it. The archive is a function, not a path, so that it is
// built only when its turn comes, in a tree just made anew. member is the name the check should
// report, or empty when there is none or it cannot be known beforehand.
struct ArchiveCase {
  const char* what;
  std::function<std::string()> archive;
  ArchiveFormat format;
  ArchiveRefusal refusal;
  std::string member;
};

TEST_F(ArchiveCheckTest, ArchivesAreRefusedByTheirFirstUnsafeMember) {
  // 130 characters, more than the 100 bytes a tar header has for a name, so tar must put the name
  // into a record of its own ahead of the member.
  const std::string longName = "casts/" + std::string(120, 'n') + ".csv";
  const ArchiveCase cases[] = {
      {"a zip of plain files in a folder",
       [this] {
         return made("plain.zip", {"zip", "-q", "-r", "../plain.zip", "casts"});
       },
       ArchiveFormat::Zip, ArchiveRefusal::None, ""},
      {"a zip behind other bytes, as a self-extracting one",
       [this] {
         const std::string zip = made("plain.zip", {"zip", "-q", "-r", "../plain.zip", "casts"});
         // The 17 bytes in front shift the whole zip, so the offsets stored in it are 17 too
         // small. The check has to allow for that and still accept the archive.
         writeFile(zip + ".sfx", "#!/bin/sh\nexit 0\n" + readFile(zip));
         return zip + ".sfx";
       },
       ArchiveFormat::Zip, ArchiveRefusal::None, ""},
      {"a zip64 archive",
       [this] {
         // -fz asks for the zip64 records, which a file this small would not need.
         return made("big.zip", {"zip", "-q", "-fz", "../big.zip", "casts/a.csv"});
       },
       ArchiveFormat::Zip, ArchiveRefusal::None, ""},
      {"a zip holding a symbolic link",
       [this] {
         // -y stores the link as a link; without it zip would pack the file the link points to.
         fs::create_symlink("/etc/hostname", dir.file("in/casts/link.csv"));
         return made("link.zip", {"zip", "-q", "-y", "../link.zip", "casts/a.csv", "casts/link.csv"});
       },
       ArchiveFormat::Zip, ArchiveRefusal::SymbolicLink, "casts/link.csv"},
      {"a zip member named with \"..\"",
       [this] {
         return made("up.zip", {"zip", "-q", "../../up.zip", "../casts/a.csv"}, "in/sub");
       },
       ArchiveFormat::Zip, ArchiveRefusal::OutsideFolder, "../casts/a.csv"},
      {"a zip member with an absolute name",
       [this] {
         // zip drops a leading slash from the names it stores, so the absolute name is patched in
         // afterwards. Both names are 11 characters long.
         return edited(made("abs.zip", {"zip", "-q", "../abs.zip", "casts/a.csv"}), "casts/a.csv", "/tmp/xx.csv");
       },
       ArchiveFormat::Zip, ArchiveRefusal::OutsideFolder, "/tmp/xx.csv"},
      {"an encrypted zip",
       [this] {
         // The password covers the data, not the member's name, so the refusal can still say which
         // member it is.
         return made("enc.zip", {"zip", "-q", "-P", "secret", "../enc.zip", "casts/a.csv"});
       },
       ArchiveFormat::Zip, ArchiveRefusal::Encrypted, "casts/a.csv"},
      {"a zip cut in half",
       [this] {
         const std::string zip = made("plain.zip", {"zip", "-q", "-r", "../plain.zip", "casts"});
         const std::string bytes = readFile(zip);
         // The directory of a zip stands at its end, so the first half has none.
         writeFile(zip + ".cut", bytes.substr(0, bytes.size() / 2));
         return zip + ".cut";
       },
       ArchiveFormat::Zip, ArchiveRefusal::Unreadable, ""},
      {"text taken for a zip",
       [this] {
         writeFile(dir.file("text.zip"), "this is no archive");
         return dir.file("text.zip");
       },
       ArchiveFormat::Zip, ArchiveRefusal::Unreadable, ""},
      {"a tar of plain files",
       [this] {
         return made("plain.tar", {"tar", "-cf", "../plain.tar", "casts"});
       },
       ArchiveFormat::Tar, ArchiveRefusal::None, ""},
      {"GNU long names",
       [this, &longName] {
         // copy_file fails if its target exists, so this relies on the tree being made anew before
         // each case.
         fs::copy_file(dir.file("in/casts/a.csv"), dir.file("in/" + longName));
         return made("gnu.tar", {"tar", "--format=gnu", "-cf", "../gnu.tar", longName});
       },
       ArchiveFormat::Tar, ArchiveRefusal::None, ""},
      {"a long name with \"..\" in a POSIX extended header",
       [this, &longName] {
         fs::copy_file(dir.file("in/casts/a.csv"), dir.file("in/" + longName));
         // -P keeps the leading "../", which tar would otherwise strip from the stored name. The
         // command runs in in/sub, from where "../casts" is the folder with the copy.
         return made("pax.tar", {"tar", "-P", "--format=pax", "-cf", "../../pax.tar", "../" + longName}, "in/sub");
       },
       ArchiveFormat::Tar, ArchiveRefusal::OutsideFolder, "../" + longName},
      {"a pax global header naming \"../..\" for the members after it",
       [this] {
         // With "=" the option goes into a global header, which applies to the members after it.
         // The member's own name is harmless, and the refusal reports the value from the global
         // header instead.
         return made("global.tar", {"tar", "--format=pax", "--pax-option=path=../..", "-cf", "../global.tar",
                                    "casts/a.csv"});
       },
       ArchiveFormat::Tar, ArchiveRefusal::OutsideFolder, "../.."},
      {"a pax global header with a link target outside",
       [this] {
         // The only member is a plain file, so the link target in the global header is enough for
         // the refusal, and it is the target that is reported.
         return made("globallink.tar", {"tar", "--format=pax", "--pax-option=linkpath=../../etc", "-cf",
                                        "../globallink.tar", "casts/a.csv"});
       },
       ArchiveFormat::Tar, ArchiveRefusal::LinkOutsideFolder, "../../etc"},
      {"a pax global header of harmless values",
       [this] {
         // Shows that a global header is not refused for being there: a comment changes neither a
         // name nor a link target.
         return made("comment.tar", {"tar", "--format=pax", "--pax-option=comment=casts", "-cf", "../comment.tar",
                                     "casts/a.csv"});
       },
       ArchiveFormat::Tar, ArchiveRefusal::None, ""},
      {"a pax extended header renaming a short name with \"..\"",
       [this] {
         // With ":=" the record goes into the extended header of the single member, not into a
         // global one. It overrides the short name in the member's own header, so the check must
         // go by the record.
         return made("rename.tar", {"tar", "--format=pax", "--pax-option=path:=../../e.csv", "-cf", "../rename.tar",
                                    "casts/a.csv"});
       },
       ArchiveFormat::Tar, ArchiveRefusal::OutsideFolder, "../../e.csv"},
      {"a GNU long name with \"..\"",
       [this, &longName] {
         fs::copy_file(dir.file("in/casts/a.csv"), dir.file("in/" + longName));
         return made("gnuup.tar", {"tar", "-P", "--format=gnu", "-cf", "../../gnuup.tar", "../" + longName}, "in/sub");
       },
       ArchiveFormat::Tar, ArchiveRefusal::OutsideFolder, "../" + longName},
      {"a GNU long link name leading outside",
       [this, &longName] {
         // The target has 136 characters, again more than the 100 bytes of its header field, so
         // GNU tar writes it as a long link record. The link leads nowhere, which does not matter,
         // as tar stores only its text.
         fs::create_symlink("../../" + longName, dir.file("in/casts/far.csv"));
         return made("gnulink.tar", {"tar", "--format=gnu", "-cf", "../gnulink.tar", "casts/far.csv"});
       },
       ArchiveFormat::Tar, ArchiveRefusal::LinkOutsideFolder, "../../" + longName},
      {"a tar holding a symbolic link",
       [this] {
         // This target is short and stands in the member's own header. The refusal is then for the
         // link itself and reports the member's name, not the target.
         fs::create_symlink("/etc/hostname", dir.file("in/casts/link.csv"));
         return made("link.tar", {"tar", "-cf", "../link.tar", "casts/a.csv", "casts/link.csv"});
       },
       ArchiveFormat::Tar, ArchiveRefusal::SymbolicLink, "casts/link.csv"},
      {"a tar holding a hard link",
       [this] {
         // tar stores the first name of a file with its data and later names as hard links to it.
         // casts/a.csv is packed first, so casts/c.csv is the member refused.
         fs::create_hard_link(dir.file("in/casts/a.csv"), dir.file("in/casts/c.csv"));
         return made("hard.tar", {"tar", "-cf", "../hard.tar", "casts/a.csv", "casts/c.csv"});
       },
       ArchiveFormat::Tar, ArchiveRefusal::HardLink, "casts/c.csv"},
      {"a tar holding a device",
       [this] {
         // The transform gives the device a harmless name inside casts, so that only its type can
         // be the reason for the refusal.
         return made("dev.tar", {"tar", "-P", "--transform", "s,^/dev/null,casts/d.csv,", "-cf", "../dev.tar",
                                 "casts/a.csv", "/dev/null"});
       },
       ArchiveFormat::Tar, ArchiveRefusal::SpecialFile, "casts/d.csv"},
      {"a tar holding a pipe",
       [this] {
         EXPECT_EQ(::mkfifo(dir.file("in/casts/pipe").c_str(), 0644), 0);
         return made("pipe.tar", {"tar", "-cf", "../pipe.tar", "casts/pipe"});
       },
       ArchiveFormat::Tar, ArchiveRefusal::SpecialFile, "casts/pipe"},
      {"a tar member with an absolute name",
       [this] {
         // The stored name starts with the path of the temporary folder, which differs from run to
         // run. The empty member makes the loop compare only its start.
         return made("abs.tar", {"tar", "-P", "-cf", "../abs.tar", dir.file("in/casts/a.csv")});
       },
       ArchiveFormat::Tar, ArchiveRefusal::OutsideFolder, ""},
      {"a tar member named with \"..\"",
       [this] {
         return made("up.tar", {"tar", "-P", "-cf", "../../up.tar", "../casts/a.csv"}, "in/sub");
       },
       ArchiveFormat::Tar, ArchiveRefusal::OutsideFolder, "../casts/a.csv"},
      {"a tar whose header checksum is wrong",
       [this] {
         // The checksum of a tar header covers the name. Turning "a" into "x" raises the sum by 23
         // while the stored figure stays the same.
         return edited(made("plain.tar", {"tar", "-cf", "../plain.tar", "casts/a.csv"}), "casts/a.csv", "casts/x.csv");
       },
       ArchiveFormat::Tar, ArchiveRefusal::Unreadable, ""},
      {"a tar cut inside a member",
       [this] {
         const std::string tar = made("plain.tar", {"tar", "-cf", "../plain.tar", "casts/a.csv"});
         // A header of 512 bytes is followed by 30 bytes of data padded to 512. Cutting at 600
         // leaves the data whole but its block incomplete, and that already counts as unreadable.
         writeFile(tar + ".cut", readFile(tar).substr(0, 600));
         return tar + ".cut";
       },
       ArchiveFormat::Tar, ArchiveRefusal::Unreadable, ""},
      {"a gzip file",
       [this] {
         // gzip writes its output beside the input, not into dir, so the path made returns is not
         // used here. -k keeps the input file.
         made("a.csv.gz", {"gzip", "-k", "casts/a.csv"});
         return dir.file("in/casts/a.csv.gz");
       },
       ArchiveFormat::Gzip, ArchiveRefusal::None, ""},
      {"text taken for a gzip file",
       [this] {
         writeFile(dir.file("text.gz"), "this is no gzip file at all");
         return dir.file("text.gz");
       },
       ArchiveFormat::Gzip, ArchiveRefusal::Unreadable, ""},
      {"a gzip file whose name runs to its end",
       [this] {
         // The explicit length of 10 keeps the zero bytes, at which a string made from the bare
         // literal would end. No zero follows the 40 letters, so the name is never closed.
         writeFile(dir.file("name.gz"), std::string("\x1f\x8b\x08\x08\0\0\0\0\0\x03", 10) + std::string(40, 'n'));
         return dir.file("name.gz");
       },
       ArchiveFormat::Gzip, ArchiveRefusal::Unreadable, ""},
  };
  for (const ArchiveCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.file("in"));
    // SetUp must come before c.archive(), which packs from this tree. Without the fresh tree,
    // links of the same name from earlier cases would make the next create_symlink fail.
    SetUp();
    const std::string archive = c.archive();
    const ArchiveCheck check = checkArchiveFile(archive, c.format);
    EXPECT_EQ(check.refusal, c.refusal);
    // An absolute name is the test folder's own: only its start is known.
    if (c.refusal == ArchiveRefusal::OutsideFolder && c.member.empty()) {
      // rfind with start 0 tries only the beginning, so a result of 0 means that the name starts
      // with the folder's path.
      EXPECT_EQ(check.member.rfind(dir.path(), 0), 0u) << check.member;
    } else {
      EXPECT_EQ(check.member, c.member);
    }
    // The same bytes in memory give the same answer.
    const ArchiveCheck inMemory = checkArchiveBytes(readFile(archive), c.format);
    EXPECT_EQ(inMemory.refusal, check.refusal);
    EXPECT_EQ(inMemory.member, check.member);
  }
}

TEST_F(ArchiveCheckTest, ALinkInPlaceOfTheArchiveIsNotFollowed) {
  const std::string zip = made("plain.zip", {"zip", "-q", "-r", "../plain.zip", "casts"});
  fs::create_symlink(zip, dir.file("link.zip"));
  // The archive is accepted under its own path first, so the refusal below can only come from the
  // link.
  EXPECT_EQ(checkArchiveFile(zip, ArchiveFormat::Zip).refusal, ArchiveRefusal::None);
  EXPECT_EQ(checkArchiveFile(dir.file("link.zip"), ArchiveFormat::Zip).refusal, ArchiveRefusal::Unreadable);
}

TEST_F(ArchiveCheckTest, UnpackedFoldersHoldOnlyPlainFilesAndFolders) {
  const struct {
    const char* what;
    // Adds the one entry under test to an otherwise plain tree. Entries are reported by their path
    // within that folder, without the folder itself. In the hard link case both names belong to
    // the same file, and h.csv at the top is the one expected, not casts/a.csv.
    std::function<void(const std::string& folder)> add;
    ArchiveRefusal refusal;
    std::string entry;
  } cases[] = {
      {"files and folders", [](const std::string&) {}, ArchiveRefusal::None, ""},
      {"a symbolic link", [](const std::string& f) { fs::create_symlink("/etc/hostname", f + "/casts/l.csv"); },
       ArchiveRefusal::SymbolicLink, "casts/l.csv"},
      {"a linked folder", [](const std::string& f) { fs::create_directory_symlink("/etc", f + "/etc"); },
       ArchiveRefusal::SymbolicLink, "etc"},
      {"a hard link", [](const std::string& f) { fs::create_hard_link(f + "/casts/a.csv", f + "/h.csv"); },
       ArchiveRefusal::HardLink, "h.csv"},
      {"a pipe", [](const std::string& f) { ::mkfifo((f + "/casts/p").c_str(), 0644); }, ArchiveRefusal::SpecialFile,
       "casts/p"},
  };
  // The tree is made anew for each case, so that an entry added by one case cannot cause the
  // refusal in the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.file("in"));
    SetUp();
    c.add(dir.file("in"));
    const ArchiveCheck check = checkUnpackedFolder(dir.file("in"));
    EXPECT_EQ(check.refusal, c.refusal);
    EXPECT_EQ(check.member, c.entry);
  }
}

TEST(ArchiveMemberNames, OnlyAbsoluteNamesAndUpwardPartsLeadOutside) {
  // ".." counts only as a whole part between separators, so "a..b" and "..a" stay inside. "a/../b"
  // is refused although it would end up inside again. Backslashes separate parts like slashes, and
  // a drive letter counts as an absolute name.
  const struct {
    const char* name;
    bool outside;
  } cases[] = {{"casts/a.csv", false}, {"a..b/c", false}, {"..a", false},     {"", false},
               {"../a", true},         {"a/../b", true},  {"a/..", true},     {"..", true},
               {"/etc/x", true},       {"\\x", true},     {"a\\..\\b", true}, {"C:x", true}};
  for (const auto& c : cases) EXPECT_EQ(leadsOutside(c.name), c.outside) << c.name;
}

TEST(ArchiveRefusalText, NamesTheArchiveTheMemberAndWhy) {
  // The member's name comes from the archive, so its control byte 1 must appear as the four
  // visible characters \x01 and not reach the message as it is.
  EXPECT_EQ(archiveRefusalText("/data/ctd.zip", ArchiveFormat::Zip, {ArchiveRefusal::SymbolicLink, "c/l\x01.csv"}),
            "The archive\n\n/data/ctd.zip\n\nholds \"c/l\\x01.csv\", a symbolic link.\n\n"
            "Archives with links, devices, encrypted members or members outside their folder are refused: "
            "nothing is unpacked from it.");
  // Without a member the text speaks of the file as a whole. The kind it names comes from the
  // format passed in: Tar gives "a tar archive" for a name ending in .tgz.
  EXPECT_EQ(archiveRefusalText("/data/uot.tgz", ArchiveFormat::Tar, {ArchiveRefusal::Unreadable, ""}),
            "The file\n\n/data/uot.tgz\n\ncannot be read as a tar archive: it is damaged, cut short or of another "
            "kind.\n\nNothing is unpacked from it.");
}

}  // namespace
