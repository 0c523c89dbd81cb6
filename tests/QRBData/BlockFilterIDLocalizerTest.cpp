// The ID localizer hands every value that can localise its IDs to the hook its flag selects.
#include <gtest/gtest.h>

#include <vector>

#include "QRBData/BlockFilterIDLocalizer.h"
#include "QRBData/BlockObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/PassModelInterfaces.h"
#include "support/NullBlockValue.h"

using namespace Bo_ns;

namespace {

// Keeps the argument of each call in a list per hook, so a test can see both how often a hook ran
// and what it was given.
class FakeIDValue : public QrbTest::NullBlockValue, public IIDLocalize {
 public:
  std::int32_t CheckLocalizeID(std::int32_t argument) override {
    checks.push_back(argument);
    return 0;
  }
  std::int32_t LocalizeID(std::int32_t argument) override {
    localizes.push_back(argument);
    return 0;
  }
  std::vector<int> checks, localizes;
};

class IDNode : public TBlockObject {
 public:
  IDNode(IBlockObject* parent, std::uint32_t id) : TBlockObject(parent, id, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::IDNode"; }
  // The values go through f, which stands for the opened group, and the children through the
  // filter that was passed in.
  void DoIOObject(TBlockFilter* filter) override {
    TBlockFilter* f = filter;
    BeginIO(f, L"Values", 1, 0, -1, false);
    for (FakeIDValue* v : values) f->DoIOValue(L"ID", v, nullptr);
    EndIO(f);
    for (IDNode* child : children) {
      IBlockObject* p = child;
      filter->DoIONamedBO(L"&Child", &p, 0);
    }
  }
  std::vector<FakeIDValue*> values;
  std::vector<IDNode*> children;
};

}  // namespace

// The tree holds three values, one in the root and two in the child. Direction 2 with the flag set
// gives 3 calls of LocalizeID and none of CheckLocalizeID, without the flag it is the reverse, and
// direction 1 calls neither.
TEST(IDLocalizerFilter, FlagChoosesTheHookForEveryValueInTheTree) {
  struct Case {
    std::int32_t direction;
    bool localize;
    size_t checks;
    size_t localizes;
  };
  for (const Case& c : {Case{2, true, 0, 3}, Case{2, false, 3, 0}, Case{1, true, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " localize " << c.localize);
    // Built anew for each case, because the recorded calls would otherwise add up across the
    // table.
    IDNode root(nullptr, 1);
    IDNode child(&root, 2);
    FakeIDValue a, b, d;
    root.values = {&a};
    child.values = {&b, &d};
    root.children = {&child};
    TBlockFilterIDLocalizer pass(c.direction, c.localize);
    EXPECT_EQ(pass.GetFilterName(), L"IDLocalizer Filter");
    EXPECT_EQ(pass.GetFilterType(), 11);
    EXPECT_EQ(pass.Write(L"Object", &root), 0);
    EXPECT_EQ(a.checks.size() + b.checks.size() + d.checks.size(), c.checks);
    EXPECT_EQ(a.localizes.size() + b.localizes.size() + d.localizes.size(), c.localizes);
    for (FakeIDValue* v : {&a, &b, &d}) {
      // Both hooks are called with 0, in the root as well as in the child.
      for (int arg : v->localizes) EXPECT_EQ(arg, 0);
      for (int arg : v->checks) EXPECT_EQ(arg, 0);
    }
  }
}
