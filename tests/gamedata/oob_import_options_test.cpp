#include "gamedata/oob_exchange.h"
#include "toolbox/dialog_fixture.h"

namespace {

class ImportOptionsTest : public DialogTest {
 public:
  // The 300 x 170 dialog is centred on the 1024 x 768 screen: client origin (363, 300).
  void ClickIn(int x, int y) { script().Click(363 + x, 300 + y); }
};

TEST_F(ImportOptionsTest, EachPairKeepsOneChoice) {
  struct Case {
    const char* what;
    std::function<void(ImportOptionsTest*)> input;
    int result;
    int deployment;
    int recover;
  } cases[] = {
      {"defaults", [](ImportOptionsTest* t) { t->ClickIn(265, 150); }, 0, 0, 1},
      {"deployment window, zero PINs",
       [](ImportOptionsTest* t) {
         t->ClickIn(131, 55);
         t->ClickIn(131, 118);
         t->ClickIn(265, 150);
       },
       0, 1, 0},
      {"back to on map",
       [](ImportOptionsTest* t) {
         t->ClickIn(131, 55);
         t->ClickIn(29, 55);
         t->ClickIn(265, 150);
       },
       0, 0, 1},
      {"escape cancels", [](ImportOptionsTest* t) { t->script().PressKey(pf::kVkEscape); }, 1, 0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.input(this);
    int deployment = -1;
    int recover = -1;
    EXPECT_EQ(RunImportOptions(&deployment, &recover), c.result);
    EXPECT_EQ(deployment, c.deployment);
    EXPECT_EQ(recover, c.recover);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_TRUE(pf::TopLevelWindows().empty());
  }
}

}  // namespace
