// The program-wide dialog parameter block.
#include "qelmp/common/menucommand.h"
#include "qelmp/widgets/params/dlgparamblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qel {
namespace {

// The block is one program-wide object, so it is reset both before and after each test. Otherwise
// a value set here would still be there for the next test in the same process.
class DlgParamBlockTest : public ::testing::Test {
 protected:
  void SetUp() override { resetDlgParamBlock(); }
  void TearDown() override { resetDlgParamBlock(); }
};

TEST_F(DlgParamBlockTest, TextFieldsHaveTheirFixedSizes) {
  EXPECT_EQ(sizeof DlgParamBlock.caption, 512u);
  EXPECT_EQ(sizeof DlgParamBlock.text, 256u);
  EXPECT_EQ(sizeof DlgParamBlock.text2, 256u);
  EXPECT_EQ(sizeof DlgParamBlock.text3, 256u);
}

// Each setter gets 1000 characters and must cut them to one less than the field size, which leaves
// room for the terminating zero: 511 of 512 for the caption, 255 of 256 for the others.
TEST_F(DlgParamBlockTest, SettersKeepEveryTextInsideItsField) {
  const std::string longText(1000, 'x');
  DlgParamBlock.setCaption(longText);
  DlgParamBlock.setText(longText);
  DlgParamBlock.setText2(longText);
  DlgParamBlock.setText3(longText);
  EXPECT_EQ(std::strlen(DlgParamBlock.caption), 511u);
  EXPECT_EQ(std::strlen(DlgParamBlock.text), 255u);
  EXPECT_EQ(std::strlen(DlgParamBlock.text2), 255u);
  EXPECT_EQ(std::strlen(DlgParamBlock.text3), 255u);

  DlgParamBlock.setCaption("Edit Data - A24");
  DlgParamBlock.setText("");
  DlgParamBlock.setText3("IDH_QELADDVARS");
  EXPECT_STREQ(DlgParamBlock.caption, "Edit Data - A24");
  EXPECT_STREQ(DlgParamBlock.text, "");
  EXPECT_STREQ(DlgParamBlock.text3, "IDH_QELADDVARS");
  // Latin-1 bytes pass unchanged.
  DlgParamBlock.setText2(
      "T [\xB0"
      "C]");
  // The literal is split after \xB0 because a hex escape takes in every hex digit that follows,
  // and C is one.
  EXPECT_STREQ(DlgParamBlock.text2,
               "T [\xB0"
               "C]");
}

// SetUp has already cleared the block, so the fields are filled first; otherwise the checks would
// pass even if the reset did nothing.
TEST_F(DlgParamBlockTest, ResetClearsEveryField) {
  int record = 0;
  DlgParamBlock.setCaption("caption");
  DlgParamBlock.window = 3;
  DlgParamBlock.mode = cmd::XVariable;
  DlgParamBlock.index = 1;
  DlgParamBlock.result = 1;
  DlgParamBlock.fval1 = 1.5f;
  DlgParamBlock.ptr2 = &record;
  resetDlgParamBlock();
  EXPECT_STREQ(DlgParamBlock.caption, "");
  EXPECT_EQ(DlgParamBlock.window, 0);
  EXPECT_EQ(DlgParamBlock.mode, 0);
  EXPECT_EQ(DlgParamBlock.index, 0);
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(DlgParamBlock.fval1, 0.0f);
  EXPECT_EQ(DlgParamBlock.ptr2, nullptr);
}

}  // namespace
}  // namespace qel
