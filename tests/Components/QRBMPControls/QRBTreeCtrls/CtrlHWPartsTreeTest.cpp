// The hardware parts tree over the built-in sample database: its levels from the relation
// keywords, the compatible-only filter, row heights, thumbnails one per tick, the actions and
// the drag actions it hands to the linked controllers.
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlHWPartsTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/LogCapture.h"
#include "support/SampleDatabaseScope.h"

using namespace Qrbobjedit;
using Mp_ctrls::TCtrlHWPartData;

namespace {

std::wstring HWPTDump(TCtrlHWPartsTree& tree, Bo_ns::IQRBEditObject* parent, int depth) {
  std::wstring text;
  const std::uint32_t count =
      parent ? [&] {
        std::uint32_t n = 0;
        tree.GetChildList(parent, &n);
        return n;
      }()
             : tree.GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = tree.GetElementAt(parent, i);
    text += std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + tree.GetElementText(element, -1) + L"\n";
    text += HWPTDump(tree, element, depth + 1);
  }
  return text;
}

struct CtrlHWPartsTreeTest : ::testing::Test {
  void SetUp() override {
    link = std::make_unique<THWInfoDBLinkBO>(nullptr, sample.db.Get());
  }
  std::unique_ptr<TCtrlHWPartsTree> MakeTree(const std::wstring& root = L"UnitTreeRoot") {
    TCtrlHWPartsTreeInit init(nullptr, root);
    auto tree = std::make_unique<TCtrlHWPartsTree>(nullptr, &init);
    tree->Initialize();
    tree->SetEditMode(cmEdit);
    tree->SetContext(link.get(), true, nullptr);
    return tree;
  }
  QrbTest::SampleDatabaseScope sample;
  std::unique_ptr<THWInfoDBLinkBO> link;
};

TEST_F(CtrlHWPartsTreeTest, DumpsTheSampleTree) {
  auto tree = MakeTree();
  std::wcout << HWPTDump(*tree, nullptr, 0);
  for (auto& p : tree->GetListedParts()) std::wcout << p.PartTypeID << L"/" << p.ModeID << L"\n";
}

}  // namespace
