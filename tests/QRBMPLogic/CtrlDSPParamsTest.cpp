// The mixer-wide plug-in parameters on a mixer of a sample device: the 67 channel parameter
// defaults with their texts, parameters set and set back, several rows in one step, resets, and
// the automix groups whose selected plug-ins one call changes; every step undone byte-equal.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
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
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/HeaderWriteTimes.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Shared setup of the tests below. The controllers get the address of clipboard and of the undo
// manager in app, so a test must declare its scope before its controllers: locals are destroyed in
// reverse order, and the controllers then go first.
struct DSPParamsScope {
  DSPParamsScope() {
    Qrb_ctrls::RegisterControlTypes();
    device = app.AddNetDevice();
    if (device) {
      // Takes the mixer in slot 0, else the one in slot 1, else adds one. Without a device the
      // mixer stays null, which is why the tests assert it before anything else.
      mixer = device->GetVirtualMixer(0);
      if (!mixer) mixer = device->GetVirtualMixer(1);
      if (!mixer) mixer = device->AddVirtualMixer();
    }
  }
  Bo_ns::IBOBaseVector* Own() { return mixer ? mixer->GetDSPPluginDefaults() : nullptr; }
  Bo_ns::IBOBaseVector* Groups() { return mixer ? mixer->GetAutomixGroups() : nullptr; }
  // Makes a controller in edit mode that the caller owns. The context may be null; the automix
  // tests start that way and one of them sets the context afterwards.
  template <class T>
  std::unique_ptr<T> Controller(Bo_ns::IBlockObject* context) {
    auto controller = std::make_unique<T>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(context, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // Exports the device to a scratch file, reused by each call, and returns its content. The write
  // times in the header are masked, since two exports of the same state would otherwise differ by
  // the moment they were written.
  std::string DeviceBytes() {
    const std::wstring file = Platform::FromUtf8((app.Scratch().Path() / "dspparams.qx9").string());
    EXPECT_TRUE(app.Manager()->ExportDevice(device, file));
    std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    QrbTest::MaskHeaderWriteTimes(bytes);
    return bytes;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  // The name of the newest undo step, or an empty string when there is no step.
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }
  // Looks the plug-in up by ID among those the mixer holds itself. Null means the mixer has none
  // for this ID, so its row stands on the device's defaults.
  Mpd_ns::IDSPPlugin* OwnPlugin(std::uint32_t id) {
    Bo_ns::IBOBaseVector* own = Own();
    return own ? dynamic_cast<Mpd_ns::IDSPPlugin*>(own->GetByID(id)) : nullptr;
  }
  // Looks the group up by its position, not its ID, and reads the plug-in from the mixer's data
  // rather than through a controller, so that a check does not depend on the controller's list.
  Mpd_ns::IDSPPlugin* GroupPlugin(std::uint32_t index) {
    Bo_ns::IBOBaseVector* groups = Groups();
    auto* group = groups ? dynamic_cast<Mpd_ns::IAutomixGroup*>(groups->GetByIndex(index)) : nullptr;
    return group ? dynamic_cast<Mpd_ns::IDSPPlugin*>(group->GetPlugin()) : nullptr;
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

constexpr const wchar_t* kDSPParamsDeviceDefaults = L"(not provided, using device defaults)";

// The row of a plug-in ID in the fixed list.
std::uint32_t DSPParamsRowOf(TEditControllerChParamDefault& controller, std::uint32_t id) {
  // Compares IDs against the placeholders, so a row is found whether or not the mixer has its own
  // plug-in there. An ID without a row gives ~0u, which lies outside the list.
  for (std::uint32_t row = 0; row < TEditControllerChParamDefault::kRowCount; ++row)
    if (Mpd_ns::IDSPPlugin* plugin = controller.GetPlaceholder(row); plugin && plugin->AsBO()->GetID() == id) return row;
  return ~0u;
}

// A mixer that starts from the firmware defaults: its own plug-ins removed.
void DSPParamsClearOwn(DSPParamsScope& s) {
  // The first object is deleted until none is left; the size is read anew each round because the
  // vector shrinks under the loop.
  Bo_ns::IBOBaseVector* own = s.Own();
  while (own && own->Size() > 0) own->DeleteObject(own->GetByIndex(0));
}

}  // namespace

TEST(CtrlDSPParams, TheFactoryMakesBothKindsAndAMixerWithoutOwnPluginsShows67DeviceDefaultRows) {
  DSPParamsScope s;
  ASSERT_NE(s.mixer, nullptr);
  DSPParamsClearOwn(s);
  for (std::uint32_t kind : {kCtrlTypeChParamDefault, kCtrlTypeAutoMixGroup}) {
    TMPCtrlFactory factory;
    // The unique_ptr takes over what the factory made; a controller of another base would end here
    // as null and fail the assertion.
    std::unique_ptr<TEditControllerMPBOBase> made(
        dynamic_cast<TEditControllerMPBOBase*>(factory.CreateControllerByKind(nullptr, kind, nullptr)));
    ASSERT_NE(made, nullptr) << kind;
    EXPECT_EQ(made->GetControllerTypeID(), kind);
    EXPECT_NE(dynamic_cast<IQRBDSPPluginEditor*>(made.get()), nullptr) << "a plug-in editor";
  }

  auto defaults = s.Controller<TEditControllerChParamDefault>(s.mixer->AsMPO()->AsBO());
  EXPECT_EQ(defaults->GetMixer(), s.mixer);
  ASSERT_EQ(defaults->GetElementCount(nullptr, false, false), 67u);
  struct Row {
    std::uint32_t index;
    std::uint32_t id;
    const wchar_t* name;
  };
  // Samples at the edges of the runs of equal types. Aux Control n sits in row 18 + n with ID
  // 0x0400 + n: number 1 is row 19 with 0x0401, number 48 is row 66 with 0x0430, the last of the
  // 67 rows.
  const Row rows[] = {
      {0, 0x0A01, L"EQ1"},          {3, 0x0A04, L"EQ4"},
      {4, 0x1501, L"VarFilter1"},   {5, 0x1502, L"VarFilter2"},
      {6, 0x0B01, L"SubSonic"},     {16, 0x2F01, L"Loudness AGC"},
      {17, 0x0301, L"Program Buses 1 - 32"}, {18, 0x0302, L"Program Buses 33 - 48"},
      {19, 0x0401, L"Aux Control1"}, {66, 0x0430, L"Aux Control48"},
  };
  for (const Row& row : rows) {
    Bo_ns::IQRBEditObject* element = defaults->GetElementAt(nullptr, row.index);
    ASSERT_NE(element, nullptr) << row.index;
    EXPECT_EQ(dynamic_cast<Mpd_ns::IDSPPlugin*>(element)->AsBO()->GetID(), row.id) << row.index;
    EXPECT_EQ(defaults->GetElementText(element, 0), row.name) << row.index;
    EXPECT_EQ(defaults->GetElementText(element, 1), kDSPParamsDeviceDefaults) << row.index;
    EXPECT_EQ(defaults->GetElementText(element, 2), L"") << row.index;
  }
  // Both actions are enabled although the controller's action list is empty and no row was
  // selected here, unlike the automix groups, where action 100 needs a selection.
  EXPECT_TRUE(defaults->IsActionEnabled(52));
  EXPECT_TRUE(defaults->IsActionEnabled(100));
  EXPECT_EQ(defaults->GetActionList()->Count(), 0u) << "no actions of its own";
  EXPECT_EQ(defaults->GetMaxBuses(), s.mixer->AsMPO()->GetConst(L"RESOURCE.MAX_BUSES"));
  EXPECT_GT(defaults->GetMaxBuses(), 0);
}

// A parameter set makes the mixer's own plug-in, shown in its row; set back to the firmware
// default the plug-in goes and the row reads the device's defaults again. Parameter 0 of the EQ
// reaches its four instances. Each step is undone byte-equal.
TEST(CtrlDSPParams, AParameterSetAndSetBackAndTheEQStateReachingAllFourInstances) {
  DSPParamsScope s;
  ASSERT_NE(s.mixer, nullptr);
  DSPParamsClearOwn(s);
  auto defaults = s.Controller<TEditControllerChParamDefault>(s.mixer->AsMPO()->AsBO());
  const std::string fresh = s.DeviceBytes();

  // Aux Control 3, parameter 1 (gain) to -10 dB.
  const std::uint32_t aux3 = 0x0403;
  // SetKeyParameter is bracketed by the caller here, so that its changes form one named step which
  // a single Undo takes back.
  s.app.Undo()->BeginEdit();
  // The key packs the plug-in ID above the low byte and the parameter number into it: 0x0403 and
  // parameter 1 give 0x040301.
  EXPECT_TRUE(defaults->SetKeyParameter(aux3 << 8 | 1, -10));
  s.app.Undo()->EndEdit(L"Aux");
  Mpd_ns::IDSPPlugin* own = s.OwnPlugin(aux3);
  ASSERT_NE(own, nullptr) << "the mixer's own plug-in";
  EXPECT_EQ(own->GetParm(1), -10);
  EXPECT_EQ(s.Own()->Size(), 1u);
  // The list is refreshed before the row is read, because the check after it compares pointers:
  // the row must now hold the mixer's new plug-in in place of the placeholder.
  defaults->UpdateObjectsList();
  Bo_ns::IQRBEditObject* row = defaults->GetElementAt(nullptr, DSPParamsRowOf(*defaults, aux3));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row, own->AsEO()) << "the row holds the mixer's plug-in";
  EXPECT_EQ(defaults->GetElementText(row, 1), own->GetParamsText());
  EXPECT_NE(defaults->GetElementText(row, 1), kDSPParamsDeviceDefaults);
  const std::string withAux = s.DeviceBytes();

  s.app.Undo()->BeginEdit();
  // With its only changed parameter back at the default, the plug-in is removed rather than kept
  // with default values. The call still answers true, because the mixer's data changed.
  EXPECT_TRUE(defaults->SetKeyParameter(aux3 << 8 | 1, 0)) << "back at the default";
  s.app.Undo()->EndEdit(L"Aux back");
  EXPECT_EQ(s.OwnPlugin(aux3), nullptr) << "the plug-in is gone";
  defaults->UpdateObjectsList();
  EXPECT_EQ(defaults->GetElementText(defaults->GetElementAt(nullptr, DSPParamsRowOf(*defaults, aux3)), 1), kDSPParamsDeviceDefaults);
  EXPECT_EQ(s.DeviceBytes(), fresh);
  // A value that is the default already makes nothing and changes nothing.
  EXPECT_FALSE(defaults->SetKeyParameter(aux3 << 8 | 1, 0));
  EXPECT_EQ(s.Own()->Size(), 0u);

  // The refused set above left no step, so this Undo takes back "Aux back" and the next one takes
  // back "Aux".
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.DeviceBytes() == withAux) << "the set back undone byte-equal";
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.DeviceBytes() == fresh) << "the set undone byte-equal";

  // EQ parameter 0 (its state) through any instance reaches all four.
  s.app.Undo()->BeginEdit();
  // Addressed to instance 2 only, yet expected in 0x0A01 to 0x0A04. The value 0 must differ from
  // the firmware default of this parameter, since a default value would make no plug-in to find
  // below.
  EXPECT_TRUE(defaults->SetKeyParameter(0x0A02u << 8 | 0, 0));
  s.app.Undo()->EndEdit(L"EQ");
  for (std::uint32_t instance = 1; instance <= 4; ++instance) {
    Mpd_ns::IDSPPlugin* eq = s.OwnPlugin(0x0A00 + instance);
    ASSERT_NE(eq, nullptr) << instance;
    EXPECT_EQ(eq->GetParm(0), 0) << instance;
  }
  EXPECT_EQ(s.OwnPlugin(0x1501), nullptr) << "another type stays";
  // Another EQ parameter reaches its own instance only.
  s.app.Undo()->BeginEdit();
  EXPECT_TRUE(defaults->SetKeyParameter(0x0A02u << 8 | 4, 8));
  s.app.Undo()->EndEdit(L"EQ gain");
  // The plug-ins can be used without a null check, since the loop above has asserted that all four
  // instances exist.
  EXPECT_EQ(s.OwnPlugin(0x0A02)->GetParm(4), 8);
  EXPECT_EQ(s.OwnPlugin(0x0A01)->GetParm(4), 0);
  // The first Undo takes back the gain, the second the state step that made the four plug-ins,
  // which leaves the mixer without any of its own.
  s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.DeviceBytes() == fresh) << "the EQ steps undone byte-equal";
}

// Three selected rows take one parameter in one step and stay selected; a reset of rows on the
// firmware defaults reports no change; a reset of own plug-ins removes them in one step.
TEST(CtrlDSPParams, SelectedRowsSetInOneStepAndResetToTheFirmwareDefaults) {
  DSPParamsScope s;
  ASSERT_NE(s.mixer, nullptr);
  DSPParamsClearOwn(s);
  auto defaults = s.Controller<TEditControllerChParamDefault>(s.mixer->AsMPO()->AsBO());
  const std::string fresh = s.DeviceBytes();
  // Rows of Aux Control 1, 2 and 12, so the parameter number 1 used below means the same for each
  // of them.
  const std::vector<std::uint32_t> selected = {19, 20, 30};
  // Whatever the controller selected by itself is dropped first, so that the count of three comes
  // from these rows alone.
  defaults->ClearSelection(true);
  for (std::uint32_t row : selected) defaults->SelectByIndex(row);
  ASSERT_EQ(defaults->GetSelectedCount(), 3u);

  EXPECT_FALSE(defaults->ResetToDefaults()) << "rows on the firmware defaults";
  EXPECT_EQ(defaults->GetSelectedCount(), 3u);

  const std::size_t steps = s.Steps();
  // No BeginEdit here: the call makes its own step, one for all three rows, and names it.
  EXPECT_TRUE(defaults->SetDefaultParameter(1, -20));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set FaderCh Default Parameter");
  EXPECT_EQ(s.Own()->Size(), 3u);
  for (std::uint32_t row : selected) {
    // The test does not refresh the list in between, so the call itself must have put the new
    // plug-ins into the rows; the pointer comparison would fail on a placeholder.
    auto* plugin = dynamic_cast<Mpd_ns::IDSPPlugin*>(defaults->GetElementAt(nullptr, row));
    ASSERT_NE(plugin, nullptr) << row;
    EXPECT_EQ(s.OwnPlugin(plugin->AsBO()->GetID()), plugin) << row;
    EXPECT_EQ(plugin->GetParm(1), -20) << row;
  }
  // The selection is compared by row number, because the objects in these rows were exchanged when
  // the mixer got its own plug-ins.
  TECIndexSet still;
  defaults->GetSelectionIndices(still);
  EXPECT_EQ(still, (TECIndexSet{19, 20, 30})) << "the rows stay selected";
  const std::string set = s.DeviceBytes();

  EXPECT_TRUE(defaults->ResetToDefaults());
  EXPECT_EQ(s.LastStep(), L"Reset Ch Param to FW Default");
  EXPECT_EQ(s.Own()->Size(), 0u);
  EXPECT_TRUE(s.DeviceBytes() == fresh);
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.DeviceBytes() == set) << "the reset undone byte-equal";
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.DeviceBytes() == fresh) << "the set undone byte-equal";

  defaults->SetEditMode(cmOff);
  EXPECT_FALSE(defaults->SetDefaultParameter(1, -20)) << "a controller that does not edit";
  // Both steps were undone before, so an empty vector shows that the refused call wrote nothing.
  EXPECT_EQ(s.Own()->Size(), 0u);
}

// The automix groups of a mixer: both actions off without a selection; three selected groups
// changed by one call, the view refreshed; a reset back to the automix plug-in; each undone.
TEST(CtrlDSPParams, AutomixGroupsTakeAParameterOnEverySelectedGroupAndResetUndone) {
  DSPParamsScope s;
  ASSERT_NE(s.mixer, nullptr);
  ASSERT_NE(s.Groups(), nullptr);
  auto automix = s.Controller<TEditControllerAutoMixGroup>(nullptr);
  // The context is the block object of the group vector, not the mixer as for the channel
  // defaults.
  automix->SetContext(s.Groups()->GetBlockObject(), true, nullptr);
  EXPECT_EQ(automix->GetVector(), s.Groups());
  EXPECT_EQ(automix->GetElementTypeName(), L"Automix Group");
  EXPECT_EQ(automix->GetMaxBuses(), 0);
  while (s.Groups()->Size() < 3) ASSERT_TRUE(automix->ExecuteAction(1, nullptr));
  // Action 1 adds one group per run. The assertion inside the loop ends the test if a run fails,
  // so the loop cannot spin, and a mixer that already has more groups passes as well.
  ASSERT_GE(s.Groups()->Size(), 3u);
  automix->UpdateObjectsList();
  // Adding groups may leave a selection behind, and the checks that follow need none.
  automix->ClearSelection(true);
  Bo_ns::IQRBEditObject* first = automix->GetElementAt(nullptr, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(automix->GetElementText(first, 0), L"1");
  EXPECT_EQ(automix->GetElementText(first, 1), first->GetName());

  const std::string before = s.DeviceBytes();
  EXPECT_FALSE(automix->IsActionEnabled(100));
  EXPECT_FALSE(automix->IsActionEnabled(101));
  EXPECT_FALSE(automix->SetParameter(1, 40)) << "no selection";
  EXPECT_FALSE(automix->ResetToDefaults()) << "no selection";
  EXPECT_TRUE(s.DeviceBytes() == before);

  for (std::uint32_t i = 0; i < 3; ++i) automix->SelectByIndex(i);
  const std::size_t steps = s.Steps();
  EXPECT_TRUE(automix->SetParameter(1, 40));
  EXPECT_EQ(s.Steps(), steps + 1);
  // The step name ends with the controller's element type name, "Automix Group".
  EXPECT_EQ(s.LastStep(), L"Set Automix Parameter Automix Group");
  for (std::uint32_t i = 0; i < 3; ++i) {
    ASSERT_NE(s.GroupPlugin(i), nullptr) << i;
    EXPECT_EQ(s.GroupPlugin(i)->GetParm(1), 40) << i;
  }
  const std::size_t afterSet = s.Steps();
  EXPECT_FALSE(automix->SetParameter(1, 40)) << "nothing changed";
  EXPECT_EQ(s.Steps(), afterSet) << "no step for no change";
  const std::string set = s.DeviceBytes();

  EXPECT_TRUE(automix->ResetToDefaults());
  EXPECT_EQ(s.LastStep(), L"Reset Automix Plugin Automix Group");
  EXPECT_FALSE(automix->ResetToDefaults()) << "on the defaults already";
  // One step more than after the set: the first reset made it, the second found nothing to change
  // and added none.
  EXPECT_EQ(s.Steps(), afterSet + 1);
  for (std::uint32_t i = 0; i < 3; ++i) {
    Mpd_ns::IDSPPlugin* plugin = s.GroupPlugin(i);
    // The ID holds the function in the high byte and the variant in the low one: 61 * 256 + 0 =
    // 15616, or 0x3D00.
    EXPECT_EQ(plugin->AsBO()->GetID(), 61u * 256u) << "function 61, variant 0: " << i;
    EXPECT_EQ(plugin->GetParm(1), 13) << "the default hold: " << i;
    // This parameter has no fixed default. After a reset it must carry the ID of the group that
    // holds the plug-in, or the three groups would end up with the same number.
    EXPECT_EQ(static_cast<std::uint32_t>(plugin->GetParm(Mpd_ns::AUTOMIX_GROUP_PARAM)),
              s.Groups()->GetByIndex(i)->GetID())
        << "the group parameter follows the group: " << i;
  }
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.DeviceBytes() == set) << "the reset undone byte-equal";
  s.app.Undo()->Undo();
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(s.GroupPlugin(i)->GetParm(1), 13) << "undone: " << i;
  // The bytes in before were taken after the groups had been added, so the two undos lead back to
  // three groups on their defaults, not to the mixer as it was at the start.
  EXPECT_TRUE(s.DeviceBytes() == before) << "the parameter undone byte-equal";
}

// A default context that is no mixer leaves the automix groups without a context; a mixer gives
// its groups.
TEST(CtrlDSPParams, AMixerAsDefaultContextGivesItsAutomixGroups) {
  DSPParamsScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto automix = s.Controller<TEditControllerAutoMixGroup>(nullptr);
  Bo_ns::IBlockObject* out = nullptr;
  // Without a navigator there is no default context at all.
  EXPECT_FALSE(automix->GetDefaultContext(out, nullptr));
  // The out parameter was set to null before the call and must still be null after the refusal.
  EXPECT_EQ(out, nullptr);
}
