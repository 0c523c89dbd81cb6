// The texts of logic IDs, the acceptance of a source by a destination, and the source patterns,
// destination profiles and their matching with which the source browser chooses what it offers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDTexts.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "support/DeviceFakes.h"
#include "support/ProjectFakes.h"
#include "support/SampleNetDevice.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;

namespace {

// The constructor body runs after the three members are built, so the types are registered while
// the framework scope, the project children and the device fakes are already in place. A test
// declares this scope before its TextsProject. C++ destroys locals in reverse order, so the
// project and its logic IDs go while the types are still registered.
struct TextsScope {
  TextsScope() {
    RegisterMPTypes();
    QrbTest::LeaveOutLogicContainer();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  // This body runs before the members are destroyed, so the types are unregistered while the
  // framework scope still exists. The members then go in reverse order: fakes, children,
  // framework.
  ~TextsScope() { UnregisterMPTypes(); }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

// A global logic of the project, as the acceptance rules and the names see it.
class TTextsGlobalLogic : public TMPObject, public IGlobalLogicBase {
 public:
  TTextsGlobalLogic(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  // The object is both a TMPObject and an IGlobalLogicBase. Code that holds only the logic
  // interface comes back to the same object through this method, where its ID and label are found.
  IMPObject* AsMPO() override { return this; }
};

// Holds a sample project with two devices and owns the objects, providers and IDs that a test
// hangs on them. The helpers return raw pointers into vectors of unique_ptr. These pointers stay
// valid when a vector grows, because only the unique_ptr moves and not the object it holds.
struct TextsProject {
  TextsProject() {
    // The device IDs reappear in many expected values. Device 64 is the top byte 0x40 of a logic
    // ID value, "Dev(40)" in a profile's text, which prints hex, and "64" in a pattern's text,
    // which prints decimal.
    for (std::uint32_t id : {64u, 65u}) devices.push_back(sample.AddDevice(13, id));
    devices[0]->SetLabel(L"Studio A");
    devices[1]->SetLabel(L"Studio B");
  }
  TMPObject* Owner(TBaseDevice* device) {
    // The IDs count up from 100 with the number of owners made so far, so no two owners of one
    // project share an ID. The device is only passed as the parent; the unique_ptr in the vector
    // owns the object.
    owners.push_back(std::make_unique<TMPObject>(device, 100 + owners.size(), 0, 0));
    return owners.back().get();
  }
  // Makes a provider with an address block of its own, in contrast to Signal(), which refers to a
  // block that exists already. Global logics pass the project as their allocation provider, while
  // the providers of device objects leave it null.
  TLogicProviderID* Block(IMPObject* owner, std::uint8_t type, std::uint16_t length = 1,
                          std::uint8_t flag = 1, IAllocProvider* allocation = nullptr) {
    providers.push_back(
        std::make_unique<TLogicProviderID>(owner, type, length, flag, allocation));
    return providers.back().get();
  }
  // Makes a provider that takes its base from another provider's block and adds an offset, so
  // several signals can share one block. The type is passed separately and may differ from the
  // block's, as with the clean feed, where types 14 to 17 lie over one block of type 14.
  TLogicProviderID* Signal(IMPObject* owner, std::uint8_t type, TLogicProviderID* block,
                           std::uint16_t offset) {
    providers.push_back(
        std::make_unique<TLogicProviderID>(owner, type, block->GetBaseRef(), offset));
    return providers.back().get();
  }
  // The value is written through GetValueRef() after construction, so the ID holds exactly this
  // number, whether or not a provider stands behind it. That is how a test gets an ID whose
  // provider has vanished. The default 0 is an ID that is not assigned.
  TLogicID* ID(IMPObject* owner, std::uint32_t value = 0) {
    ids.push_back(std::make_unique<TLogicID>(owner ? owner->AsBO() : nullptr, sample.Registry(1),
                                             L"Source", 0));
    *ids.back()->GetValueRef() = value;
    return ids.back().get();
  }
  ILogicID* First(TLogicProviderID* provider) { return provider->GetFirstLogicID(); }
  // Packs the device number into the top byte and the address into the low 16 bits, leaving bits
  // 16 to 23 zero. Value(64, 4000) gives 0x40000FA0. The cast comes before the shift because a
  // uint8_t would be promoted to a signed int, and device numbers from 128 up would then shift
  // into its sign bit.
  static std::uint32_t Value(std::uint8_t device, std::uint16_t address) {
    return (static_cast<std::uint32_t>(device) << 24) | address;
  }

  // The sample is declared first and so destroyed last. The IDs go first, then the providers, then
  // their owners, and the devices in the sample outlive them all. Keep this order when adding
  // members.
  QrbTest::TestDeviceProject sample;
  std::vector<TBaseDevice*> devices;
  std::vector<std::unique_ptr<TMPObject>> owners;
  std::vector<std::unique_ptr<TLogicProviderID>> providers;
  std::vector<std::unique_ptr<TLogicID>> ids;
};

}  // namespace

TEST(LogicIDTexts, SystemAndMixerFunctionsAreNamedByTheirOffset) {
  // A null name means that the offset has no function in that table. The mixer names end at offset
  // 17 and the system names at 27, so the rows at 18 and 28 test the first offset past each end.
  struct Case {
    std::uint32_t offset;
    const wchar_t* system;
    const wchar_t* mixer;
  };
  const Case cases[] = {
      {0, L"Pulse 1", L"PFL1 On"},         {9, L"Dyn On", L"User Logged In"},
      {12, L"PFL Channel", L"Combined Logic 3"}, {17, L"Sync1", L"Save Mixer Snapshot"},
      {18, L"Sync2", nullptr},             {19, L"44.1 kHz", nullptr},
      {20, L"48 kHz", nullptr},            {22, L"Power Fail Slave", nullptr},
      {27, L"Slave Ready", nullptr},       {28, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const wchar_t* system = GetSystemFunctionName(c.offset);
    const wchar_t* mixer = GetMixerFunctionName(c.offset);
    // Null is turned into "-" on both sides before the comparison, because building a std::wstring
    // from a null pointer is undefined. A missing name then fails as a readable mismatch instead
    // of a crash.
    EXPECT_EQ(system ? std::wstring(system) : L"-", c.system ? c.system : L"-") << c.offset;
    EXPECT_EQ(mixer ? std::wstring(mixer) : L"-", c.mixer ? c.mixer : L"-") << c.offset;
  }
}

TEST(LogicIDTexts, DisplayNamesFollowTheProviderTypeAndThePrefixesAsked) {
  TextsScope scope;
  TextsProject p;
  TBaseDevice* studio = p.devices[0];
  TMPObject* function = p.Owner(studio);
  function->SetLabel(L"Door");
  // The description is read from the object and not written out here, so the cases test how a
  // display name is put together and not how a description is worded. An empty one would make
  // several expectations meaningless, hence the assertion.
  const std::wstring description = function->GetDescription(0);
  ASSERT_FALSE(description.empty());
  TLogicProviderID* logicFunction = p.Block(function, 6);
  TLogicProviderID* channelOff = p.Block(p.Owner(studio), 25);
  TLogicProviderID* state = p.Block(p.Owner(studio), 27);
  // One block of 30 addresses carries both system signals. Their names come from the offset in the
  // block, so offset 19 reads "44.1 kHz" and 20 reads "48 kHz", as in the table of system
  // functions.
  TLogicProviderID* systemBlock = p.Block(p.Owner(studio), 9, 30, 0);
  TLogicProviderID* khz44 = p.Signal(systemBlock->GetOwner(), 9, systemBlock, 19);
  TLogicProviderID* khz48 = p.Signal(systemBlock->GetOwner(), 9, systemBlock, 20);
  // A clean feed's four signals over its one block: prepare, talk, off, output select.
  TMPObject* feed = p.Owner(studio);
  feed->SetLabel(L"Guest");
  const std::wstring feedDescription = feed->GetDescription(0);
  TLogicProviderID* feedBlock = p.Block(feed, 14, 4, 0);
  std::vector<TLogicProviderID*> feedSignals;
  // Type and offset rise together: type 14 sits at offset 0, type 16 at offset 2 and type 17 at
  // offset 3, the last address of the block of four. The name follows the type, so feedSignals[2]
  // must read "CFOff".
  for (std::uint8_t type = 14; type <= 17; ++type)
    feedSignals.push_back(p.Signal(feed, type, feedBlock, static_cast<std::uint16_t>(type - 14)));
  TTextsGlobalLogic global(&p.sample.project, 5);
  global.SetLabel(L"On Air");
  TLogicProviderID* globalLogic = p.Block(&global, 24, 1, 1, p.sample.project.AsAP());
  // A plain object that is not an IGlobalLogicBase. Its type 24 signal has no logic number or
  // label to show, so the expected name falls back to "GL" and the signal's first address.
  TMPObject projectObject(&p.sample.project, 6, 0, 0);
  TLogicProviderID* looseGlobal = p.Block(&projectObject, 24, 1, 1, p.sample.project.AsAP());
  ASSERT_NE(globalLogic->GetFirstAddress(), 0);
  // Fader channels by their kind, ID and label; the second carries no label.
  TFaderCh channel(studio);
  channel.SetID(7, 0);
  channel.SetLabel(L"Mic 1");
  TFaderCh plainChannel(studio);
  plainChannel.SetID(8, 0);
  // An input port outside a unit has no part element: its hardware label is "?".
  TInputLogic gpi(studio);
  // The label only enters the name through the port's description, after "?: ". The second input
  // has no label, and its name must stop at "?" without a colon.
  gpi.SetLabel(L"Door");
  TInputLogic plainGpi(studio);
  // A rotary source by its list and its own name.
  TSelSourceList list(studio);
  list.SetLabel(L"Lines");
  auto* rotary = dynamic_cast<TSelSource*>(list.GetSources()->InsertNew(-1));
  ASSERT_NE(rotary, nullptr);
  rotary->SetLabel(L"CD 1");

  struct Case {
    const char* name;
    ILogicID* id;
    bool devicePrefix;
    std::wstring expected;
  };
  // Each Block() call in this table adds a provider to the project, which keeps it alive for the
  // loop below. The device prefix and " (unknown)" are added independently, so an unnamed signal
  // reads "Studio A. (unknown)" with the prefix and keeps its leading space without it. The parent
  // path of an input is empty here but still brings its dot, which gives ".?" and, with the
  // device, "Studio A..?". A vanished provider still shows its device, because that comes from the
  // top byte of the value.
  std::vector<Case> cases = {
      {"an unassigned ID", p.ID(function), true, L"(not assigned)"},
      {"a logic function", p.First(logicFunction), false, description},
      {"a logic function with the device", p.First(logicFunction), true,
       L"Studio A." + description},
      {"the channel-off signal", p.First(channelOff), true, L"Studio A.Channel OFF"},
      {"system function 19", p.First(khz44), false, L"44.1 kHz"},
      {"system function 20", p.First(khz48), true, L"Studio A.48 kHz"},
      {"a global logic carries no prefix", p.First(globalLogic), true, L"GL 5: On Air"},
      {"a global-logic signal of another object", p.First(looseGlobal), true,
       Platform::FormatW(L"GL %d", looseGlobal->GetFirstAddress())},
      {"a clean feed's prepare signal", p.First(feedSignals[0]), false, L"CFPrep " + feedDescription},
      {"a clean feed's talk signal with the device", p.First(feedSignals[1]), true,
       L"Studio A.CFTalk " + feedDescription},
      {"a clean feed's off signal", p.First(feedSignals[2]), false, L"CFOff " + feedDescription},
      {"a clean feed's output select", p.First(feedSignals[3]), false,
       L"CF Out Sel " + feedDescription},
      {"a type that adds nothing", p.First(state), true, L"Studio A. (unknown)"},
      {"type 11 by its provider's description", p.First(p.Block(function, 11)), false,
       description},
      {"type 12 by its provider's description", p.First(p.Block(function, 12)), false,
       description},
      {"type 13 by its provider's description", p.First(p.Block(function, 13)), false,
       description},
      {"type 26 by its provider's description", p.First(p.Block(function, 26)), false,
       description},
      {"type 28 by its provider's description", p.First(p.Block(function, 28)), false,
       description},
      {"a GPI with its label", p.First(p.Block(&gpi, 2)), false, L"?: " + gpi.GetDescription(0)},
      {"a GPI with its label and the device", p.First(p.Block(&gpi, 2)), true,
       L"Studio A.?: " + gpi.GetDescription(1)},
      {"a GPI without label", p.First(p.Block(&plainGpi, 2)), false, L"?"},
      {"a state signal with the parent path", p.First(p.Block(&gpi, 29)), false, L".?"},
      {"type 30 with the parent path", p.First(p.Block(&gpi, 30)), true, L"Studio A..?"},
      {"a channel's fader function", p.First(p.Block(&channel, 4)), false,
       L"FF (Ch) Ch 7: Mic 1"},
      {"a channel's PFL with the device", p.First(p.Block(&channel, 5)), true,
       L"Studio A.PFL (Ch) Ch 7: Mic 1"},
      {"a channel's second fader function", p.First(p.Block(&channel, 23)), false,
       L"FF2 (Ch) Ch 7: Mic 1"},
      {"an unlabelled channel", p.First(p.Block(&plainChannel, 4)), false, L"FF (Ch) Ch 8"},
      {"a channel signal of another object", p.First(p.Block(function, 4)), true,
       L"Studio A. (unknown)"},
      {"a rotary source", p.First(p.Block(rotary, 18)), false, L"Lines.CD 1"},
      {"a rotary source with the device", p.First(p.Block(rotary, 18)), true,
       L"Studio A.Lines.CD 1"},
      {"a vanished provider", p.ID(function, TextsProject::Value(64, 4000)), true,
       L"Studio A. (unknown)"},
      {"a vanished provider without prefix", p.ID(function, TextsProject::Value(64, 4000)), false,
       L" (unknown)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Platform::ToUtf8(c.id->GetDisplayName(c.devicePrefix, false)),
              Platform::ToUtf8(c.expected))
        << c.name;
  // The provider's text is its first ID's name with the device; no provider gives "None".
  EXPECT_EQ(channelOff->GetText(true), L"Studio A.Channel OFF");
  // Address 4000 of device 64 has no provider, so the text is "None" even though the same value
  // still yields a device name in GetDisplayName().
  EXPECT_EQ(p.ID(function, TextsProject::Value(64, 4000))->GetProviderText(), L"None");
  EXPECT_EQ(dynamic_cast<TLogicID*>(p.First(channelOff))->GetProviderText(),
            L"Studio A.Channel OFF");
}

TEST(LogicIDTexts, AcceptanceFollowsTheSourceTypeRelaxationWizTypeAndContext) {
  TextsScope scope;
  TextsProject p;
  TBaseDevice* studio = p.devices[0];
  TMPObject* holder = p.Owner(studio);
  TTextsGlobalLogic global(&p.sample.project, 5);
  TLogicProviderID* channelFunction = p.Block(p.Owner(studio), 4);
  TLogicProviderID* faderFunction = p.Block(p.Owner(studio), 8);
  TLogicProviderID* secondFunction = p.Block(p.Owner(studio), 23);
  TLogicProviderID* channelOff = p.Block(p.Owner(studio), 25);
  TLogicProviderID* logicFunction = p.Block(p.Owner(studio), 6);
  TLogicID* inDevice = p.ID(holder);
  // The owner's parent is the project and not a device, which makes this destination a free
  // context. The same source can therefore be refused by inDevice and accepted here.
  TLogicID* free = p.ID(&global);
  // The holder's verdict lets a free context take what the source device sends.
  studio->SetPropertyUInt8(L"SendLogicControl", 1);
  // A precondition for the free-context cases: were the exchange not allowed, they would fail for
  // that reason and say nothing about the source types.
  ASSERT_TRUE(studio->AllowsLogicExchange(true));
  TClipboard clipboard(&p.sample.project, 90);
  auto* clipped = dynamic_cast<TLogicID*>(
      clipboard.GetLogicIDs()->InsertNewValue(0));
  ASSERT_NE(clipped, nullptr);

  struct Case {
    const char* name;
    TLogicID* destination;
    TLogicProviderID* source;
    bool relaxed;
    int wizType;
    bool expected;
  };
  // Most rows come in pairs that differ in one respect. Type 8 is refused under WizType 1 and
  // accepted again when relaxed. Type 23 is refused under WizType 1 in the device but not in the
  // free context. Type 25 is refused by a plain holder and accepted under the clipboard.
  const Case cases[] = {
      {"a channel's fader function in the device", inDevice, channelFunction, false, 0, true},
      {"a channel's fader function in a free context", free, channelFunction, false, 0, true},
      {"a fader's fader function with WizType 0", inDevice, faderFunction, false, 0, true},
      {"a fader's fader function with WizType 1", inDevice, faderFunction, false, 1, false},
      {"a fader's fader function with WizType 1, relaxed", inDevice, faderFunction, true, 1, true},
      {"a second fader function with WizType 1", inDevice, secondFunction, false, 1, false},
      {"a second fader function in a free context", free, secondFunction, false, 1, true},
      {"channel off outside a fader channel", inDevice, channelOff, false, 0, false},
      {"channel off under the clipboard", clipped, channelOff, false, 0, true},
      {"a logic function", inDevice, logicFunction, false, 1, true},
  };
  for (const Case& c : cases) {
    // The property stays on the device between rows, so each row sets it anew and the order of the
    // table doesn't matter.
    studio->SetPropertyUInt8(L"WizType", static_cast<std::uint8_t>(c.wizType));
    EXPECT_EQ(c.destination->IsAcceptedFrom(p.First(c.source), c.relaxed), c.expected) << c.name;
  }
  studio->SetPropertyUInt8(L"WizType", 0);
  // A free-standing value holds whatever it is given.
  TLogicID loose(0u, 0u);
  EXPECT_TRUE(loose.IsAcceptedFrom(p.First(channelOff), false));
  // The validation finds a stored source that its holder no longer takes.
  *inDevice->GetValueRef() = p.First(channelOff)->GetValue();
  EXPECT_EQ(inDevice->CheckValid(), LOGICID_NOT_ACCEPTED);
}

TEST(LogicIDTexts, PatternsAndProfilesNameWhatTheyHold) {
  TextsScope scope;
  TextsProject p;
  TBaseDevice* studio = p.devices[0];
  TLogicProviderID* systemBlock = p.Block(p.Owner(studio), 9, 30, 0);
  TTextsGlobalLogic global(&p.sample.project, 5);
  TLogicProviderID* globalLogic = p.Block(&global, 24, 1, 1, p.sample.project.AsAP());
  // Whether the sample device exchanges logic isn't set here but asked. The answer drives both
  // halves of each device row: flag 0x80 and the letter X in the text appear together or not at
  // all.
  const std::wstring exchange = studio->AllowsLogicExchange(true) ? L"X" : L"";
  struct Case {
    const char* name;
    ILogicID* source;
    std::uint32_t flags;
    std::wstring text;
  };
  // The text is built from the type, an X for exchange, the device number in decimal and the
  // offset in hex, so offset 12 of device 64 ends in "64_O000c_GENERIC_LOGICS". A source with flag
  // 0x01 is not offered, and its text stops at "!" without device or offset. The global logic's
  // text carries its address in eight hex digits instead of a device.
  const std::vector<Case> cases = {
      {"a pulse", p.First(p.Signal(systemBlock->GetOwner(), 9, systemBlock, 1)),
       0x40 | (exchange.empty() ? 0u : 0x80u), L"T09_" + exchange + L"64_O0001_PULSE"},
      {"a generic system logic", p.First(p.Signal(systemBlock->GetOwner(), 9, systemBlock, 12)),
       0x02 | (exchange.empty() ? 0u : 0x80u), L"T09_" + exchange + L"64_O000c_GENERIC_LOGICS"},
      {"power fail slave", p.First(p.Signal(systemBlock->GetOwner(), 9, systemBlock, 22)),
       0x01 | (exchange.empty() ? 0u : 0x80u), L"T09_" + exchange + L"!"},
      {"a global logic drops every other flag", p.First(globalLogic), 0x04,
       Platform::FormatW(L"T24_GL_A%08x_", globalLogic->GetFirstAddress())},
      {"channel off", p.First(p.Block(p.Owner(studio), 25)),
       0x100 | (exchange.empty() ? 0u : 0x80u), L"T25_" + exchange + L"64_ChOff"},
      {"a channel's fader function", p.First(p.Block(p.Owner(studio), 4)),
       0x20 | (exchange.empty() ? 0u : 0x80u), L"T04_" + exchange + L"SL"},
  };
  for (const Case& c : cases) {
    const TLogicSourcePattern pattern(c.source);
    EXPECT_EQ(pattern.Flags, c.flags) << c.name;
    EXPECT_EQ(Platform::ToUtf8(pattern.GetText()), Platform::ToUtf8(c.text)) << c.name;
  }

  // Profiles: a plain holder, a global logic, and one built without its device.
  const TLogicDestInfo plain(p.ID(p.Owner(studio)), false);
  EXPECT_EQ(plain.Capabilities, 0x40u);
  EXPECT_EQ(plain.DeviceNumber, 64);
  // The limit is taken from the profile itself, since it depends on the device. This expectation
  // therefore checks where and how the limit is printed, not its value.
  EXPECT_EQ(plain.GetText(), Platform::FormatW(L"Dev(40)_MaxGL(%u)_Flags(0)_DOID(00000000)"
                                               L"LogicExchangeCapable_",
                                               static_cast<unsigned>(plain.GlobalLogicLimit)));
  // With true as the second argument the profile leaves the device out, so the number is 0
  // although the holder belongs to device 64.
  const TLogicDestInfo withoutDevice(p.ID(p.Owner(studio)), true);
  EXPECT_EQ(withoutDevice.DeviceNumber, 0);
  const TLogicDestInfo ofGlobal(p.ID(&global), false);
  // 0x42 is the plain holder's 0x40 with 0x02 added for a global logic. The logic's ID 5 becomes
  // the number shown after DOID, and no device is involved.
  EXPECT_EQ(ofGlobal.Capabilities, 0x42u);
  EXPECT_EQ(ofGlobal.GetText(),
            L"Dev(00)_MaxGL(0)_Flags(0)_DOID(00000005)GlobalLogic_LogicExchangeCapable_");
  // Without owning object the profile takes every source, as acceptance does.
  TLogicID loose(0u, 0u);
  EXPECT_EQ(TLogicDestInfo(&loose, false).Capabilities, 0x01u);
  TLogicDestInfo all;
  // Sets all ten low bits, 0x3FF, yet only six names are printed. Bits 0x08, 0x10, 0x20 and 0x200
  // add no text. The device prints in hex as 1a, the limit in decimal as 20.
  all.Capabilities = 0x1FF | 0x200;
  all.DeviceNumber = 0x1A;
  all.GlobalLogicLimit = 20;
  all.GlobalLogicNumber = 7;
  EXPECT_EQ(all.GetText(),
            L"Dev(1a)_MaxGL(20)_Flags(0)_DOID(00000007)GenericAccept_GlobalLogic_"
            L"SnapshotLogicCapable_LogicExchangeCapable_GenericLogicCapable_FaderChOffCapable_");
}

TEST(LogicIDTexts, MatchingOffersWhatTheProfileCanTake) {
  // Matches() works on the fields of a pattern and a profile alone, so this test fills them by
  // hand and needs no project, device or registered types.
  auto pattern = [](std::uint8_t type, std::uint32_t flags, std::uint16_t device,
                    std::uint32_t number = 0, std::uint16_t sendLimit = 0) {
    TLogicSourcePattern result;
    result.ProviderType = type;
    result.Flags = flags;
    result.DeviceNumber = device;
    result.Number = number;
    result.SendLimit = sendLimit;
    return result;
  };
  auto profile = [](std::uint32_t capabilities, std::uint16_t device, std::uint16_t limit = 0,
                    std::uint16_t globalLogic = 0) {
    TLogicDestInfo result;
    result.Capabilities = capabilities;
    result.DeviceNumber = device;
    result.GlobalLogicLimit = limit;
    result.GlobalLogicNumber = globalLogic;
    return result;
  };
  struct Case {
    const char* name;
    TLogicSourcePattern p;
    TLogicDestInfo d;
    bool expected;
  };
  // Both limits are inclusive. A device profile with limit 20 takes global logic 20 and refuses
  // 21, and global logic 8 takes a source whose send limit is 8 and refuses one with 7. Type 0
  // matches even with the not-offered flag and another device. Channel off needs flag 0x100 on the
  // profile and the same device, and the exchange flag in 0x180 doesn't lift that.
  const Case cases[] = {
      {"type 0 matches every profile", pattern(0, 0x01, 3), profile(0x04, 9), true},
      {"a not-offered source matches none", pattern(6, 0x01, 3), profile(0x01, 3), false},
      {"the same device", pattern(6, 0, 3), profile(0x40, 3), true},
      {"the plain 0x40 profile of another device", pattern(6, 0, 3), profile(0x40, 4), false},
      {"an exchangeable source of another device", pattern(6, 0x80, 3), profile(0x40, 4), true},
      {"generic accept takes another device", pattern(6, 0, 3), profile(0x01, 4), true},
      {"a global logic within the limit", pattern(24, 0x04, 0, 20), profile(0x40, 4, 20), true},
      {"a global logic beyond the limit", pattern(24, 0x04, 0, 21), profile(0x40, 4, 20), false},
      {"a global logic takes no global logic", pattern(24, 0x04, 0, 1), profile(0x42, 0, 0, 1),
       false},
      {"a global logic within the send limit", pattern(6, 0, 3, 0, 8), profile(0x42, 0, 0, 8),
       true},
      {"a global logic beyond the send limit", pattern(6, 0, 3, 0, 7), profile(0x42, 0, 0, 8),
       false},
      {"a global logic takes no pulse", pattern(9, 0x40, 3, 1, 8), profile(0x42, 0, 0, 1), false},
      {"snapshot logic takes a snapshot-capable source", pattern(4, 0x20, 3), profile(0x44, 3),
       true},
      {"snapshot logic takes no other", pattern(6, 0, 3), profile(0x44, 3), false},
      {"channel off on its own device", pattern(25, 0x100, 3), profile(0x140, 3), true},
      {"channel off on another device", pattern(25, 0x180, 3), profile(0x140, 4), false},
      {"channel off where the profile cannot take it", pattern(25, 0x100, 3), profile(0x40, 3),
       false},
      {"generic logic needs a capable profile", pattern(9, 0x02, 3, 12), profile(0x40, 3), false},
      {"generic logic on a capable profile", pattern(9, 0x02, 3, 12), profile(0xC0, 3), true},
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.p, c.d), c.expected) << c.name;
}

// On the sample's real network device: as a wizard device it hides mixer function 1 from logic
// sources, its mixer's combined logics 3 and 4 are refused under "WizType" 1, and a device takes
// global logics only up to its limit.
TEST(LogicIDTexts, TheSampleDeviceRefusesHiddenMixerFunctionsAndGlobalLogicsAboveItsLimit) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  IVirtualMixer* mixer = device->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  ILogicIDProviding* functions = mixer->AsLogicIDProviding();
  ASSERT_NE(functions, nullptr);
  // Offsets 0 to 17 are exactly the ones for which GetMixerFunctionName() has names, so the
  // offsets used below can be read against that table.
  ASSERT_EQ(functions->GetLogicProviderCount(0), 18u);
  TMPObject holder(device, 700, 0, 0);
  TLogicID destination(&holder);
  auto* global = dynamic_cast<TGlobalData*>(s.Project()->GetGlobalData());
  ASSERT_NE(global, nullptr);
  // The device takes global logics up to 20; the project holds more.
  TMPObjectVec* overrides = device->GetOverrideValues();
  // The limit is overridden by a property item that carries the resource name as its label and 20
  // as its value. Reading it back proves that the override took effect before the cases build on
  // it.
  IMPObject* item = overrides->InsertNewObject(-1);
  ASSERT_NE(item, nullptr);
  item->AsPM()->SetPropertyText(L"Label", L"resource.max_device_global_logics_cnw");
  item->AsPM()->SetPropertyInt32(L"Value", 20);
  const std::int32_t limit = device->GetMaxDeviceGlobalLogics(false);
  ASSERT_EQ(limit, 20);
  // A wizard device carries the lists of the hardware database.
  device->SetPropertyUInt8(L"WizType", 1);
  device->LoadWizardLists();
  // Goes from the number to the global logic, to its first provider and to that provider's first
  // ID. A gap on the way gives null, which the loop reports under the case's name.
  auto globalLogic = [&](std::int32_t number) -> ILogicID* {
    auto* logic = dynamic_cast<TGlobalLogic*>(global->GetGlobalLogic(static_cast<std::uint32_t>(number)));
    ILogicProviderID* provider = logic ? logic->GetLogicProvider(0, 0) : nullptr;
    return provider ? provider->GetFirstLogicID() : nullptr;
  };
  // The offset counts from 0 over all mixer functions. Combined logic 3 is offset 12 in the name
  // table, so combined logic 2 is 11 and combined logic 4 is 13.
  auto mixerFunction = [&](std::uint32_t offset) {
    ILogicProviderID* provider = functions->GetLogicProvider(offset, 0);
    return provider ? provider->GetFirstLogicID() : nullptr;
  };

  struct Case {
    const char* name;
    ILogicID* source;
    int wizType;
    bool relaxed;
    bool expected;
  };
  // The refusals differ in what they depend on. Mixer function 1 is hidden under either WizType,
  // since the lists stay loaded when the property changes. Combined logics 3 and 4 are refused
  // only under WizType 1. Relaxation lifts none of these and doesn't lift the limit on global
  // logics either, unlike the fader functions in the acceptance test.
  const Case cases[] = {
      {"a shown mixer function", mixerFunction(0), 0, false, true},
      {"hidden mixer function 1", mixerFunction(1), 0, false, false},
      {"hidden mixer function 1, relaxed", mixerFunction(1), 0, true, false},
      {"hidden mixer function 1 with WizType 1", mixerFunction(1), 1, false, false},
      {"mixer function 9, its entry's sub-value, is shown", mixerFunction(9), 1, false, true},
      {"combined logic 2 with WizType 1", mixerFunction(11), 1, false, true},
      {"combined logic 3 with WizType 0", mixerFunction(12), 0, false, true},
      {"combined logic 3 with WizType 1", mixerFunction(12), 1, false, false},
      {"combined logic 4 with WizType 1", mixerFunction(13), 1, false, false},
      {"combined logic 4 with WizType 1, relaxed", mixerFunction(13), 1, true, false},
      {"a load snapshot with WizType 1", mixerFunction(14), 1, false, true},
      {"global logic 1", globalLogic(1), 0, false, true},
      {"the global logic at the limit", globalLogic(limit), 0, false, true},
      {"the global logic above the limit", globalLogic(limit + 1), 0, false, false},
      {"the global logic above the limit, relaxed", globalLogic(limit + 1), 0, true, false},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.source, nullptr) << c.name;
    // A failed write would leave the WizType of the previous row in force and test the wrong case,
    // so the result is asserted and not ignored.
    ASSERT_EQ(device->SetPropertyUInt8(L"WizType", static_cast<std::uint8_t>(c.wizType)) >= 0,
              true);
    EXPECT_EQ(destination.IsAcceptedFrom(c.source, c.relaxed), c.expected) << c.name;
  }
  // A global logic is a free context: no device's list or "WizType" applies there.
  auto* logic3 = dynamic_cast<TGlobalLogic*>(global->GetGlobalLogic(3));
  ASSERT_NE(logic3, nullptr);
  TLogicID inGlobalLogic(logic3);
  // The last row of the table leaves WizType at 0. It is set back to 1 so that combined logic 3,
  // at offset 12, would be refused in the device and its acceptance here is due to the free
  // context.
  device->SetPropertyUInt8(L"WizType", 1);
  EXPECT_TRUE(inGlobalLogic.IsAcceptedFrom(mixerFunction(1), false));
  EXPECT_TRUE(inGlobalLogic.IsAcceptedFrom(mixerFunction(12), false));
}

// The signal of a key whose carrier gives it no address of its own: it answers as a key signal of
// the device, provided by the key.
class TTextsKeySignal : public TLogicID {
 public:
  // The base gets a fixed value, and the overrides answer for type, provider and device in place
  // of a lookup. Key and device are borrowed pointers, so both must outlive the signal.
  TTextsKeySignal(IKey* key, IBaseDevice* device) : TLogicID(1u, 0u), key_(key), device_(device) {}
  std::uint8_t GetProviderType() override { return 1; }
  IMPObject* GetProviderObject() override { return key_ ? key_->AsMPO() : nullptr; }
  IBaseDevice* GetDevice() override { return device_; }

 private:
  IKey* key_;
  IBaseDevice* device_;
};

// Keys of TFT buttons on the sample's wizard device: the device's allow list names element 2
// with its keys 1 and 2, so under "WizType" 1 the soft keys of other elements are refused.
TEST(LogicIDTexts, SoftKeysOfTFTButtonsFollowTheDevicesAllowList) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  device->SetPropertyUInt8(L"WizType", 1);
  device->LoadWizardLists();
  auto* scheme = dynamic_cast<TTFTScheme*>(device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  ASSERT_NE(view, nullptr);
  // Buttons 1 to 3 carry keys 1 to 3 of the view.
  std::vector<std::unique_ptr<TTextsKeySignal>> keys;
  for (std::int32_t i = 0; i < 3; ++i) {
    auto* button = dynamic_cast<TTFTControl*>(
        view->AddControl(TFT_ELEM_BUTTON, TTFTRect{0, 20 * i, 20, 20 * i + 10}, -1));
    ASSERT_NE(button, nullptr);
    IKey* key = button->GetKey();
    ASSERT_NE(key, nullptr);
    // The table below speaks of element and key numbers but picks its sources by index. These
    // assertions tie the two together: keys[1] is key 2 of element 2.
    ASSERT_EQ(button->GetID(), static_cast<std::uint32_t>(i + 1));
    ASSERT_EQ(key->GetKeyNumber(), static_cast<std::uint32_t>(i + 1));
    ASSERT_EQ(key->GetKeyType(), 8u);
    keys.push_back(std::make_unique<TTextsKeySignal>(key, device));
  }
  TMPObject holder(device, 700, 0, 0);
  TLogicID destination(&holder);
  struct Case {
    const char* name;
    ILogicID* source;
    int wizType;
    bool relaxed;
    bool expected;
  };
  // Key 1 of element 1 is refused although key number 1 is listed for element 2, so an entry
  // counts for its element and key together. Here relaxation does lift the refusal, in contrast to
  // the hidden mixer functions, and under WizType 0 the list isn't applied.
  const Case cases[] = {
      {"key 2 of element 2 is allowed", keys[1].get(), 1, false, true},
      {"key 1 of element 1 is not", keys[0].get(), 1, false, false},
      {"key 3 of element 3 is not", keys[2].get(), 1, false, false},
      {"key 3 of element 3, relaxed", keys[2].get(), 1, true, true},
      {"key 1 of element 1 with WizType 0", keys[0].get(), 0, false, true},
  };
  for (const Case& c : cases) {
    device->SetPropertyUInt8(L"WizType", static_cast<std::uint8_t>(c.wizType));
    EXPECT_EQ(destination.IsAcceptedFrom(c.source, c.relaxed), c.expected) << c.name;
  }
}
