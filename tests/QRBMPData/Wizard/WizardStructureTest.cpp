// The wizard's structural changes on the sample's wizard console: the fader count and the fader
// modules it brings, the core type and its mode, the multi-I/O boxes, the option modules and the
// reconnection of the core's ports.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"
#include "support/SampleWizardDevice.h"

using namespace Mpd_ns;

namespace {

// The sample's wizard console read into a wizard data whose callbacks reach the helper.
struct StructureScope {
  // Builds the chain in dependency order: the device, the data read from it, the helper that works
  // on both, then the link from data to helper and the global configuration. A test must check
  // that helper is set before it uses anything else here.
  StructureScope() {
    device = QrbTest::AddSampleWizardDevice(s.manager);
    // Without a device both data and helper stay null, so the ASSERT_NE on helper at the start of
    // a test stops it before a null device is used.
    if (!device) return;
    data = std::make_unique<TWizardData>(device);
    data->Reset();
    helper = std::make_unique<TWizardsConfigHelper>(data.get(), GetModelHWInfoDB(), device);
    data->SetChangeOperations(helper.get());
    helper->InitWizardGlobalConfig();
  }
  ~StructureScope() {
    // The data keeps a plain pointer to the helper. Members are destroyed in reverse order, the
    // helper before the data, so the link is cut here while both still exist.
    if (data) data->SetChangeOperations(nullptr);
  }
  IIOUnit* Core() { return device->GetIOUnit(1); }
  // A null unit gives 0 instead of a crash. That is why a freed box number shows as 0 in the texts
  // below, as in "30 0 ".
  static std::uint32_t ID(IIOUnit* unit) { return unit ? unit->AsMPO()->AsBO()->GetID() : 0; }
  static std::uint32_t ID(Bo_ns::IBlockObject* block) { return block ? block->GetID() : 0; }
  static std::wstring Label(IIOUnit* unit) {
    return unit ? unit->AsMPO()->AsEO()->GetLabel()->GetText() : L"";
  }
  // Each ID is followed by a space, the last one too: one unit gives "30 ", an empty list gives
  // "". The expected texts in the tests depend on that trailing space.
  std::wstring List(const std::vector<Bo_ns::IBlockObject*>& units) {
    std::wstring text;
    for (Bo_ns::IBlockObject* unit : units) text += Platform::FormatW(L"%u ", ID(unit));
    return text;
  }
  std::wstring Modules() { return List(data->GetFaderModules()); }
  std::wstring Boxes() { return List(data->GetMultiIOBoxes()); }
  // The core's ports with the unit at each, "port:unit", in port order.
  std::wstring CorePorts() {
    std::wstring text;
    // Ports without a unit are left out, so the text "5:13 8:41 " means unit 13 at port 5, unit 41
    // at port 8 and nothing between. The USB and Ember ports lie above 14 and are checked on their
    // own.
    for (std::uint32_t port = 1; port <= 14; ++port)
      if (IIOUnit* unit = Core()->GetUnitAtPort(port))
        text += Platform::FormatW(L"%u:%u ", port, ID(unit));
    return text;
  }
  std::uint32_t Units() { return device->GetIOUnits()->Size(); }
  std::uint32_t Faders() { return data->GetPropertyUInt32(L"FaderCount"); }
  // A box of the part connected at the core port.
  IIOUnit* BoxAt(std::uint32_t port, std::uint32_t type = QrbTest::kSampleBoxAIO8) {
    IIOUnit* box = QrbTest::InsertWizardUnit(device, type, 0);
    // A failed connection is reported with its port, but the unit is still returned, because a
    // fatal assertion cannot be used in a function that returns a value. The box is in the device
    // but not yet in the wizard's box list; the caller puts it there.
    EXPECT_TRUE(QrbTest::ConnectToCore(device, port, box, type == 1601 ? 2 : 1)) << port;
    return box;
  }
  std::uint32_t FaderChannels() { return device->GetAudio()->GetFaderChannels()->Size(); }

  // Declared first and so destroyed last: the data and the helper below work on a device that was
  // added through this scope's manager.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = nullptr;
  std::unique_ptr<TWizardData> data;
  std::unique_ptr<TWizardsConfigHelper> helper;
};

// Matches a part of the line, so whatever else the log writes on it does not matter.
bool Logged(const std::vector<std::wstring>& lines, const std::wstring& text) {
  for (const std::wstring& line : lines)
    if (line.find(text) != std::wstring::npos) return true;
  return false;
}

constexpr std::uint32_t kLinkEth = 1601;
// The third wizard core (mode 3: two fader modules, two boxes, USB audio, the Ember port) and
// the Ember gateway.
constexpr std::uint32_t kCoreW3 = 4150;
constexpr std::uint32_t kGateE = 222;
constexpr std::uint32_t kUSBPort = 15;
constexpr std::uint32_t kEmberPort = 500;

}  // namespace

// The console starts at 12 faders: four in the central section and four in each of modules 13 and
// 15. A count of 16 therefore needs a third module, which must find room beside the boxes. Each
// row runs on a fresh console, so no row sees the changes of another.
TEST(WizardFaders, TheFaderCountAddsAndRemovesModulesWithinItsLimit) {
  struct Case {
    const char* name;
    // 0 the sample; 1 its box moved to the second fader port; 2 a second box (every box used).
    int setup;
    std::uint32_t count;
    bool accepted;
    std::uint32_t faders;
    // Null where a module is inserted, since its ID is given at insertion and not known here.
    const wchar_t* modules;
  };
  const Case cases[] = {
      {"the current count", 0, 12, false, 12, L"13 15 "},
      {"16 with a box at a fader port", 1, 16, true, 16, nullptr},
      {"17 with a box at a fader port", 1, 17, false, 12, L"13 15 "},
      {"16 with every box in use", 2, 16, false, 12, L"13 15 "},
      {"10 with every box in use", 2, 10, true, 10, L"13 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StructureScope scope;
    ASSERT_NE(scope.helper, nullptr);
    // The new box becomes the whole list; unit 30 stays in the device but no longer counts as a
    // wizard box. Port 6 is free for it because module 15 does not sit at the port of the second
    // module.
    if (c.setup == 1) scope.data->SetMultiIOBoxes({scope.BoxAt(6)});
    if (c.setup == 2) {
      std::vector<IIOUnit*> boxes = {scope.device->GetIOUnit(30), scope.BoxAt(3)};
      scope.data->SetMultiIOBoxes(boxes);
    }
    // Counted after the setup, which itself may insert a unit.
    const std::uint32_t units = scope.Units();
    // These are message boxes, not multi-I/O boxes: the recorder collects the codes of the
    // messages shown from here on.
    QrbTest::MessageBoxRecorder boxes;
    scope.data->SetPropertyUInt32(L"FaderCount", c.count);
    EXPECT_EQ(scope.Faders(), c.faders);
    if (c.modules) {
      EXPECT_EQ(scope.Modules(), c.modules);
    }
    // Asking for the 12 faders the console already has changes nothing, yet it is no refusal and
    // must show no message. A real refusal, such as 17, shows exactly one.
    const bool refused = !c.accepted && c.count != 12;
    EXPECT_EQ(boxes.codes, refused ? std::vector<std::uint32_t>{WIZ_MSG_FADER_COUNT}
                                   : std::vector<std::uint32_t>{});
    if (!c.accepted) {
      EXPECT_EQ(scope.Units(), units);
    }
    // Whatever the row led to, asking again for the count now in force reports that nothing
    // changed.
    EXPECT_EQ(WizChangeFaderCount(scope.data.get(), scope.Faders()), false);
  }
}

// Goes from 12 faders to 16, then to 4, then to 8. With four faders in the central section this
// means three modules, none and one, so one run covers adding, emptying the list and starting it
// again.
TEST(WizardFaders, GoingUpInsertsLabelledModulesAndGoingDownDeletesTheLastFirst) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  scope.data->SetPropertyUInt32(L"FaderCount", 16);
  ASSERT_EQ(scope.data->GetFaderModules().size(), 3u);
  auto* added = dynamic_cast<IIOUnit*>(scope.data->GetFaderModules().back());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetTypeID(), QrbTest::kSampleFader4W);
  EXPECT_EQ(StructureScope::Label(added), L"FaderModule-3");
  // A new module joins mixer 0, so that the module type's default unit is found through it.
  ASSERT_NE(added->AsVirtualMixerChild(), nullptr);
  EXPECT_EQ(added->AsVirtualMixerChild()->GetMixerNumber(), 0u);
  EXPECT_NE(added->GetDefaultUnit(true), nullptr);
  EXPECT_EQ(scope.Faders(), 16u);
  // The ID is kept now because the next change deletes the module, after which the pointer must
  // not be used.
  const std::uint32_t third = StructureScope::ID(added);
  // The order of deletion leaves no trace in the device, so it is read from the log.
  std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
    scope.data->SetPropertyUInt32(L"FaderCount", 4);
  });
  EXPECT_EQ(scope.Modules(), L"");
  EXPECT_EQ(scope.Faders(), 4u);
  // Deleted from the end of the list.
  std::vector<std::uint32_t> deleted;
  // The outer loop walks the lines, so the IDs are gathered in the order they were logged,
  // whatever the order of the inner list. The brackets in the searched text keep 13 from matching
  // a longer number that ends in 13.
  for (const std::wstring& line : lines)
    for (std::uint32_t id : {third, 15u, 13u})
      if (line.find(Platform::FormatW(L"Delete Unit (%u)", id)) != std::wstring::npos)
        deleted.push_back(id);
  EXPECT_EQ(deleted, (std::vector<std::uint32_t>{third, 15u, 13u}));
  // The desk of the central section alone.
  EXPECT_EQ(scope.device->GetIOUnit(11)->GetTypeID(), 2402u);
  // Eight faders are the central four and one module, and unit 11 gets back the desk type it had
  // to give up at four.
  scope.data->SetPropertyUInt32(L"FaderCount", 8);
  EXPECT_EQ(scope.device->GetIOUnit(11)->GetTypeID(), QrbTest::kSampleDesk12);
  EXPECT_EQ(scope.data->GetFaderModules().size(), 1u);
}

TEST(WizardFaders, TheModuleTypeRelabelsByListPosition) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  // The last module's default unit lives in its mixer.
  for (std::uint32_t id : {13u, 15u})
    scope.device->GetIOUnit(id)->AsVirtualMixerChild()->SetMixerNumber(0);
  EXPECT_TRUE(WizChangeFaderModuleType(scope.data.get(), QrbTest::kSampleFader4W));
  // The second module sits at the port of module 3 and is labelled by its place in the list.
  EXPECT_EQ(StructureScope::Label(scope.device->GetIOUnit(13)), L"FaderModule-1");
  EXPECT_EQ(StructureScope::Label(scope.device->GetIOUnit(15)), L"FaderModule-2");
  EXPECT_EQ(scope.data->GetPropertyUInt32(L"FaderType"), QrbTest::kSampleFader4W);
  // With no module in the list there is nothing to retype, and the call says so with false.
  scope.data->SetFaderModules({});
  EXPECT_FALSE(WizChangeFaderModuleType(scope.data.get(), QrbTest::kSampleFader4W));
}

// The second core's mode holds one fader module, and a module that fills the mode costs one box.
// Twelve faders mean two modules and fail on the modules; eight mean one module, which then leaves
// no room for the box. The first row still has its box but shows the fader message alone, so the
// first failed check ends the attempt.
TEST(WizardFaders, ACoreTypeWhoseModeHoldsTooLittleIsRefusedBeforeAnythingChanges) {
  struct Case {
    const char* name;
    // Fader count set first; with removeBox the box goes too.
    std::uint32_t faders;
    bool removeBox;
    std::vector<std::uint32_t> codes;
  };
  const Case cases[] = {
      {"two modules where one fits", 12, false, {WIZ_MSG_FADERS_FOR_CORE}},
      {"a box where the one module fills the mode", 8, false, {WIZ_MSG_BOXES_FOR_CORE}},
      {"one module and no box", 8, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StructureScope scope;
    ASSERT_NE(scope.helper, nullptr);
    scope.data->SetPropertyUInt32(L"FaderCount", c.faders);
    // Type 0 for a box number removes the box.
    if (c.removeBox) scope.data->SetPropertyUInt32(L"MultiIOModule_1_Type", 0);
    const std::wstring ports = scope.CorePorts();
    // Created after the setup, so that messages from changing the count or removing the box are
    // not counted.
    QrbTest::MessageBoxRecorder boxes;
    scope.data->SetPropertyUInt32(L"DSPControllerType", QrbTest::kSampleCoreW2);
    EXPECT_EQ(boxes.codes, c.codes);
    const bool changed = c.codes.empty();
    EXPECT_EQ(scope.Core()->GetTypeID(), changed ? QrbTest::kSampleCoreW2 : QrbTest::kSampleCoreW1);
    EXPECT_EQ(scope.data->GetPropertyUInt32(L"DSPControllerType"),
              changed ? QrbTest::kSampleCoreW2 : QrbTest::kSampleCoreW1);
    // The mode is held in two places, the wizard data and the device's WizMode property. Both must
    // follow the core, or both must stay when the change is refused.
    EXPECT_EQ(scope.data->GetWizMode(), changed ? 2u : 1u);
    EXPECT_EQ(scope.device->GetPropertyUInt8(L"WizMode"), changed ? 2u : 1u);
    EXPECT_EQ(scope.data->GetWizardFlags() & 0x2u, 0u);
    // The same port text as before shows that the refusal came before any unit was disconnected.
    if (!changed) {
      EXPECT_EQ(scope.CorePorts(), ports);
    }
  }
}

TEST(WizardFaders, ACoreTypeChangeReconnectsEveryRoleAtItsPortsOfTheNewMode) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  // One module and no box is what the second core's mode accepts; with more, the type change below
  // would be refused and nothing would be reconnected.
  scope.data->SetPropertyUInt32(L"FaderCount", 8);
  scope.data->SetPropertyUInt32(L"MultiIOModule_1_Type", 0);
  EXPECT_EQ(scope.CorePorts(), L"5:13 8:41 9:40 10:16 12:20 14:2 ");
  std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
    scope.data->SetPropertyUInt32(L"DSPControllerType", QrbTest::kSampleCoreW2);
  });
  EXPECT_EQ(scope.Core()->GetTypeID(), QrbTest::kSampleCoreW2);
  // The fitting done again gives the core its DSP in its slot.
  EXPECT_EQ(scope.CorePorts(), L"5:13 8:41 9:40 10:16 12:20 14:2 ");
  // The roles in their order: the central module, the DSP, the Dante module, then the fader
  // module.
  std::vector<std::wstring> order;
  // Each line is cut to start at "Wizard:", so anything the log puts before it cannot disturb the
  // exact comparison. Units 40 and 20 at ports 9 and 12 keep their places without a line of their
  // own.
  for (const std::wstring& line : lines)
    if (line.find(L"Wizard: Reconnect Unitype") != std::wstring::npos) order.push_back(line.substr(line.find(L"Wizard:")));
  EXPECT_EQ(order, (std::vector<std::wstring>{L"Wizard: Reconnect Unitype 2202 to Core port 10.",
                                              L"Wizard: Reconnect Unitype 3101 to Core port 14.",
                                              L"Wizard: Reconnect Unitype 1401 to Core port 8.",
                                              L"Wizard: Reconnect Unitype 8953 to Core port 5."}));
  EXPECT_TRUE(Logged(lines, L"Wizard: Start reconnecting all ports of PA Core"));
  EXPECT_TRUE(scope.helper->IsConfigValid(scope.data.get()));
}

// Four faders need no module, so the small core's mode is not filled and one box may stay, unlike
// the case of eight faders with a box. The second box has to go before the core can change without
// a message.
TEST(WizardFaders, TheSetupForFourFadersKeepsTheLowestBoxAndTakesTheSmallCore) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  IIOUnit* second = scope.BoxAt(3);
  scope.data->SetMultiIOBoxes({scope.device->GetIOUnit(30), second});
  // Kept for the lookup after the setup, which deletes the unit behind the pointer.
  const std::uint32_t secondID = StructureScope::ID(second);
  QrbTest::MessageBoxRecorder boxes;
  scope.helper->SetFaderSetup(QrbTest::kSampleFader4W, 4);
  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{});
  EXPECT_EQ(scope.Modules(), L"");
  // The removed box leaves an empty place in the list rather than a shorter list, so number 2
  // reads as 0.
  EXPECT_EQ(scope.Boxes(), L"30 0 ");
  EXPECT_EQ(scope.device->GetIOUnit(secondID), nullptr);
  EXPECT_EQ(scope.Core()->GetTypeID(), QrbTest::kSampleCoreW2);
  EXPECT_EQ(scope.data->GetPropertyUInt32(L"SetDSPType_UseDefaultMode"), 1u);
  EXPECT_EQ(scope.data->GetWizMode(), 2u);
}

TEST(WizardBoxes, BoxesAreRetypedAddedAndRemovedAtTheirNumbers) {
  struct Case {
    const char* name;
    std::uint32_t box;
    std::uint32_t type;
    // Decides what happens above the maximum of two boxes: 0 asks the user, 1 goes ahead and 2
    // refuses, the last two without a question.
    std::uint32_t mode;
    int answer;
    bool result;
    // Null where a box is inserted and its ID is not known beforehand. In the other rows a retyped
    // box keeps ID 30 and a removed one leaves 0.
    const wchar_t* boxes;
    std::vector<std::uint32_t> codes;
  };
  const Case cases[] = {
      {"the type it has", 1, QrbTest::kSampleBoxAIO8, 0, Qrbinfo_ns::kAnswerOk, false, L"30 ", {}},
      {"a new type", 1, 1102, 0, Qrbinfo_ns::kAnswerOk, true, L"30 ", {}},
      {"box 2 added", 2, 1102, 0, Qrbinfo_ns::kAnswerOk, true, nullptr, {}},
      {"above the maximum, answered no", 3, 1102, 0, Qrbinfo_ns::kAnswerNo, false, L"30 ",
       {WIZ_MSG_ASK_CORE_4143}},
      {"above the maximum, answered yes", 3, 1102, 0, Qrbinfo_ns::kAnswerYes, true, nullptr,
       {WIZ_MSG_ASK_CORE_4143}},
      {"above the maximum, accepted", 3, 1102, 1, Qrbinfo_ns::kAnswerOk, true, nullptr, {}},
      {"above the maximum, refused", 3, 1102, 2, Qrbinfo_ns::kAnswerOk, false, L"30 ", {}},
      {"box 1 removed", 1, 0, 0, Qrbinfo_ns::kAnswerOk, true, L"0 ", {}},
      {"a free number removed", 2, 0, 0, Qrbinfo_ns::kAnswerOk, false, L"30 ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StructureScope scope;
    ASSERT_NE(scope.helper, nullptr);
    const std::uint32_t units = scope.Units();
    // The recorder answers each message with the row's answer, which stands in for the user's yes
    // or no.
    QrbTest::MessageBoxRecorder boxes(c.answer);
    EXPECT_EQ(WizUpdateMultiIOBox(scope.data.get(), c.box, c.type, c.mode), c.result);
    // The unit's own type change has a notice of its own.
    std::vector<std::uint32_t> asked;
    for (std::uint32_t code : boxes.codes)
      if (code == WIZ_MSG_ASK_CORE_4143) asked.push_back(code);
    EXPECT_EQ(asked, c.codes);
    // Even a yes to the question adds the box without changing the core: the type change stays a
    // separate step.
    EXPECT_EQ(scope.Core()->GetTypeID(), QrbTest::kSampleCoreW1);
    if (c.boxes) {
      EXPECT_EQ(scope.Boxes(), c.boxes);
    }
    if (!c.result) {
      EXPECT_EQ(scope.Units(), units);
      continue;
    }
    // Box numbers start at 1 while the list below starts at 0, so box 3 is the list's element 2.
    IIOUnit* box = scope.data->GetMultiIOBox(c.box);
    if (c.type == 0) {
      EXPECT_EQ(box, nullptr);
      EXPECT_EQ(scope.device->GetIOUnit(30), nullptr);
      EXPECT_EQ(scope.data->GetPropertyUInt32(L"MultiIOModule_1_Type"), 0u);
      continue;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTypeID(), c.type);
    EXPECT_EQ(StructureScope::Label(box), Platform::FormatW(L"Box-%u", c.box));
    // The list grows up to the number asked for. Adding box 3 beside box 1 gives three places,
    // with the middle one null.
    EXPECT_EQ(scope.data->GetMultiIOBoxes().size(), c.box);
    // The numbers between stay free.
    if (c.box == 3) {
      EXPECT_EQ(scope.data->GetMultiIOBoxes()[1], nullptr);
    }
    if (c.box == 2) {
      // The highest box number of the mode keeps its type under its own number.
      EXPECT_EQ(scope.data->GetPropertyUInt32(L"MultiIOModule_2_Type"), c.type);
      EXPECT_EQ(scope.Core()->GetUnitAtPort(3), box);
    }
  }
  // The label is made from the number; the type 1101 does not appear in it.
  EXPECT_EQ(WizBoxLabel(1101, 12), L"Box-12");
}

TEST(WizardBoxes, AnInterlinkBoxLeavingItsPortResetsTheSync) {
  for (bool interlink : {true, false}) {
    SCOPED_TRACE(interlink ? "interlink box" : "audio box");
    StructureScope scope;
    ASSERT_NE(scope.helper, nullptr);
    const std::uint32_t type = interlink ? kLinkEth : 1102;
    ASSERT_TRUE(WizUpdateMultiIOBox(scope.data.get(), 2, type, 0));
    EXPECT_EQ(WizIsInterlinkEthType(scope.device, type), interlink);
    // The return value is the number of interlink ports known so far. An audio box at the same
    // port adds none.
    EXPECT_EQ(WizCollectInterlinkPorts(scope.data.get()), interlink ? 1u : 0u);
    Bo_ns::IQRBPropertyManager* sync = scope.device->GetDSPFrame()->AsPM();
    // Slot 2 and source 5 differ from the values a reset writes, 1 and 0, so the checks can tell a
    // reset from values left alone.
    sync->SetPropertyUInt8(L"SyncSlot1", 2);
    sync->SetPropertyInt32(L"SyncSource1", 5);
    ASSERT_TRUE(WizUpdateMultiIOBox(scope.data.get(), 2, 0, 0));
    // Removing the interlink box puts the sync back to slot 1 and source 0; removing the audio box
    // leaves 2 and 5 untouched.
    EXPECT_EQ(sync->GetPropertyUInt8(L"SyncSlot1"), interlink ? 1u : 2u);
    EXPECT_EQ(sync->GetPropertyInt32(L"SyncSource1"), interlink ? 0 : 5);
    // The set keeps the port it found earlier.
    EXPECT_EQ(WizCollectInterlinkPorts(scope.data.get()), interlink ? 1u : 0u);
  }
}

TEST(WizardBoxes, TheLastBoxTakesThePortOfTheHighestBoxWhenItsOwnIsTaken) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  // Two units that connect over any free interface take the core's first two ports, the own
  // port of box 1 among them.
  IIOUnit* first = scope.BoxAt(1);
  IIOUnit* taker = QrbTest::InsertWizardUnit(scope.device, QrbTest::kSampleBoxAIO8, 0);
  // The further units get their ports before the boxes do. That lets the second inserted unit hold
  // port 2 by the time box 1 asks for it, which is the clash this test needs.
  scope.data->SetFurtherUnits({scope.device->GetIOUnit(20), first, taker});
  std::vector<std::wstring> lines =
      QrbTest::CaptureLog([&] { EXPECT_TRUE(WizReconnectAllCorePorts(scope.data.get())); });
  EXPECT_EQ(scope.Core()->GetUnitAtPort(2), taker);
  // Box 1 goes to port 3, the port of box 2, which is the highest number in this mode.
  EXPECT_EQ(scope.Core()->GetUnitAtPort(3), scope.device->GetIOUnit(30));
  // The type follows the port and is stored under the name for number 2, while the box itself
  // remains number 1 in the list. The name is asked for because the highest box has a special one
  // in this mode.
  EXPECT_EQ(scope.data->GetPropertyUInt32(scope.data->GetMultiIOTypePropertyName(2, 0).c_str()),
            QrbTest::kSampleBoxAIO8);
  EXPECT_EQ(scope.Boxes(), L"30 ");
  EXPECT_TRUE(Logged(lines, L"Wizard: NO Reconnect Unitype 1101 to Core port 2. Port still connected!"));
  // The fader modules by list position: the second at the port of module 2.
  EXPECT_EQ(scope.Core()->GetUnitAtPort(6), scope.device->GetIOUnit(15));
}

TEST(WizardBoxes, OptionModulesComeWithTheirChannelsAndAFailedConnectionLeavesNothing) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  const std::uint32_t units = scope.Units();
  const std::uint32_t channels = scope.FaderChannels();
  // The MADI module's port is taken by the module the console has.
  scope.data->SetMADIModule(nullptr);
  // With the module cleared from the data, the option tries a new one and finds the port occupied.
  // The counts below show that the unit it tried is gone again and that no channels were added for
  // it.
  EXPECT_FALSE(WizSetMADIOption(scope.data.get(), true));
  EXPECT_EQ(scope.Units(), units);
  EXPECT_EQ(scope.data->GetMADIModule(), nullptr);
  EXPECT_EQ(scope.FaderChannels(), channels);
  // The Gigabit module at a port of its own.
  EXPECT_TRUE(WizSetGigabitAudioOption(scope.data.get(), true));
  IIOUnit* gigabit = scope.data->GetGigabitModule();
  ASSERT_NE(gigabit, nullptr);
  EXPECT_EQ(scope.Core()->GetUnitAtPort(1), gigabit);
  EXPECT_EQ(StructureScope::Label(gigabit), L"Gigabit Audio");
  EXPECT_GT(scope.FaderChannels(), channels);
  // New channels are appended, so the old count is the index of the first one the module brought.
  auto* fader = dynamic_cast<IMPObject*>(
      scope.device->GetAudio()->GetFaderChannels()->GetByIndex(channels));
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(fader->AsPM()->GetPropertyUInt8(L"Pool"), 1u);
  // Off deletes it again.
  EXPECT_TRUE(WizSetGigabitAudioOption(scope.data.get(), false));
  EXPECT_EQ(scope.data->GetGigabitModule(), nullptr);
  EXPECT_EQ(scope.Core()->GetUnitAtPort(1), nullptr);
  EXPECT_EQ(scope.Units(), units);
  // Switching off what is already off changes nothing and returns false.
  EXPECT_FALSE(WizSetGigabitAudioOption(scope.data.get(), false));
}

TEST(WizardBoxes, TheFaderChannelLimitStopsTheInputPoolAtTheChannelsAddedSoFar) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  IAudio* audio = scope.device->GetAudio();
  // Adds channels until the audio refuses one, which finds the limit without writing its number
  // here.
  while (audio->AddFaderCh(-1)) {
  }
  const std::uint32_t limit = scope.FaderChannels();
  ASSERT_GT(limit, 3u);
  // Index 0 is deleted each time because the list closes up after a deletion.
  for (std::uint32_t i = 0; i < 3; ++i)
    audio->DeleteFaderCh(audio->GetFaderChannels()->GetByIndex(0)->GetID());
  ASSERT_EQ(scope.FaderChannels(), limit - 3);
  // The unit could bring more channels than the three free places. The result counts those really
  // added, so 3 here and 0 once the list is full.
  EXPECT_EQ(WizAddChannelsToInputPool(scope.device->GetIOUnit(40)), 3u);
  EXPECT_EQ(scope.FaderChannels(), limit);
  EXPECT_EQ(WizAddChannelsToInputPool(scope.device->GetIOUnit(40)), 0u);
}

TEST(WizardFaders, AModeWhoseModulesFillItAdmitsOneBoxLess) {
  struct Case {
    const char* name;
    bool secondBox;
    std::vector<std::uint32_t> codes;
  };
  // The console's two modules fill mode 3, which then leaves room for one box.
  const Case cases[] = {
      {"two boxes", true, {WIZ_MSG_BOXES_FOR_CORE}},
      {"one box", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StructureScope scope;
    ASSERT_NE(scope.helper, nullptr);
    if (c.secondBox) scope.data->SetMultiIOBoxes({scope.device->GetIOUnit(30), scope.BoxAt(3)});
    // Asks for mode 3 by number because the console is still in mode 1. The rows only make sense
    // if its two modules fill that mode.
    ASSERT_EQ(scope.data->GetMaxFaderModules(3), 2u);
    const std::wstring ports = scope.CorePorts();
    QrbTest::MessageBoxRecorder boxes;
    scope.data->SetPropertyUInt32(L"DSPControllerType", kCoreW3);
    EXPECT_EQ(boxes.codes, c.codes);
    const bool changed = c.codes.empty();
    EXPECT_EQ(scope.Core()->GetTypeID(), changed ? kCoreW3 : QrbTest::kSampleCoreW1);
    EXPECT_EQ(scope.data->GetWizMode(), changed ? 3u : 1u);
    // A refusal leaves each port as it was. After an accepted change module 15 stands at port 6,
    // as the second in the list, and box 30 at port 2.
    if (!changed) {
      EXPECT_EQ(scope.CorePorts(), ports);
      continue;
    }
    // Every role at its port of mode 3, the configuration still valid.
    EXPECT_EQ(scope.CorePorts(), L"2:30 5:13 6:15 8:41 9:40 10:16 12:20 14:2 ");
    EXPECT_TRUE(scope.helper->IsConfigValid(scope.data.get()));
  }
}

TEST(WizardBoxes, TheUSBOptionTakesTheModuleAtItsPortThroughTheCoresSwitch) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  // The first core has no USB switch.
  EXPECT_FALSE(WizSetUSB16AudioOption(scope.data.get(), true));
  EXPECT_EQ(scope.data->GetUSB16Module(), nullptr);
  scope.data->SetPropertyUInt32(L"FaderCount", 8);
  scope.data->SetPropertyUInt32(L"DSPControllerType", kCoreW3);
  ASSERT_EQ(scope.Core()->GetTypeID(), kCoreW3);
  Bo_ns::IQRBPropertyManager* core = scope.Core()->AsMPO()->AsPM();
  ASSERT_TRUE(core->HasProperty(L"USBSupport", false));
  EXPECT_EQ(core->GetPropertyUInt32(L"USBSupport"), 0u);
  // Nothing at the USB port: the switch goes back off.
  EXPECT_FALSE(WizSetUSB16AudioOption(scope.data.get(), true));
  EXPECT_EQ(core->GetPropertyUInt32(L"USBSupport"), 0u);
  EXPECT_EQ(scope.data->GetUSB16Module(), nullptr);
  // The option does not insert a module: it takes the one already connected at the USB port, so
  // the unit is placed there first.
  IIOUnit* usb = scope.BoxAt(kUSBPort, QrbTest::kSampleStream32);
  // Counted after the unit is in place, so the rise below comes from switching the option on.
  const std::uint32_t channels = scope.FaderChannels();
  EXPECT_TRUE(WizSetUSB16AudioOption(scope.data.get(), true));
  EXPECT_EQ(core->GetPropertyUInt32(L"USBSupport"), 1u);
  EXPECT_EQ(scope.data->GetUSB16Module(), usb);
  EXPECT_GT(scope.FaderChannels(), channels);
  // The switch already stands as asked.
  EXPECT_FALSE(WizSetUSB16AudioOption(scope.data.get(), true));
  EXPECT_TRUE(WizSetUSB16AudioOption(scope.data.get(), false));
  EXPECT_EQ(core->GetPropertyUInt32(L"USBSupport"), 0u);
  // Switching off clears the module from the wizard data together with the core's switch, so a
  // second request finds nothing to do.
  EXPECT_EQ(scope.data->GetUSB16Module(), nullptr);
  EXPECT_FALSE(WizSetUSB16AudioOption(scope.data.get(), false));
}

TEST(WizardBoxes, TheEmberGatewayHangsOnTheCoresEmberPort) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  const std::uint32_t units = scope.Units();
  // The first core has no Ember port: the gateway is not kept.
  EXPECT_FALSE(WizSetEmberOption(scope.data.get(), true));
  EXPECT_EQ(scope.Units(), units);
  EXPECT_FALSE(WizSetEmberOption(scope.data.get(), false));
  scope.data->SetPropertyUInt32(L"FaderCount", 8);
  scope.data->SetPropertyUInt32(L"DSPControllerType", kCoreW3);
  ASSERT_EQ(scope.Core()->GetTypeID(), kCoreW3);
  // Counted again because the change of fader count and core has altered the device since the
  // first count.
  const std::uint32_t before = scope.Units();
  EXPECT_TRUE(WizSetEmberOption(scope.data.get(), true));
  // The gateway is looked up at its port on the core, which proves both that it was inserted and
  // that it was connected.
  IIOUnit* gateway = scope.Core()->GetUnitAtPort(kEmberPort);
  ASSERT_NE(gateway, nullptr);
  EXPECT_EQ(gateway->GetTypeID(), kGateE);
  EXPECT_EQ(StructureScope::Label(gateway), L"Ember");
  EXPECT_EQ(scope.Units(), before + 1);
  EXPECT_TRUE(WizSetEmberOption(scope.data.get(), false));
  EXPECT_EQ(scope.Core()->GetUnitAtPort(kEmberPort), nullptr);
  EXPECT_EQ(scope.Units(), before);
  EXPECT_FALSE(WizSetEmberOption(scope.data.get(), false));
}

// The device's pot addresses are taken by units elsewhere in it: the module the count needs
// cannot be inserted, and the count, the modules and the units stay as they were.
TEST(WizardFaders, AModuleThatCannotBeInsertedLeavesTheCountAsItWas) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  std::uint32_t fillers = 0;
  // The fillers are put straight into the device and never join the wizard's module list, so the
  // count stays at 12 while the addresses run out. The bound of 200 ends the loop if an insertion
  // never fails.
  while (scope.device->InsertIOUnit(QrbTest::kSampleFader4W, 0, 0, 0xFFFFFFFF) && fillers < 200)
    ++fillers;
  ASSERT_LT(fillers, 200u) << "the pot addresses never ran out";
  const std::uint32_t units = scope.Units();
  QrbTest::MessageBoxRecorder boxes;
  // Called directly rather than through the property, because only the call returns whether the
  // change was made.
  EXPECT_FALSE(WizChangeFaderCount(scope.data.get(), 16));
  EXPECT_EQ(scope.Faders(), 12u);
  EXPECT_EQ(scope.Modules(), L"13 15 ");
  EXPECT_EQ(scope.Units(), units);
  // back() on an empty vector is undefined, so the test stops here if no message came. Only the
  // last code is compared, which leaves room for earlier messages from the failed insertion.
  ASSERT_FALSE(boxes.codes.empty());
  EXPECT_EQ(boxes.codes.back(), WIZ_MSG_FADER_COUNT);
}

TEST(WizardFaders, AFaderCountOnACoreThatIsNoWizardCoreIsRefusedAtOnce) {
  // A network device with the sample's master core, which no wizard mode names, marked as a
  // wizard device: every maximum of the wizard's keys is undefined for it.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  device->SetPropertyUInt8(L"WizType", 1);
  TWizardData data(device);
  data.Reset();
  TWizardsConfigHelper helper(&data, GetModelHWInfoDB(), device);
  data.SetChangeOperations(&helper);
  // A maximum that is undefined for this core reads as 0, and the two box queries below must cope
  // with that: none counted, and none at the last fader port.
  EXPECT_EQ(data.GetMaxFaderModules(0), 0u);
  EXPECT_EQ(data.GetMaxMultiIOBoxes(0), 0u);
  EXPECT_EQ(data.CountMultiIOBoxesAtFaderPorts(), 0u);
  EXPECT_FALSE(data.IsMultiIOBoxAtLastFaderPort());
  const std::uint32_t units = device->GetIOUnits()->Size();
  QrbTest::MessageBoxRecorder boxes;
  const auto start = std::chrono::steady_clock::now();
  data.SetPropertyUInt32(L"FaderCount", 8);
  // The time is read after the call has returned, so this catches a search that runs long over
  // undefined limits before it gives up.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{WIZ_MSG_FADER_COUNT});
  EXPECT_EQ(device->GetIOUnits()->Size(), units);
  EXPECT_TRUE(data.GetFaderModules().empty());
  // The helper was declared after the data and is destroyed first, so the data must let go of it
  // here.
  data.SetChangeOperations(nullptr);
}

TEST(WizardBoxes, TheHighestBoxOfAW1CoreHasItsOwnTypeValueAsTheDeviceReadAgainGivesIt) {
  StructureScope scope;
  ASSERT_NE(scope.helper, nullptr);
  const std::uint32_t max = scope.data->GetMaxMultiIOBoxes(0);
  ASSERT_EQ(max, 2u);
  // The name for the highest box differs from MultiIOModule_2_Type. These are two separate values,
  // and the test shows that changing the box writes the second and leaves the first alone.
  ASSERT_EQ(scope.data->GetMultiIOTypePropertyName(max, 0), L"TFTPort_MultiIOMod_Type");
  const std::uint32_t tftPort = scope.data->GetPropertyUInt32(L"TFTPort_MultiIOMod_Type");
  ASSERT_TRUE(WizUpdateMultiIOBox(scope.data.get(), max, 1102, 0));
  EXPECT_EQ(scope.data->GetPropertyUInt32(L"MultiIOModule_2_Type"), 1102u);
  EXPECT_EQ(scope.data->GetPropertyUInt32(L"TFTPort_MultiIOMod_Type"), tftPort);
  // The wizard data of the device read again, as an open makes it, agrees.
  {
    // A second wizard data on the same device has no memory of the change above, so its value for
    // box 2 must come from what the device itself holds. The block ends its life before the box is
    // removed.
    TWizardData again(scope.device);
    again.Reset();
    TWizardsConfigHelper helper(&again, GetModelHWInfoDB(), scope.device);
    again.SetChangeOperations(&helper);
    helper.InitWizardGlobalConfig();
    EXPECT_EQ(again.GetPropertyUInt32(L"MultiIOModule_2_Type"), 1102u);
    // The inner helper is destroyed before the data it serves, so the link is cut here as well.
    again.SetChangeOperations(nullptr);
  }
  // Removing the box takes its type value with it.
  ASSERT_TRUE(WizUpdateMultiIOBox(scope.data.get(), max, 0, 0));
  EXPECT_EQ(scope.data->GetMultiIOBox(max), nullptr);
  EXPECT_EQ(scope.data->GetPropertyUInt32(L"MultiIOModule_2_Type"), 0u);
}
