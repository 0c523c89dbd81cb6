// Project controllers on real devices and units: a property set on a real unit through a
// project controller is one undo step under the project's caption that gives the project back
// byte for byte and survives the save and the open; a paste of logic ranges into a real device
// is refused where the device's one gap cannot take them both and accepted where two gaps can,
// and the project's item-ID check is off only while a paste of the controller itself runs.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if QRB_SCENARIO_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Alloc/AllocProvider.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

namespace ScenarioControllersCase {

constexpr std::uint32_t kControllerAIO8 = 1101;

// A project controller over the units of one device.
class TUnitsController : public Qrbobjedit::TEditControllerMPBOBase {
 public:
  TUnitsController(Bo_ns::IUndoManager* undo) : TEditControllerMPBOBase(nullptr, nullptr) {
    SupportedActionsRef().Include(4);
    SetUndoManager(undo);
    SetEditMode(Qrbobjedit::cmEdit);
  }
  // The paste notes whether the item-ID check was off while it ran, and may fail hard.
  bool DoOnAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                  bool& handled, bool& refresh) override {
    if (actionID != 4) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
    handled = true;
    Bo_ns::IItemRegister* items = register_;
    checkOffInside.push_back(items && items->IsNoIDCheck());
    if (throwInPaste) throw std::runtime_error("paste failed");
    return true;
  }
  Bo_ns::IItemRegister* register_ = nullptr;
  bool throwInPaste = false;
  std::vector<bool> checkOffInside;
};

// A pasted object that brings one logic range of the given length.
class TLogicRangeObject : public TMPObject, public ILogicIDProviding {
 public:
  TLogicRangeObject(std::uint32_t id, std::uint16_t length)
      : TMPObject(nullptr, id, 0, 0), range_(nullptr, 6, 0, 0, nullptr) {
    range_.SetLength(length, false, false);
  }
  std::uint32_t GetLogicProviderCount(std::uint8_t) override { return 1; }
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t) override {
    return index == 0 ? &range_ : nullptr;
  }

 private:
  TLogicProviderID range_;
};

// Blocks that leave the given gaps free in a device's logic addresses, [1, limit); they leave
// the device's allocation list again when the scope ends.
class TLogicGaps {
 public:
  TLogicGaps(IAllocProvider* allocation, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& gaps)
      : allocation_(allocation) {
    const auto limit = static_cast<std::uint16_t>(allocation->GetMaxLogicAddress());
    std::uint16_t next = 1;
    for (auto [start, length] : gaps) {
      Block(next, static_cast<std::uint16_t>(start - next));
      next = static_cast<std::uint16_t>(start + length);
    }
    Block(next, static_cast<std::uint16_t>(limit - next));
    TLogicProviderID::Sort(allocation_->GetLogicAllocList());
  }
  ~TLogicGaps() {
    TLogicProviderIDs& list = allocation_->GetLogicAllocList();
    for (auto& block : blocks_) std::erase(list, static_cast<ILogicProviderID*>(block.get()));
  }

 private:
  void Block(std::uint16_t base, std::uint16_t length) {
    if (length == 0) return;
    blocks_.push_back(std::make_unique<TLogicProviderID>(nullptr, 6, 0, 0, nullptr));
    blocks_.back()->SetLength(length, false, false);
    blocks_.back()->SetBase(base, false, false);
    allocation_->GetLogicAllocList().push_back(blocks_.back().get());
  }
  IAllocProvider* allocation_;
  std::vector<std::unique_ptr<TLogicProviderID>> blocks_;
};

TEST(ScenarioControllers, APropertyOfARealUnitIsSetUnderTheProjectsCaptionAndPastesFitTheDevicesGaps) {
#if QRB_SCENARIO_CONTROL_TYPES
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Qrb_ctrls::RegisterControlTypes();
#else
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
  QrbTest::TScenarioApp app;
#endif
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  for (std::uint32_t id : {10u, 11u}) ASSERT_NE(build.InsertUnit(0, kControllerAIO8, id), nullptr);
  if (HasFatalFailure()) return;
  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  IBaseDevice* device = build.Device(0);
  auto* units = dynamic_cast<Bo_ns::IBlockObject*>(device->GetIOUnits());

  // One unit's label set through the controller: the step's caption is the project's.
  Bo_ns::IQRBEditObject* unit = build.Unit(0, 10)->AsMPO()->AsEO();
  const std::wstring before = unit->GetName();
  std::wstring caption;
  EXPECT_TRUE(build.Edit(L"Set Label", [&] {
    TUnitsController c(nullptr);
    c.SetContext(units, true, nullptr);
    EXPECT_EQ(c.GetContextUndoManager(), static_cast<Bo_ns::IUndoManager*>(undo));
    c.ClearSelection(false);
    c.Select(unit, false);
    auto params = std::make_unique<Qrbobjedit::TQRBEditCtrlDragObject>(nullptr, &c);
    params->AddSrcObject(unit);
    params->SetParam(L"PropertyName", std::wstring(L"Label"));
    params->SetParam(L"PropertyValueStr", std::wstring(L"Stage Box"));
    caption = c.GetUndoCaption(58, params.get());
    return c.SetProperty(std::wstring(L"Stage Box"), L"Label", nullptr) &&
           unit->GetName() == L"Stage Box";
  }));
  // The sample database has no text for the unit's label: the key stands.
  EXPECT_EQ(caption, L"Set " + before + L" TIOUnit::Label 'Stage Box'");

  // Two logic ranges of four into the device's one gap of four: the second cannot reuse the
  // first's numbers. Into two gaps of four both fit; one range fits the one gap.
  Bo_ns::IBlockObject* logic = dynamic_cast<Bo_ns::IBlockObject*>(device->GetLogic());
  ASSERT_NE(logic, nullptr);
  ASSERT_EQ(dynamic_cast<IBaseDevice*>(logic->GetParent()), device);
  IAllocProvider* allocation = device->GetAllocProvider();
  ASSERT_NE(allocation, nullptr);
  const auto limit = static_cast<std::uint16_t>(allocation->GetMaxLogicAddress());
  ASSERT_GT(limit, 200);
  TLogicRangeObject first(901, 4), second(902, 4);
  Qrbobjedit::TQRBEditClipboard clipboard(nullptr, nullptr);
  TUnitsController c(undo);
  c.SetEditClipboard(&clipboard);
  EXPECT_FALSE(c.CanPasteAt(logic)) << "an empty clipboard";
  clipboard.AddObject(&c, 3, first.AsEO());
  clipboard.AddObject(&c, 3, second.AsEO());
  ASSERT_EQ(clipboard.GetCount(), 2u);
  const auto gap = static_cast<std::uint16_t>(limit - 100);
  {
    TLogicGaps gaps(allocation, {{gap, 4}});
    EXPECT_FALSE(c.CanPasteIDRanges(logic)) << "two ranges into one gap";
    EXPECT_TRUE(c.CanPasteIDRanges(build.Project()->AsMPO()->AsBO())) << "no device, no limit";
  }
  {
    TLogicGaps gaps(allocation, {{gap, 4}, {static_cast<std::uint16_t>(gap + 10), 4}});
    EXPECT_TRUE(c.CanPasteIDRanges(logic)) << "two ranges into two gaps";
  }
  clipboard.Clear();
  clipboard.AddObject(&c, 3, first.AsEO());
  {
    TLogicGaps gaps(allocation, {{gap, 4}});
    EXPECT_TRUE(c.CanPasteIDRanges(logic)) << "one range into one gap";
  }
  clipboard.Clear();

  // The item-ID check is off inside a paste of the controller's own, on again after it, also
  // when the paste fails hard; other actions leave it alone.
  Bo_ns::IItemRegister* items = app.App().GetItemRegister();
  ASSERT_NE(items, nullptr);
  c.register_ = items;
  c.SetContext(units, true, nullptr);
  ASSERT_FALSE(items->IsNoIDCheck());
  c.ExecuteAction(4, nullptr);
  EXPECT_FALSE(items->IsNoIDCheck());
  c.throwInPaste = true;
  c.ExecuteAction(4, nullptr);
  EXPECT_FALSE(items->IsNoIDCheck());
  EXPECT_EQ(c.checkOffInside, (std::vector<bool>{true, true}));

  // Saved and opened again: the label the action set.
  const std::wstring file = app.File("Controllers.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  {
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, file);
    ASSERT_NE(opened, nullptr);
    auto* reopened = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(reopened, nullptr);
    bool found = false;
    TMPObjectVec* list = reopened->GetIOUnits();
    for (std::uint32_t i = 0; i < list->Size(); ++i)
      if (auto* u = dynamic_cast<IMPObject*>(list->GetByIndex(i)); u && u->AsEO()->GetName() == L"Stage Box")
        found = true;
    EXPECT_TRUE(found);
    reader.CloseProject();
  }

  for (std::size_t i = 0; i < build.Steps().size(); ++i) undo->Undo();
  EXPECT_EQ(build.Project()->GetNetDevices()->Size(), 0u);
  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) {
    // The hard-failing paste is reported on purpose.
    if (line.find(L"paste failed") != std::wstring::npos || line.find(L"FAILED") != std::wstring::npos ||
        line.find(L"\"ERROR - Copy/Paste Element\"") != std::wstring::npos)
      continue;
    errors += Platform::ToUtf8(line) + "\n";
  }
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioControllersCase
