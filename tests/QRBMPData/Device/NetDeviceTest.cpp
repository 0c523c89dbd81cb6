#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Device/CloneDeviceConfig.h"
#include "QRBMPData/Device/NetDevice.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Panel/TalkbackKeyHolder.h"
#include "QRBMPData/TFTView/TFTDisplayViews.h"
#include "QRBMPData/TFTView/TFTMasterFunctionUse.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "support/DeviceFakes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// A web configuration and a unit of another maker, so that both child blocks have content.
class TWebConfigStandIn : public TMPObject, public IWebConfig {
 public:
  explicit TWebConfigStandIn(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TWebConfigStandIn"; }
  IBlockObject* AsBO() override { return this; }
};

class TThirdPartyUnitStandIn : public TMPObject {
 public:
  explicit TThirdPartyUnitStandIn(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TThirdPartyUnitStandIn"; }
};

// A TFT scheme that keeps a list of view container types and one display view.
class TSchemeStandIn : public TMPObject,
                       public ITFTScheme,
                       public ITFTDisplayViews,
                       public ITFTMasterFunctionUse {
 public:
  explicit TSchemeStandIn(IBlockObject* parent)
      : TMPObject(parent, 0, 0, 0), containerTypes(std::make_unique<TMPObjectVec>(&CLSID_TMPObject, nullptr, 4, L"Type", 0)) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TSchemeStandIn"; }
  IBlockObject* AsBO() override { return this; }
  // Both look-ups by number find nothing; the one view of this scheme reaches the device through
  // ListDisplayViews alone.
  ITFTView* GetView(std::uint32_t) override { return nullptr; }
  ITFTView* AddView(std::uint32_t) override { return nullptr; }
  Bo_ns::IBOBaseVector* GetContainerTypes() override { return containerTypes.get(); }
  // Appends without clearing, so displays the caller has already listed stay in front. The pointer
  // leads to a member, so it is valid only as long as the scheme lives.
  void ListDisplayViews(std::vector<IDisplay*>& displays) override { displays.push_back(&view); }
  bool UsesMasterFunctions() override { return usesMaster; }
  bool usesMaster = false;
  std::unique_ptr<TMPObjectVec> containerTypes;
  IDisplay view;
};

// A unit-list element whose keys may carry the talkback function.
class TKeyHolderStandIn : public TMPObject, public ITalkbackKeyHolder {
 public:
  // The parent is the unit list the holder is put into, not the device itself.
  explicit TKeyHolderStandIn(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TKeyHolderStandIn"; }
  bool HoldsTalkbackKey() override { return talkback; }
  bool talkback = false;
};

// Keeps the class registrations alive for one test. The members below are built before the
// constructor body runs and destroyed after the destructor body, so registering and unregistering
// both happen while the framework scope exists. Declare it ahead of the project, so that the
// project goes first.
struct KindScope {
  KindScope() {
    RegisterMPTypes();
    RegisterMPMessages();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
    // Takes effect only if the ID is still free at this point; see Add.
    Add<TWebConfigStandIn>(&CLSID_TWebConfig);
    Add<TThirdPartyUnitStandIn>(&CLSID_TThirdPartyUnit);
  }
  ~KindScope() {
    // Only IDs that Add itself registered are taken back here. One that was already registered
    // when Add was called is not in the list.
    for (const TQRBClassID* id : added) GetQRBClassBroker()->Unregister(id);
    UnregisterMPTypes();
  }
  // The program's own class makes way for the stand-in.
  template <typename T>
  void Replace(const TQRBClassID* id) {
    // Has to come before Add, which returns early for a registered ID and would leave the
    // program's class in place.
    GetQRBClassBroker()->Unregister(id);
    Add<T>(id);
  }
  template <typename T>
  void Add(const TQRBClassID* id) {
    // An existing registration wins, and its ID is not recorded, so the destructor does not remove
    // what this scope did not add.
    if (GetQRBClassBroker()->IsRegistered(id)) return;
    // The lambda captures nothing: the class to create is fixed by the template argument, so each
    // T gets a creator of its own. The class info parameter is left untouched.
    GetQRBClassBroker()->Register(
        id, [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* { return new T(parent); },
        "QrbTest::StandIn");
    added.push_back(id);
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
  std::vector<const TQRBClassID*> added;
};

// A device made by the project's vector from its class, numbered like an inserted device.
TBaseDevice* AddKind(TMPObjectVec* vector, std::uint32_t id) {
  // The vector decides which class is made. If it makes nothing, or something that is no
  // TBaseDevice, the cast gives null and the caller's assertion reports it.
  auto* device = dynamic_cast<TBaseDevice*>(vector->InsertNewObject(-1));
  if (!device) return nullptr;
  // The number is set before InitAfterInsert, so the initialisation already sees it. In the tests
  // here 64 goes with a name ending in _1, 65 with _2 and 66 with _3.
  device->SetID(id, 0);
  device->InitAfterInsert();
  return device;
}

// The XML filter writes UTF-16 with a byte-order mark.
std::string XMLOf(TBaseDevice* device, std::uint32_t flags) {
  Platform::MemoryStream stream;
  TXMLFilter(&stream, flags, nullptr).Write(L"QX9", device);
  const auto& bytes = stream.Bytes();
  // Without this check a stream of 0 or 1 bytes would make size() - 2 wrap round to a huge
  // unsigned length. Such a stream gives an empty string.
  if (bytes.size() < 2) return std::string();
  // Skips the two bytes of the byte-order mark, so that the tests can search plain UTF-8.
  return Platform::ToUtf8(Platform::FromUtf16LE(bytes.data() + 2, bytes.size() - 2));
}

}  // namespace

TEST(DeviceKinds, ClassesNamesAndCodes) {
  KindScope scope;
  QrbTest::TestDeviceProject sample;
  struct Row {
    TMPObjectVec* vector;
    std::uint32_t id;
    const TQRBClassID* classID;
    const wchar_t* name;
    std::uint32_t netCode;
    bool cloneConfig;
  };
  const Row rows[] = {
      {sample.project.GetNetDevices(), 64, &CLSID_TNetDevice, L"Device_1", 2, false},
      {sample.project.GetCloneDevices(), 65, &CLSID_TCloneDevice, L"Dolly_2", 0, true},
      {sample.Vector(6), 66, &CLSID_TUnsupportedDevice, L"Dummy_3", 0, false},
  };
  // Each row uses another vector of the same project; the numbers in the expected names run on
  // from 1 to 3 across them.
  for (const Row& row : rows) {
    TBaseDevice* device = AddKind(row.vector, row.id);
    ASSERT_NE(device, nullptr) << row.id;
    // Compares the IDs by value, not by the address of the constant.
    EXPECT_EQ(*device->IQRBClass::GetClassInfo()->GetClassID(), *row.classID) << row.id;
    EXPECT_EQ(device->GetName(), row.name);
    EXPECT_EQ(device->GetNetClassCode(), row.netCode) << row.id;
    EXPECT_EQ(device->GetTreeFlag(), 1);
    EXPECT_EQ(device->GetCloneConfig() != nullptr, row.cloneConfig) << row.id;
  }
  auto* net = dynamic_cast<TNetDevice*>(sample.project.GetNetDevices()->GetByIndex(0));
  ASSERT_NE(net, nullptr);
  // The tree of a network device: units, I/O configuration, mixers, audio, logic, TFT.
  EXPECT_EQ(net->GetTreeChildCount(), 6u);
  EXPECT_EQ(net->GetTreeChild(0), net->GetIOUnits());
  // With wizard type 1 the same device shows no children at all, although its units and the rest
  // still exist.
  net->SetPropertyUInt8(L"WizType", 1);
  EXPECT_EQ(net->GetTreeChildCount(), 0u);
  EXPECT_EQ(sample.project.GetCloneDevices()->GetByIndex(0)->GetID(), 65u);
}

TEST(DeviceKinds, TheTFTSchemeAnswersForItsContainerTypesAndDisplayViews) {
  constexpr std::uint8_t kAllMixers = 255;
  KindScope scope;
  // Happens before any device is made, so the first device finds no class to create its scheme
  // from.
  GetQRBClassBroker()->Unregister(&CLSID_TTFTScheme);
  QrbTest::TestDeviceProject sample;
  TBaseDevice* plain = AddKind(sample.project.GetNetDevices(), 64);
  ASSERT_NE(plain, nullptr);
  // A device without a TFT scheme has no container types and no display views.
  EXPECT_EQ(plain->GetTreeChild(5), nullptr);
  EXPECT_EQ(plain->CountDisplays(kAllMixers), 0u);
  scope.Add<TSchemeStandIn>(&CLSID_TTFTScheme);
  TBaseDevice* device = AddKind(sample.project.GetNetDevices(), 65);
  ASSERT_NE(device, nullptr);
  auto* scheme = dynamic_cast<TSchemeStandIn*>(device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  // Units, I/O configuration, no mixers, audio, logic, the scheme and last its container types.
  ASSERT_EQ(device->GetTreeChildCount(), 6u);
  // Counted from 0: units, I/O configuration, audio and logic take 0 to 3, which puts the scheme
  // at 4 and its container types at 5.
  EXPECT_EQ(device->GetTreeChild(4), scheme->AsBO());
  EXPECT_EQ(device->GetTreeChild(5), scheme->containerTypes.get());
  // The display views end the list of all displays; a single mixer's list leaves them out.
  ASSERT_EQ(device->CountDisplays(kAllMixers), 1u);
  EXPECT_EQ(device->GetDisplay(kAllMixers, 0), &scheme->view);
  EXPECT_EQ(device->CountDisplays(0), 0u);
}

TEST(DeviceKinds, TalkbackKeysAndTheSchemesMasterFunctionsCountAsUse) {
  KindScope scope;
  QrbTest::TestDeviceProject sample;
  // Must precede AddKind, as the device creates its scheme from whatever class is registered at
  // that time.
  scope.Replace<TSchemeStandIn>(&CLSID_TTFTScheme);
  TBaseDevice* device = AddKind(sample.project.GetNetDevices(), 64);
  ASSERT_NE(device, nullptr);
  auto* scheme = dynamic_cast<TSchemeStandIn*>(device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  auto* holder = new TKeyHolderStandIn(device->GetIOUnits());
  device->GetIOUnits()->InsertElem(0, holder, true);
  // Both flags are still off. These checks make sure that the later answers come from the flags
  // and not from something a new device already has.
  EXPECT_FALSE(device->IsTalkbackUsed());
  EXPECT_FALSE(device->UsesMasterFunctions());
  EXPECT_EQ(device->GetHighestGlobalLogicNumber(true), 0u);
  // Only the flags change, nothing is inserted or initialised again, so the device has to ask its
  // elements at each call and may not keep the earlier answer.
  holder->talkback = true;
  scheme->usesMaster = true;
  EXPECT_TRUE(device->IsTalkbackUsed());
  EXPECT_TRUE(device->UsesMasterFunctions());
}

TEST(DeviceKinds, ModeSkipNamedChildrenWritesOnlyTheValues) {
  KindScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = AddKind(sample.project.GetNetDevices(), 64);
  ASSERT_NE(device, nullptr);
  // Gives the device a unit, so that the full form has a unit list with content to leave out.
  device->GetIOUnits()->InsertNewObject(-1)->AsBO()->SetID(1, 0);
  const std::string full = XMLOf(device, 0);
  const std::string values = XMLOf(device, BF_MODE_SKIP_NAMED_CHILDREN);
  EXPECT_NE(full.find("IOUnits"), std::string::npos) << full;
  EXPECT_EQ(values.find("IOUnits"), std::string::npos) << values;
  // An empty text would pass the check above as well; finding these two values proves that the
  // device itself was written.
  EXPECT_NE(values.find("WizardOptionsValue"), std::string::npos) << values;
  EXPECT_NE(values.find("Options2"), std::string::npos);
}

TEST(DeviceKinds, Device218StoresItsThirdPartyUnitsInPlaceOfTheWebConfiguration) {
  KindScope scope;
  QrbTest::TestDeviceProject sample;
  // The same steps run for both numbers, so a difference in the XML can come only from the
  // device's number.
  for (const std::uint32_t id : {218u, 64u}) {
    TBaseDevice* device = AddKind(sample.project.GetNetDevices(), id);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->GetWebConfig(), nullptr);
    // Both devices get a unit of another maker. For 64 the block is therefore missing by choice
    // and not because the list is empty.
    device->GetThirdPartyUnits()->InsertNewObject(-1)->AsBO()->SetID(1, 0);
    const std::string xml = XMLOf(device, 0);
    // For 218 both sides are true here and both false on the next line; for 64 it is the other way
    // round.
    EXPECT_EQ(xml.find("ThirdPartyUnits") != std::string::npos, id == 218) << xml;
    EXPECT_EQ(xml.find("WebConfig") != std::string::npos, id != 218) << xml;
  }
}

namespace {

// What a read left behind: how many after-load procedures it queued, two of the values it may
// clear, and whether its messages mention 1013.
struct ReadResult {
  std::size_t procedures = 0;
  std::uint8_t legacyMode = 0;
  std::uint32_t wizardWord = 0;
  bool legacyMessage = false;
};

// Writes a network device under a file version and reads it back into another.
ReadResult ReadAtVersion(std::uint32_t version, std::uint8_t legacyMode) {
  QrbTest::TestDeviceProject sample;
  TBaseDevice* written = AddKind(sample.project.GetNetDevices(), 64);
  // These values are not 0, apart from a mode the caller passes as 0, so a clearing upgrade can be
  // told from a value that was never set.
  written->SetPropertyUInt8(L"LegacyWizMode", legacyMode);
  written->SetPropertyUInt8(L"LegacyWizType", 2);
  written->SetPropertyUInt8(L"WizardsConfigVersion", 7);
  Platform::MemoryStream stream;
  TBlockFilterVersion out{};
  out.fileVersion = version;
  TBigBinaryFilter(&stream, 0, &out).Write(L"QX9", written);
  // Writing leaves the position at the end; the reader has to start at the beginning.
  stream.SetPosition(0);
  TBaseDevice* read = AddKind(sample.project.GetNetDevices(), 65);
  auto* project = &sample.project;
  // Taken after both devices are made, so that procedures queued by creating them do not count for
  // the read.
  const std::size_t before = project->CountAfterLoadProcs();
  // Stays zeroed: the version is not handed to the reader, which has to find it in the stream.
  TBlockFilterVersion in{};
  // A named object, unlike the writer above, because its messages are asked for after the read.
  TBigBinaryFilter reader(&stream, 0, &in);
  reader.Read(L"QX9", read);
  ReadResult result;
  result.procedures = project->CountAfterLoadProcs() - before;
  result.legacyMode = read->GetPropertyUInt8(L"LegacyWizMode", false);
  result.wizardWord = read->GetPropertyUInt8(L"WizardsConfigVersion", false);
  std::wstring text;
  reader.GetMessagesText(text);
  result.legacyMessage = text.find(L"1013") != std::wstring::npos;
  return result;
}

}  // namespace

// Pins the three starting levels: -9 for the digital and R128 values, 6 for the analogue one.
TEST(DeviceKinds, ANewNetworkDeviceStartsAtTheDefaultReferenceLevels) {
  KindScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* net = AddKind(sample.project.GetNetDevices(), 64);
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->GetPropertyInt8(L"LevelDigt"), -9);
  EXPECT_EQ(net->GetPropertyInt8(L"LevelR128"), -9);
  EXPECT_EQ(net->GetPropertyInt8(L"LevelAnlg"), 6);
}

TEST(DeviceKinds, ReadingAppliesTheUpgradesOfItsFileVersion) {
  KindScope scope;
  struct Row {
    std::uint32_t version;
    std::size_t procedures;
    bool cleared;
  };
  // Always: logic base correction, output routings and the audio system's pot repair and
  // removal of layers without a channel; below 8.99 the fader units and the TFT scheme's
  // container clean-up, below 9.2 the maintenance-user hint; below 9.0.3 the legacy wizard bits
  // and options are cleared.
  const Row rows[] = {
      {0x08620000, 7, true},
      {0x09000200, 5, true},
      {0x09020000, 4, false},
  };
  // The hex digits hold the version in pairs: 0x0862 is 8.98, as 0x62 is 98, and 0x09000200 is
  // 9.0.2. Four procedures are always queued; 9.0.2 lies below 9.2 and adds the hint, giving 5;
  // 8.98 adds the two for versions below 8.99 as well, giving 7.
  for (const Row& row : rows) {
    // Every call builds its own project, so the counts of one row do not run into the next.
    const ReadResult result = ReadAtVersion(row.version, 0);
    EXPECT_EQ(result.procedures, row.procedures) << std::hex << row.version;
    EXPECT_EQ(result.wizardWord, row.cleared ? 0u : 7u) << std::hex << row.version;
    EXPECT_FALSE(result.legacyMessage);
  }
  // A legacy mode other than 0 is cleared with a message in a 9.0.2 file. From 9.2 the 3 comes
  // through unchanged.
  const ReadResult legacy = ReadAtVersion(0x09000200, 3);
  EXPECT_TRUE(legacy.legacyMessage);
  EXPECT_EQ(legacy.legacyMode, 0);
  EXPECT_EQ(ReadAtVersion(0x09020000, 3).legacyMode, 3);
}

TEST(DeviceKinds, TheWizardModeBoxGoesThroughThePresenter) {
  KindScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = AddKind(sample.project.GetNetDevices(), 64);
  // The recorder has to exist before the first write, since that write already raises a box.
  QrbTest::MessageBoxRecorder boxes;
  // The text is dropped; only the side effects of writing count. No wizard mode has been set yet,
  // which gives the first of the two boxes.
  XMLOf(device, 0x200);
  device->SetPropertyUInt8(L"WizMode", 1);
  device->SetPropertyUInt8(L"WizardsConfigVersion", 4);
  XMLOf(device, 0x200);
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[0], L"No valid WizardMode!");
  EXPECT_EQ(boxes.texts[1], L"Save Configfile as the new CA2 Config (Version: 5)");
  // Writing changes the device: the 4 set above has become 5, the number the box names.
  EXPECT_EQ(device->GetPropertyUInt8(L"WizardsConfigVersion", false), 5);
  // Writing a wizard device marks it as of wizard type 1.
  EXPECT_EQ(device->GetPropertyUInt8(L"WizType", false), 1);
}

TEST(DeviceKinds, ACloneTakesTheLaterChangeAndIsNeverFitted) {
  KindScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* draft = AddKind(sample.project.GetNetDevices(), 64);
  auto* clone = dynamic_cast<TCloneDevice*>(AddKind(sample.project.GetCloneDevices(), 65));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetDraft(), nullptr);
  clone->SetPropertyUInt32(L"LastChange", 100);
  EXPECT_EQ(clone->GetLastChange(), 100u);
  // A device becomes a reference target once its item-ID provider has taken its number.
  draft->GetItemIDProvider()->AssignNewID();
  // The configuration stores the draft's ID, not a pointer; GetDraft resolves it to the device.
  clone->GetCloneDeviceConfig()->SetPropertyUInt32(L"Draft", draft->GetID());
  ASSERT_EQ(clone->GetDraft(), draft);
  // Own 100 with draft 200, then the reverse: 200 both times, so the later of the two changes
  // counts whichever side it is on.
  const std::pair<std::uint32_t, std::uint32_t> rows[] = {{100, 200}, {200, 100}};
  for (const auto& [own, ofDraft] : rows) {
    clone->SetPropertyUInt32(L"LastChange", own);
    draft->SetPropertyUInt32(L"LastChange", ofDraft);
    EXPECT_EQ(clone->GetLastChange(), 200u) << own;
  }
  EXPECT_EQ(clone->UpdateHWFitting(false), FITSTATE_FITTED);
  EXPECT_EQ(clone->GetCoreTypeNumber(), 0u);
}
