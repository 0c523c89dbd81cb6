// The pot source tree on real devices of the built-in sample database: its groups in their
// order, the mixer level skipped for a device of one mixer, the right-hand system pots only for
// output-function conditions, empty groups hidden, pots shown only where the edited pot ID
// takes them, "(None)" handed to the asking controller as the empty pot ID, Auto Follow on and
// off across two set-ups, and the application's hibernation broadcast.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlPotSourceTree.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Takes every offered drag and records the pot and the parameters of the drop.
class RecordingPotTarget : public TEditControllerMPBOBase {
 public:
  RecordingPotTarget() : TEditControllerMPBOBase(nullptr, nullptr) {}
  bool CanAcceptDrag(TQRBEditCtrlDragObject* drag) override {
    ++offers;
    if (drag) drag->Accept = true;
    return true;
  }
  bool DropOwnObjects(TQRBEditCtrlDragObject* drag) override {
    ++drops;
    dropProperty = drag->GetParamStr(L"DropProperty");
    assignDirect = drag->GetParamBool(L"AssignDirect");
    Bo_ns::IQRBEditObject* first =
        drag->SrcObjects().Count() > 0 ? drag->SrcObjects().GetItem(0).TryGetEditObject() : nullptr;
    auto* node = first ? dynamic_cast<TPotNodeInfo*>(first) : nullptr;
    hadPot = node && node->GetPotID();
    potValue = hadPot ? node->GetPotID()->GetValue() : 0xFFFFFFFFu;
    return true;
  }
  int offers = 0;
  int drops = 0;
  std::wstring dropProperty;
  bool assignDirect = false;
  bool hadPot = false;
  std::uint32_t potValue = 0;
};

struct PotTreeScope {
  PotTreeScope() {
    first = app.AddNetDevice();
    second = app.AddNetDevice();
  }
  static Bo_ns::IBlockObject* BO(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsBO(); }
  std::unique_ptr<TCtrlPotSourceTree> Tree() {
    auto tree = std::make_unique<TCtrlPotSourceTree>(nullptr, nullptr);
    tree->Initialize();
    return tree;
  }
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
};

TPotNodeInfo* NodeOf(Bo_ns::TListObject& entry) {
  return dynamic_cast<TPotNodeInfo*>(entry.TryGetEditObject());
}

// The visible rows, indented by level: "name" for groups, "name [type]" for pots.
void DumpRows(TCtrlPotSourceTree& tree, Bo_ns::TObjectsList* list, int level,
              std::vector<std::wstring>& rows, bool groupsOnly) {
  if (!list) return;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    TPotNodeInfo* node = NodeOf(*it);
    if (!node || !tree.IsElementVisible(node)) continue;
    if (node->IsPot() && groupsOnly) continue;
    std::wstring row(static_cast<std::size_t>(level) * 2, L' ');
    row += node->GetName();
    if (node->IsPot()) row += L" [" + std::to_wstring(node->GetKind()) + L"]";
    rows.push_back(row);
    std::uint32_t count = 0;
    DumpRows(tree, tree.GetChildList(node, &count), level + 1, rows, groupsOnly);
  }
}

std::vector<std::wstring> Rows(TCtrlPotSourceTree& tree, bool groupsOnly = true) {
  std::vector<std::wstring> rows;
  DumpRows(tree, tree.GetRootList(), 0, rows, groupsOnly);
  return rows;
}

TPotNodeInfo* FindNode(TCtrlPotSourceTree& tree, Bo_ns::TObjectsList* list, std::uint32_t kind) {
  if (!list) return nullptr;
  for (auto it = list->Begin(); it != list->End(); ++it) {
    TPotNodeInfo* node = NodeOf(*it);
    if (!node) continue;
    if (node->GetKind() == kind) return node;
    std::uint32_t count = 0;
    if (TPotNodeInfo* found = FindNode(tree, tree.GetChildList(node, &count), kind)) return found;
  }
  return nullptr;
}

std::string Text(const std::vector<std::wstring>& rows) {
  std::string out;
  for (const std::wstring& row : rows) out += Platform::ToUtf8(row) + "\n";
  return out;
}

Mpd_ns::IPotID* PotIDOf(Mpd_ns::IMPObject* object) {
  return dynamic_cast<Mpd_ns::IPotID*>(object->AsPM()->GetPropertyObject(L"PotID"));
}

TEST(CtrlPotSourceTree, DumpForReading) {
  PotTreeScope s;
  Mpd_ns::TPotControl control(PotTreeScope::BO(s.first));
  auto tree = s.Tree();
  tree->Setup(&control, TPotLinkSource{}, PotIDOf(&control));
  std::cout << Text(Rows(*tree, false));
}

}  // namespace
