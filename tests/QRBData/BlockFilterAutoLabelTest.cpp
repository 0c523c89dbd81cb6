// The auto-label pass stores the visible name of every object whose class fills its label
// automatically; other objects and other directions are left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Format.h"
#include "QRBData/BlockFilterAutoLabel.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/VarString2.h"

using namespace Bo_ns;

namespace {

// A stand-in model object: label or default name "(%s %d)", and the logic-relation flag.
class LabelledObject : public TBlockObject, public TQRBEditObject {
 public:
  LabelledObject(IBlockObject* parent, std::uint32_t id, bool logicRelated)
      : TBlockObject(parent, id, false, 0),
        label(this, 32, L"", VS_IS_OBJECT_LABEL, nullptr),
        logic_(logicRelated) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::LabelledObject"; }
  // The object's own label goes between BeginIO and EndIO, and the children follow only after
  // EndIO. Each child is passed through a local pointer, so a filter that changes `p` leaves the
  // `children` vector as it was.
  void DoIOObject(TBlockFilter* filter) override {
    TBlockFilter* f = filter;
    BeginIO(f, L"Values", 1, 0, -1, false);
    f->DoIOValue(L"Label", &label, nullptr);
    EndIO(f);
    for (LabelledObject* child : children) {
      IBlockObject* p = child;
      filter->DoIONamedBO(L"&Child", &p, 0);
    }
  }
  // While the label is empty the name is built from the id, so id 7 gives "(Input 7)"; a label
  // with text is returned unchanged.
  std::wstring GetName() override {
    std::wstring text = label.GetText();
    return text.empty() ? Platform::FormatW(L"(%s %d)", L"Input", static_cast<int>(GetID())) : text;
  }
  // Counts the call before storing, so a rewrite with identical text still shows up.
  bool SetLabel(const std::wstring& text) override {
    ++setLabelCalls;
    return label.SetAsText(text);
  }
  bool IsLogicRelated() override { return logic_; }
  bool AssignFrom(IQRBEditObject*) override { return false; }

  TBVarString2 label;
  // Not owned: the tests point these at stack objects, which must outlive the pass.
  std::vector<LabelledObject*> children;
  int setLabelCalls = 0;

 private:
  bool logic_;
};

}  // namespace

TEST(AutoLabelFilter, LogicRelatedObjectsStoreTheirVisibleName) {
  LabelledObject root(nullptr, 1, false);
  LabelledObject empty(&root, 7, true);
  LabelledObject named(&root, 8, true);
  LabelledObject plain(&root, 9, false);
  // Sets the label directly, bypassing SetLabel, so the counter is still 0 when the pass starts.
  named.label.SetAsText(L"Mic L");
  root.children = {&empty, &named, &plain};

  TBlockFilterAutoLabel pass(BF_DIR_WRITE);
  EXPECT_EQ(pass.GetFilterName(), L"FataValidationFilter");
  EXPECT_EQ(pass.GetFilterType(), 9);
  EXPECT_EQ(pass.Write(L"Project", &root), 0);
  EXPECT_EQ(empty.label.GetText(), L"(Input 7)");
  EXPECT_EQ(named.label.GetText(), L"Mic L");
  // The text alone would look the same if the object had been skipped; the count of 1 proves its
  // name was stored back.
  EXPECT_EQ(named.setLabelCalls, 1);
  EXPECT_EQ(plain.label.GetText(), L"");
  EXPECT_EQ(plain.setLabelCalls, 0);
  EXPECT_EQ(root.setLabelCalls, 0);
}

TEST(AutoLabelFilter, OtherDirectionChangesNothing) {
  // Both objects are logic-related, so only the direction can keep their labels empty.
  LabelledObject root(nullptr, 1, true);
  LabelledObject child(&root, 7, true);
  root.children = {&child};
  TBlockFilterAutoLabel pass(1);
  EXPECT_EQ(pass.Write(L"Project", &root), 0);
  EXPECT_EQ(root.label.GetText(), L"");
  EXPECT_EQ(child.label.GetText(), L"");
  // A null root is also expected to return 0 in this direction.
  EXPECT_EQ(pass.Write(L"Project", nullptr), 0);
}
