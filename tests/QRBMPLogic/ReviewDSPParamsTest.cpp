// The mixer-wide plug-in parameters on a mixer of a sample device, checked row by row against
// the fixed list: every row's ID and name, rows holding the mixer's own plug-in keeping their
// names, parameter indices taken in their low byte, the EQ state through a selected row, resets
// of a mixed selection, a controller that does not edit, and automix changes reaching only the
// selected groups; each step undone byte-equal.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/DSP/DSPPluginIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlDSPParams.h"
#include "support/HeaderWriteTimes.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

struct RvDspScope {
  RvDspScope() {
    Qrb_ctrls::RegisterControlTypes();
    device = app.AddNetDevice();
    if (device) {
      mixer = device->GetVirtualMixer(0);
      if (!mixer) mixer = device->GetVirtualMixer(1);
      if (!mixer) mixer = device->AddVirtualMixer();
    }
    Bo_ns::IBOBaseVector* own = Own();
    while (own && own->Size() > 0) own->DeleteObject(own->GetByIndex(0));
  }
  Bo_ns::IBOBaseVector* Own() { return mixer ? mixer->GetDSPPluginDefaults() : nullptr; }
  Bo_ns::IBOBaseVector* Groups() { return mixer ? mixer->GetAutomixGroups() : nullptr; }
  template <class T>
  std::unique_ptr<T> Make(Bo_ns::IBlockObject* context) {
    auto controller = std::make_unique<T>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(context, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  std::string Bytes() {
    const std::wstring file = Platform::FromUtf8((app.Scratch().Path() / "rvdsp.qx9").string());
    EXPECT_TRUE(app.Manager()->ExportDevice(device, file));
    std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    QrbTest::MaskHeaderWriteTimes(bytes);
    return bytes;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }
  Mpd_ns::IDSPPlugin* OwnPlugin(std::uint32_t id) {
    Bo_ns::IBOBaseVector* own = Own();
    return own ? dynamic_cast<Mpd_ns::IDSPPlugin*>(own->GetByID(id)) : nullptr;
  }
  Mpd_ns::IDSPPlugin* GroupPlugin(std::uint32_t index) {
    Bo_ns::IBOBaseVector* groups = Groups();
    auto* group = groups && index < groups->Size() ? dynamic_cast<Mpd_ns::IAutomixGroup*>(groups->GetByIndex(index)) : nullptr;
    return group ? dynamic_cast<Mpd_ns::IDSPPlugin*>(group->GetPlugin()) : nullptr;
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

constexpr const wchar_t* kRvDspDefaults = L"(not provided, using device defaults)";

// The fixed list's IDs in their order.
std::vector<std::uint32_t> RvDspFixedIDs() {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 1; i <= 4; ++i) ids.push_back(10 * 256 + i);
  for (std::uint32_t i = 1; i <= 2; ++i) ids.push_back(21 * 256 + i);
  for (std::uint32_t type : {11u, 12u, 13u, 14u, 16u, 17u, 18u, 19u, 22u, 23u, 47u}) ids.push_back(type * 256 + 1);
  for (std::uint32_t i = 1; i <= 2; ++i) ids.push_back(3 * 256 + i);
  for (std::uint32_t i = 1; i <= 48; ++i) ids.push_back(4 * 256 + i);
  return ids;
}

std::uint32_t RvDspRowID(TEditControllerChParamDefault& c, std::uint32_t row) {
  auto* plugin = dynamic_cast<Mpd_ns::IDSPPlugin*>(c.GetElementAt(nullptr, row));
  return plugin ? plugin->AsBO()->GetID() : ~0u;
}

void RvDspSelect(TEditControllerChParamDefault& c, std::initializer_list<std::uint32_t> rows) {
  c.ClearSelection(true);
  for (std::uint32_t row : rows) c.SelectByIndex(row);
}

}  // namespace

// All 67 rows in the list's order; the numbered types carry their instance, the two program bus
// rows their ranges; rows that hold the mixer's own plug-in keep the same name in column 0.
TEST(ReviewChannelDefaultRows, EveryRowFollowsTheFixedListAndOwnPluginsKeepTheRowName) {
  RvDspScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto c = s.Make<TEditControllerChParamDefault>(s.mixer->AsMPO()->AsBO());
  const std::vector<std::uint32_t> ids = RvDspFixedIDs();
  ASSERT_EQ(ids.size(), 67u);
  ASSERT_EQ(c->GetElementCount(nullptr, false, false), 67u);
  std::vector<std::wstring> names;
  for (std::uint32_t row = 0; row < 67; ++row) {
    EXPECT_EQ(RvDspRowID(*c, row), ids[row]) << "row " << row;
    Bo_ns::IQRBEditObject* element = c->GetElementAt(nullptr, row);
    ASSERT_NE(element, nullptr) << row;
    const std::wstring name = c->GetElementText(element, 0);
    names.push_back(name);
    EXPECT_FALSE(name.empty()) << row;
    EXPECT_EQ(c->GetElementText(element, 1), kRvDspDefaults) << row;
    const std::uint32_t type = ids[row] >> 8, instance = ids[row] & 0xFF;
    if (type == 4 || type == 10 || type == 21) {
      const std::wstring number = std::to_wstring(instance);
      ASSERT_GT(name.size(), number.size()) << row;
      EXPECT_EQ(name.substr(name.size() - number.size()), number) << "the instance appended: " << Platform::ToUtf8(name);
      if (instance < 10) {
        EXPECT_FALSE(name.size() > 1 && std::iswdigit(name[name.size() - 2])) << Platform::ToUtf8(name);
      }
    }
  }
  EXPECT_EQ(names[17], L"Program Buses 1 - 32");
  EXPECT_EQ(names[18], L"Program Buses 33 - 48");
  EXPECT_EQ(names[19].substr(0, names[19].size() - 1), names[20].substr(0, names[20].size() - 1));
  EXPECT_EQ(names[66].substr(0, names[66].size() - 2), names[19].substr(0, names[19].size() - 1))
      << "one name for every aux row";
  EXPECT_NE(names[6], names[7]) << "types of their own names";

  // The mixer's own plug-ins of a program bus row, an aux row and a numbered EQ: the name stays.
  for (std::uint32_t key : {0x0A03u << 8 | 4, 0x0430u << 8 | 1}) {
    s.app.Undo()->BeginEdit();
    EXPECT_TRUE(c->SetKeyParameter(key, key == (0x0A03u << 8 | 4) ? 8 : -10)) << key;
    s.app.Undo()->EndEdit(L"own");
  }
  c->UpdateObjectsList();
  for (std::uint32_t row : {2u, 66u}) {
    Bo_ns::IQRBEditObject* element = c->GetElementAt(nullptr, row);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element, s.OwnPlugin(ids[row])->AsEO()) << "the row holds the own plug-in: " << row;
    EXPECT_EQ(c->GetElementText(element, 0), names[row]) << row;
    EXPECT_NE(c->GetElementText(element, 1), kRvDspDefaults) << row;
  }
  EXPECT_EQ(c->GetElementText(c->GetElementAt(nullptr, 1), 1), kRvDspDefaults) << "another EQ instance stays";
}

// The selection's rows take the parameter of the index's low byte; an EQ row's parameter 0
// reaches all four EQ instances from one selected row; one step each; undone byte-equal.
TEST(ReviewChannelDefaultRows, IndexTakenInItsLowByteAndTheEQStateThroughOneSelectedRow) {
  RvDspScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto c = s.Make<TEditControllerChParamDefault>(s.mixer->AsMPO()->AsBO());
  const std::string fresh = s.Bytes();

  // Aux Control 1 and 7 (rows 19 and 25), index 0x101 is parameter 1 (the gain).
  RvDspSelect(*c, {19, 25});
  std::size_t steps = s.Steps();
  EXPECT_TRUE(c->SetDefaultParameter(0x101, -10));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set FaderCh Default Parameter");
  ASSERT_NE(s.OwnPlugin(0x0401), nullptr);
  ASSERT_NE(s.OwnPlugin(0x0407), nullptr);
  EXPECT_EQ(s.OwnPlugin(0x0401)->GetParm(1), -10);
  EXPECT_EQ(s.OwnPlugin(0x0407)->GetParm(1), -10);
  EXPECT_EQ(s.Own()->Size(), 2u) << "only the two selected rows";
  const std::string auxSet = s.Bytes();

  // EQ2 alone selected, parameter 0: all four EQ instances.
  RvDspSelect(*c, {1});
  steps = s.Steps();
  EXPECT_TRUE(c->SetDefaultParameter(0, 0));
  EXPECT_EQ(s.Steps(), steps + 1) << "one step";
  for (std::uint32_t i = 1; i <= 4; ++i) {
    ASSERT_NE(s.OwnPlugin(0x0A00 + i), nullptr) << i;
    EXPECT_EQ(s.OwnPlugin(0x0A00 + i)->GetParm(0), 0) << i;
  }
  EXPECT_EQ(s.Own()->Size(), 6u);
  TECIndexSet still;
  c->GetSelectionIndices(still);
  EXPECT_EQ(still, (TECIndexSet{1}));
  for (std::uint32_t row = 0; row < 4; ++row)
    EXPECT_NE(c->GetElementText(c->GetElementAt(nullptr, row), 1), kRvDspDefaults) << "EQ row " << row;

  s.app.Undo()->Undo();
  EXPECT_TRUE(s.Bytes() == auxSet) << "the EQ step undone byte-equal";
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.Bytes() == fresh) << "the aux step undone byte-equal";
}

// A reset of a selection where only some rows hold own plug-ins drops just those in one step; a
// controller that does not edit neither sets nor resets.
TEST(ReviewChannelDefaultRows, ResetOfAMixedSelectionAndAControllerThatDoesNotEdit) {
  RvDspScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto c = s.Make<TEditControllerChParamDefault>(s.mixer->AsMPO()->AsBO());
  const std::string fresh = s.Bytes();
  s.app.Undo()->BeginEdit();
  ASSERT_TRUE(c->SetKeyParameter(0x0401u << 8 | 1, -10));
  ASSERT_TRUE(c->SetKeyParameter(0x0405u << 8 | 1, -6));
  s.app.Undo()->EndEdit(L"two aux");
  c->UpdateObjectsList();
  const std::string two = s.Bytes();

  RvDspSelect(*c, {19, 20, 21});  // Aux Control 1 own, 2 and 3 on the firmware defaults
  const std::size_t steps = s.Steps();
  EXPECT_TRUE(c->ResetToDefaults());
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Reset Ch Param to FW Default");
  EXPECT_EQ(s.OwnPlugin(0x0401), nullptr);
  ASSERT_NE(s.OwnPlugin(0x0405), nullptr) << "a row not selected keeps its plug-in";
  EXPECT_EQ(s.OwnPlugin(0x0405)->GetParm(1), -6);
  TECIndexSet still;
  c->GetSelectionIndices(still);
  EXPECT_EQ(still, (TECIndexSet{19, 20, 21}));
  EXPECT_EQ(c->GetElementText(c->GetElementAt(nullptr, 19), 1), kRvDspDefaults);
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.Bytes() == two) << "the reset undone byte-equal";

  c->SetEditMode(cmOff);
  c->UpdateObjectsList();
  RvDspSelect(*c, {19, 23});
  const std::size_t before = s.Steps();
  EXPECT_FALSE(c->ResetToDefaults());
  EXPECT_FALSE(c->SetDefaultParameter(1, -20));
  EXPECT_EQ(s.Steps(), before);
  EXPECT_TRUE(s.Bytes() == two) << "nothing changed";
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.Bytes() == fresh);
}

// Two of three groups selected: one call changes exactly those, one step; a reset of one group
// brings only it back to the automix plug-in; both undone byte-equal.
TEST(ReviewAutomixGroupParams, OnlySelectedGroupsChangeAndResetTouchesOnlyItsSelection) {
  RvDspScope s;
  ASSERT_NE(s.mixer, nullptr);
  ASSERT_NE(s.Groups(), nullptr);
  auto a = s.Make<TEditControllerAutoMixGroup>(nullptr);
  a->SetContext(s.Groups()->GetBlockObject(), true, nullptr);
  while (s.Groups()->Size() < 3) ASSERT_TRUE(a->ExecuteAction(1, nullptr));
  a->UpdateObjectsList();
  ASSERT_NE(s.GroupPlugin(1), nullptr);
  const std::int32_t middle = s.GroupPlugin(1)->GetParm(1);
  const std::string before = s.Bytes();

  a->ClearSelection(true);
  a->SelectByIndex(0);
  a->SelectByIndex(2);
  ASSERT_EQ(a->GetSelectedCount(), 2u);
  EXPECT_TRUE(a->IsActionEnabled(100));
  EXPECT_TRUE(a->IsActionEnabled(101));
  const std::int32_t target = middle == 55 ? 56 : 55;
  EXPECT_TRUE(a->SetParameter(1, target));
  EXPECT_EQ(s.GroupPlugin(0)->GetParm(1), target);
  EXPECT_EQ(s.GroupPlugin(2)->GetParm(1), target);
  EXPECT_EQ(s.GroupPlugin(1)->GetParm(1), middle) << "the group not selected";
  const std::string set = s.Bytes();

  a->ClearSelection(true);
  a->SelectByIndex(2);
  EXPECT_TRUE(a->ResetToDefaults());
  EXPECT_EQ(s.GroupPlugin(2)->AsBO()->GetID(), 61u * 256u);
  EXPECT_NE(s.GroupPlugin(2)->GetParm(1), target) << "back at the default";
  EXPECT_EQ(s.GroupPlugin(0)->GetParm(1), target) << "the group not selected keeps its value";

  s.app.Undo()->Undo();
  EXPECT_TRUE(s.Bytes() == set) << "the reset undone byte-equal";
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.Bytes() == before) << "the set undone byte-equal";

  a->ClearSelection(true);
  EXPECT_FALSE(a->IsActionEnabled(100));
  EXPECT_FALSE(a->SetParameter(1, target));
  EXPECT_TRUE(s.Bytes() == before);
}
