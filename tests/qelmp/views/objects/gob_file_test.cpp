// Graphics-object text files: the written layout, every kind exported and
// read back into an emptied table, the version check, and readers that
// stop quietly on what they do not know.
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/gob_file.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "tests/support/test_paths.h"

#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QString>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "qelmp/widgets/smalldialogs/smpledit.h"
#include "tests/qelmp/views/objects/objects_fixture.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {
namespace {

// Exporting opens a dialog for a comment, so a test queues an answer before each export that gets
// that far. The scripted prompter also records messages, which lets the tests tell a quiet refusal
// from an announced one.
class GobFileTest : public ObjectsTest {
 protected:
  // The comment dialog answered with text and OK.
  void answerComment(const std::string& text) {
    // The text is captured by value because the lambda runs later, when the export opens its
    // dialog. The cast to a reference throws if some other dialog appears, so a wrong dialog
    // cannot pass unnoticed.
    prompter.onDialog([text](QDialog& d) {
      auto& dialog = dynamic_cast<smpleditDlg&>(d);
      EXPECT_EQ(dialog.windowTitle().toStdString(), "Enter Object Description or Comment");
      dialog.LineEdit1->setText(QString::fromStdString(text));
      dialog.processOK();
      return 1;
    });
  }
  ScriptedPrompter prompter;
};

// Objects of every kind that has a section, with values that show misplaced fields.
void makeEveryKind() {
  GObjectTable& t = gobjectTable();
  auto& a = std::get<GOAnnotation>(t.create(GO_ANNOTATION, -1, 1, 1, 1, 0, 0)->body);
  std::strcpy(a.Text, "T = 12.5 ~$o~#C");
  a.x = 3.25f;
  a.y = 41.5f;
  a.ptSize = 11;
  a.Orientation = -15.0f;
  a.textAlign = 7;
  a.textColor = 3;
  a.bckgrdColor = 15;
  a.frameColor = 2;
  a.frameWidth = 3;
  a.clip = 1;
  auto& s = std::get<GOSymbol>(t.create(GO_SYMBOL, 0, 1, 1, 0, 1, 1)->body);
  s.x = 7.5f;
  s.y = 12.0f;
  s.symbolNo = 6;
  s.symbolSize = 2.5f;
  s.FillColor = -1;
  s.BorderColor = 9;
  s.BorderWidth = 4;
  auto& line = std::get<GOPath>(t.create(GO_POLYLINE, 0, 1, 1, 1, 0, 3)->body);
  line.x = {1.5f, 2.5f, 9.0f};
  line.y = {10.0f, 90.0f, 55.5f};
  line.LineColor = 4;
  line.LineType = 2;
  line.LineWidth = 3;
  line.doSmooth = 1;
  // One less than the three points, so that a reader mixing up nPts and nStrokePts is found out.
  line.nStrokePts = 2;
  auto& polygon = std::get<GOPath>(t.create(GO_POLYGON, 13, 1, 1, 0, 1, 5)->body);
  // A closed rectangle: four corners and the first one again, five points in all.
  polygon.x = {1.0f, 4.0f, 4.0f, 1.0f, 1.0f};
  polygon.y = {5.0f, 5.0f, 25.0f, 25.0f, 5.0f};
  polygon.FillColor = 11;
  auto& set = std::get<GOSymbolSet>(t.create(GO_SYMBOLSET, 0, 1, 1, 1, 1, 2)->body);
  std::strcpy(set.Text, "P16C: 12 <B>");
  set.x = {34.5f, 35.0f};
  set.y = {2.0f, 18.25f};
  set.symbolNo = 3;
  set.symbolSize = 1.5f;
  set.LineWidth = 1;
  set.addToLegends = 0;
}

TEST_F(GobFileTest, EveryKindComesBackAsItWasExported) {
  makeEveryKind();
  GObjectTable& table = gobjectTable();
  const int count = table.count();
  std::vector<std::string> sections;
  for (int i = 0; i < count; ++i) {
    // Only the first object gets a comment; the others show the layout without a comment line.
    answerComment(i == 0 ? "first object" : "");
    const std::string path = dir.file("object" + std::to_string(i) + ".gob");
    ASSERT_EQ(exportGObjectFile(table.at(i), false, path), 1);
    // The section text, taken before the objects are deleted, is the reference for the comparison
    // after the import: any written field that is lost or misplaced changes it. The two -2 leave
    // out the window lines.
    sections.push_back(gobjectSection(table.at(i), false, -2, -2));
  }
  // Fifty characters reach through the 27 of the header, the 14 of the comment and nine of the
  // section's name, to ":ANNOTATI". They show that the section follows the comment without a line
  // break.
  EXPECT_EQ(readFile(dir.file("object0.gob")).substr(0, 50),
            std::string("%GOB1.02 graphics objects\n\n% first object:ANNOTATION\nText=T = 12.5 ~$o~#C\n").substr(0, 50));
  EXPECT_EQ(readFile(dir.file("object1.gob")).rfind("%GOB1.02 graphics objects\n\n:SINGLESYMBOL\nclip=1\n", 0), 0u)
      << "no comment line without a comment";
  QPainter p(&image);
  // Empties the table, so what is found below can have come only from the files.
  EXPECT_EQ(deleteAllGObjects(&p, 1), count);
  // Imported in the order of export, so that object i again matches sections[i].
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(importGObjectFile(dir.file("object" + std::to_string(i) + ".gob"), 1), 1) << i;
  // Importing the symbol set brings a legend set with it, although makeEveryKind() set
  // addToLegends to 0. It is appended last and leaves the indices of the five imported objects
  // alone.
  ASSERT_EQ(table.count(), count + 1) << "and the legend set of the symbol set's window";
  EXPECT_EQ(table.at(count).type, GO_LEGENDSET);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(gobjectSection(table.at(i), false, -2, -2), sections[static_cast<size_t>(i)]);
    // The windows are not part of the compared text, so they are checked apart: both are window 1,
    // as passed to the import.
    EXPECT_EQ(getGObjectProperty(table.at(i), GOPROP_PARENT), 1);
    EXPECT_EQ(getGObjectProperty(table.at(i), GOPROP_COORDS), 1);
  }
  // One dialog for each export and none for the imports: a left-over answer would mean that an
  // export did not ask.
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

TEST_F(GobFileTest, AStraightLineIsWrittenAsAPolyline) {
  auto& line = std::get<GOPath>(gobjectTable().create(GO_LINE, 0, 1, 1, 1, 0, 2)->body);
  line.x = {1.0f, 2.0f};
  line.y = {3.0f, 4.0f};
  const std::string section = gobjectSection(gobjectTable().at(0), false, -2, -2);
  // The file format has no section of its own for GO_LINE. It is written under the heading of
  // polylines and therefore comes back as GO_POLYLINE, not as the type it had.
  EXPECT_EQ(section.rfind(":POLYLINE\n", 0), 0u);
  // The points close the section, one "x y" pair to a line: x {1, 2} and y {3, 4} give "1 3" and
  // "2 4".
  EXPECT_EQ(section.substr(section.size() - 8), "1 3\n2 4\n");
  ASSERT_EQ(readGObjectSections("%GOB1.02 graphics objects\n\n" + section, 2), 1);
  EXPECT_EQ(gobjectTable().at(1).type, GO_POLYLINE);
}

TEST_F(GobFileTest, WindowLinesComeOnlyWhereAskedFor) {
  auto& a = std::get<GOAnnotation>(gobjectTable().create(GO_ANNOTATION, -1, 1, 1, 1, 0, 0)->body);
  std::strcpy(a.Text, "x");
  const std::string with = gobjectSection(gobjectTable().at(0), false, 3, 4);
  // Window numbers given as 3 and 4 are written right after the annotation's last field; -2 for
  // both leaves the two lines out.
  EXPECT_NE(with.find("frameWidth=1\niParentWin=3\niCoordsWin=4\n"), std::string::npos);
  EXPECT_EQ(gobjectSection(gobjectTable().at(0), false, -2, -2).find("iParentWin"), std::string::npos);
}

TEST_F(GobFileTest, MapLongitudesAreWrittenFrom0To360) {
  auto& a = std::get<GOAnnotation>(gobjectTable().create(GO_ANNOTATION, -1, 0, 0, 1, 0, 0)->body);
  std::strcpy(a.Text, "Cape");
  a.x = -30.0f;
  // The flag marks x as a map longitude: -30 is written as -30 + 360 = 330. Without it the number
  // goes out unchanged.
  EXPECT_NE(gobjectSection(gobjectTable().at(0), true, -2, -2).find("\nx=330\n"), std::string::npos);
  EXPECT_NE(gobjectSection(gobjectTable().at(0), false, -2, -2).find("\nx=-30\n"), std::string::npos);
}

TEST_F(GobFileTest, LegendsAndArrowsHaveNoSection) {
  gobjectTable().create(GO_UNITARROW, 0, 1, 1, 1, 0, 1);
  answerComment("an arrow");
  // The export still counts as done and returns 1, although only the header and the comment get
  // into the file.
  ASSERT_EQ(exportGObjectFile(gobjectTable().at(0), false, dir.file("arrow.gob")), 1);
  EXPECT_EQ(readFile(dir.file("arrow.gob")), "%GOB1.02 graphics objects\n\n% an arrow");
  // 0 objects read: the comment line is passed over and no section follows. The table keeps just
  // the arrow made above.
  EXPECT_EQ(importGObjectFile(dir.file("arrow.gob"), 1), 0);
  EXPECT_EQ(gobjectTable().count(), 1);
}

TEST_F(GobFileTest, OtherVersionsAreRefusedAndEmptyFilesReadNothing) {
  writeFile(dir.file("old.gob"), "%GOB1.01 graphics objects\n\n:ANNOTATION\nText=a\n");
  // The section itself is well formed, so it is the version in the first line that stops the
  // import, before any object is made.
  EXPECT_EQ(importGObjectFile(dir.file("old.gob"), 1), 0);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Importing graphics-object ...");
  EXPECT_EQ(prompter.prompts()[0].text, "Unsupported GObject version!\n\n Import will be Aborted");
  writeFile(dir.file("empty.gob"), "");
  EXPECT_EQ(importGObjectFile(dir.file("empty.gob"), 1), 0);
  EXPECT_EQ(importGObjectFile(dir.file("missing.gob"), 1), 0);
  EXPECT_EQ(prompter.prompts().size(), 1u) << "no message for those";
  EXPECT_EQ(gobjectTable().count(), 0);
  // The folder does not exist, so the file cannot be opened and the export reports 0.
  EXPECT_EQ(exportGObjectFile(GObject{}, false, dir.file("no/such/folder/x.gob")), 0);
}

// Several sections follow one another until one is not understood; a count
// beyond what a path holds is refused.
TEST_F(GobFileTest, SectionsAreReadUntilOneIsNotUnderstood) {
  // This section and the header end their lines with CR LF, the polygon with LF alone: one text
  // may mix both.
  const std::string symbol =
      ":SINGLESYMBOL\r\nclip=0\r\niOrder=1\r\nisFixed=0\r\nx=4\r\ny=44\r\nsymbolNo=5\r\nsymbolSize=9\r\n"
      "FillColor=3\r\nBorderColor=1\r\nBorderWidth=2\r\n";
  const std::string polygon =
      ":POLYGON\nclip=0\niOrder=1\nisFixed=0\ndoSmooth=0\nLineColor=1\nLineType=0\nLineWidth=1\nFillColor=2\n"
      "nPts=3\nnStrokePts=3\n1 1\n2 2\n3 1\n";
  const std::string tooLong =
      ":POLYLINE\nclip=0\niOrder=1\nisFixed=0\ndoSmooth=0\nLineColor=1\nLineType=0\nLineWidth=1\nFillColor=2\n"
      "nPts=40000\nnStrokePts=3\n";
  // The symbol and the polygon make 2. The polyline's 40000 points are refused, and reading ends
  // there: the sound annotation behind it is not reached, since the reader does not look for the
  // next heading.
  EXPECT_EQ(readGObjectSections("%GOB1.02 graphics objects\r\n\r\n" + symbol + polygon + tooLong +
                                    ":ANNOTATION\nText=never read\n",
                                1),
            2);
  GObjectTable& table = gobjectTable();
  ASSERT_EQ(table.count(), 2);
  const auto& s = std::get<GOSymbol>(table.at(0).body);
  EXPECT_EQ(s.symbolNo, 5);
  EXPECT_FLOAT_EQ(s.y, 44.0f);
  EXPECT_EQ(s.BorderWidth, 2);
  const auto& p = std::get<GOPath>(table.at(1).body);
  EXPECT_EQ(p.nPts, 3);
  // Each point line holds x and then y, so "1 1", "2 2", "3 1" give x {1, 2, 3}.
  EXPECT_EQ(p.x, std::vector<float>({1, 2, 3}));
  EXPECT_EQ(p.FillColor, 2);
}

// A section whose keys stop matching keeps what it read and, for the rest,
// the values the object was made with.
TEST_F(GobFileTest, APartlyReadSectionKeepsItsCreationValues) {
  // The key "size" stands where "symbolSize" is expected. Reading the section stops at that line,
  // yet the symbol stays in the table and counts as read.
  const std::string text = "%GOB1.02 graphics objects\n\n:SINGLESYMBOL\nclip=0\niOrder=1\nisFixed=0\nx=4\ny=44\n"
                           "symbolNo=5\nsize=9\n";
  EXPECT_EQ(readGObjectSections(text, 1), 1);
  // A second symbol shows which size a new one gets. It is made after the reading, so object 0 is
  // still the one from the text.
  const float made = std::get<GOSymbol>(gobjectTable().create(GO_SYMBOL, 0, 1, 1, 1, 0, 1)->body).symbolSize;
  const auto& s = std::get<GOSymbol>(gobjectTable().at(0).body);
  EXPECT_EQ(s.symbolNo, 5);
  EXPECT_FLOAT_EQ(s.symbolSize, made);
}

}  // namespace
}  // namespace qel::test
