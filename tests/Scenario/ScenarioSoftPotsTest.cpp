// Pots, soft pots and pot controls of a real network device: soft pots take free pot addresses,
// make their pots and show the pots' label and levels; pots name themselves after their
// providers; a pot control writes its pot's external information for the device. Every edit
// undoes to the byte-equal project, the project survives save and open, the device every block
// format, and the log stays free of errors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/PotControl.h"
#include "QRBMPData/Panel/Pot.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Panel/SoftPot.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"
#include "support/BlockFormats.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

// Named, as the scenario's sources are compiled together.
namespace ScenarioSoftPotsCase {

// Checks how soft pots, pots and pot controls depend on one another. A soft pot takes an address
// in the device and makes a pot there; label and levels set on the soft pot live in that pot, and
// a pot control refers to it by a pot ID. The first test runs this as a chain of edits on a full
// project, where later steps use the objects of earlier ones by index. The other tests use
// TPotsDevice, a project with one device, and change the lists directly without an edit. The
// record functions turn the objects into text, with less in it where the format keeps no block
// IDs.
constexpr std::uint32_t kSoftPotsFader4 = 2101;

// The size is checked before index 0 is read, so a project without devices gives null.
IBaseDevice* SoftPotsFirstDevice(IMPProject* project) {
  Bo_ns::IBOBaseVector* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() ? dynamic_cast<IBaseDevice*>(devices->GetByIndex(0)) : nullptr;
}

// Finds a list below the audio part by its element name; the tests ask for "SoftPot", "Pot" and
// "FaderCh".
TMPObjectVec* AudioList(IMPProject* project, const wchar_t* name) {
  IBaseDevice* device = SoftPotsFirstDevice(project);
  auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
  return audio ? dynamic_cast<TMPObjectVec*>(audio->GetChildByElemName(name)) : nullptr;
}

TMPObjectVec* PotControls(IMPProject* project) {
  IBaseDevice* device = SoftPotsFirstDevice(project);
  auto* logic = device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
  return logic ? dynamic_cast<TMPObjectVec*>(logic->GetPotControls()) : nullptr;
}

// Null past the end or for an element of another class; the record loops take it as their end.
template <typename T>
T* At(Bo_ns::IBOBaseVector* vector, std::uint32_t index) {
  return vector && index < vector->Size() ? dynamic_cast<T*>(vector->GetByIndex(index)) : nullptr;
}

// A pot control under the next number of its list, as the editor numbers them.
TPotControl* AddPotControl(TMPObjectVec* list) {
  // An empty list gives number 1, the next call 2. The number is sure to be free only while
  // nothing is deleted from the list: of 1 and 2 without 1, the size plus one is 2 again. The
  // scenario deletes no pot control.
  if (!list) return nullptr;
  return dynamic_cast<TPotControl*>(GetOrAddElement(list, list->Size() + 1, -1, L"Add"));
}

template <typename T>
T* AddNew(IMPProject* project, TMPObjectVec* list) {
  if (!list) return nullptr;
  // Saved before the insertion, so that the undo has the list without the new element.
  project->GetUndoManager()->SaveObject(list, L"Add", L"", L"");
  return dynamic_cast<T*>(list->InsertNewObject(-1));
}

// The lowest pot address that no block of the device holds.
std::uint32_t LowestFreePotAddress(IBaseDevice* device) {
  // A block covers its base address up to, but not including, base plus range. With blocks at 1
  // with range 4 and at 5 with range 1, the answer is 6. The search starts at 1, because a base of
  // 0 stands for a block that got no address.
  TPotProviderIDs& blocks = device->GetAllocProvider()->GetPotAllocList();
  for (std::uint32_t address = 1;; ++address) {
    bool taken = false;
    for (IPotProviderID* block : blocks)
      taken = taken || (*block->GetBasePointer() <= address &&
                        address < *block->GetBasePointer() + block->GetAddrRange());
    if (!taken) return address;
  }
}

// Gives " name=value" for the names in their order, with "-" where a property has no text.
std::wstring Values(IMPObject* object, std::initializer_list<const wchar_t*> names) {
  std::wstring line;
  for (const wchar_t* name : names)
    line += std::wstring(L" ") + name + L"=" + object->AsPM()->GetPropertyText(name, nullptr, L"-");
  return line;
}

// One line per soft pot with its pot and per pot control. The JSON form keeps no block IDs, so
// its pots lose their addresses and the soft pots their links: without block IDs only the soft
// pots' own values and the pot controls count.
std::wstring PotsRecord(IMPProject* project, bool blockIDs = true) {
  TMPObjectVec* softPots = AudioList(project, L"SoftPot");
  TMPObjectVec* controls = PotControls(project);
  if (!softPots || !controls) return L"<no lists>";
  std::wstring text;
  for (std::uint32_t i = 0; auto* soft = At<TSoftPot>(softPots, i); ++i) {
    text += L"soft" + Values(soft, {L"Store", L"MixerID"});
    if (blockIDs) {
      // Name and levels come through the link to the pot, so they stand behind the same condition
      // as the numbers.
      text += L" '" + soft->GetName() + L"'" + Values(soft, {L"Min", L"Max", L"Default"}) +
              Platform::FormatW(L" id %u address %u", soft->GetID(),
                                soft->GetPotProvider()->GetFirstAddress());
      // A soft pot may have no pot, and then the pot line is missing. The encoder interface is
      // taken back to its base object first, and the cast to the real class starts from there.
      if (TPot* pot = soft->GetPot() ? dynamic_cast<TPot*>(soft->GetPot()->AsMPObject()->AsBO()) : nullptr)
        text += L"\n pot '" + pot->GetEncoderText(1) + L"'" + Values(pot, {L"Min", L"Max", L"Default"}) +
                Platform::FormatW(L" id %u kind %u", pot->GetID(), pot->GetPotKind());
    }
    text += L"\n";
  }
  for (std::uint32_t i = 0; auto* control = At<TPotControl>(controls, i); ++i) {
    text += L"PC '" + control->GetLabel()->GetText() + L"'" +
            Values(control, {L"BlendTime", L"TargetLevel", L"BlendTime2", L"TargetLevel2"});
    // The pot ID holds an address, which means nothing once the addresses are gone.
    if (blockIDs) text += L" pot " + control->GetPropertyText(L"PotID", nullptr, L"-");
    text += L"\n";
  }
  return text;
}

// Gives the ID object inside the property and not its text, so a caller can ask for its provider
// or whether it is assigned. Null if the property holds another class.
TPotID* PotIDOf(TMPObject* object, const wchar_t* name) {
  return dynamic_cast<TPotID*>(object->GetPropertyObject(name));
}

// Ends with one soft pot, Cue, and two pot controls, of which Duck has lost its pot. This is the
// state that is saved and opened.
TEST(ScenarioSoftPots, SoftPotsTheirPotsAndPotControlsSurviveAndUndo) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kSoftPotsFader4, 21), nullptr);
  ASSERT_NE(AudioList(build.Project(), L"SoftPot"), nullptr);

  EXPECT_TRUE(build.Edit(L"Add soft pot", [&] {
    IMPProject* project = build.Project();
    // Asked before the insertion, because the new soft pot takes this very address.
    const std::uint32_t free = LowestFreePotAddress(SoftPotsFirstDevice(project));
    auto* soft = AddNew<TSoftPot>(project, AudioList(project, L"SoftPot"));
    if (!soft || !soft->GetPot()) return false;
    // The soft pot and its pot share one number, the address. That is how the deletion step can
    // later look for the pot by the soft pot's ID.
    EXPECT_EQ(soft->GetID(), free);
    EXPECT_EQ(soft->GetPot()->AsMPObject()->AsBO()->GetID(), free);
    EXPECT_EQ(soft->GetName(), L"Soft Pot.");
    EXPECT_EQ(soft->GetPot()->GetPotKind(), 6);
    return soft->IsLinked();
  }));
  EXPECT_TRUE(build.Edit(L"Label the soft pot and narrow its range", [&] {
    auto* soft = At<TSoftPot>(AudioList(build.Project(), L"SoftPot"), 0);
    if (!soft || !soft->SetLabel(L"Cue")) return false;
    soft->SetPropertyInt32(L"Min", -60);
    soft->SetPropertyInt32(L"Default", -20);
    IMPObject* pot = soft->GetPot()->AsMPObject();
    // Set on the soft pot but read from the pot, which shows that the values are passed on and not
    // kept twice.
    return pot->AsPM()->GetPropertyInt32(L"Min") == -60 &&
           pot->AsPM()->GetPropertyInt32(L"Default") == -20 && soft->GetName() == L"Cue";
  }));
  EXPECT_TRUE(build.Edit(L"Add a second soft pot", [&] {
    auto* soft = AddNew<TSoftPot>(build.Project(), AudioList(build.Project(), L"SoftPot"));
    return soft && soft->GetPot() && soft->SetLabel(L"Talk");
  }));
  EXPECT_TRUE(build.Edit(L"Add a pot control of the first soft pot", [&] {
    IMPProject* project = build.Project();
    auto* control = AddPotControl(PotControls(project));
    auto* soft = At<TSoftPot>(AudioList(project, L"SoftPot"), 0);
    if (!control || !soft) return false;
    control->SetLabel(L"Fade");
    // The control is given the first pot ID of the soft pot's provider; the check then goes the
    // other way, from the stored ID back to the same provider.
    control->SetPropertyObject(L"PotID", soft->GetPotProvider()->GetFirstPotID()->AsClass());
    control->SetPropertyUInt16(L"BlendTime", 75);
    control->SetPropertyInt8(L"TargetLevel", -10);
    return PotIDOf(control, L"PotID")->GetProvider() == soft->GetPotProvider();
  }));
  EXPECT_TRUE(build.Edit(L"Add a pot control of the second soft pot", [&] {
    IMPProject* project = build.Project();
    auto* control = AddPotControl(PotControls(project));
    auto* soft = At<TSoftPot>(AudioList(project, L"SoftPot"), 1);
    if (!control || !soft) return false;
    control->SetLabel(L"Duck");
    control->SetPropertyObject(L"PotID", soft->GetPotProvider()->GetFirstPotID()->AsClass());
    return PotIDOf(control, L"PotID")->IsAssigned();
  }));
  EXPECT_TRUE(build.Edit(L"Delete the second soft pot", [&] {
    IMPProject* project = build.Project();
    TMPObjectVec* softPots = AudioList(project, L"SoftPot");
    auto* soft = At<TSoftPot>(softPots, 1);
    if (!soft) return false;
    // Read before the deletion, since the soft pot may not be used after it.
    const std::uint32_t address = soft->GetID();
    // Only the list of soft pots is saved here, although the deletion also removes the pot from
    // the device and clears the pot ID of Duck. The undo has to bring those back as well.
    project->GetUndoManager()->SaveObject(softPots, L"Delete", L"", L"");
    softPots->DeleteObject(soft);
    // Index 1 is Duck, the control that was given the pot of the deleted soft pot.
    auto* control = At<TPotControl>(PotControls(project), 1);
    return control && !PotIDOf(control, L"PotID")->IsAssigned() &&
           !SoftPotsFirstDevice(project)->GetPotByID(address);
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = PotsRecord(project);
  // Min and Default come from the second edit; Max was not touched by any step.
  EXPECT_NE(record.find(L"'Cue' Min=-60 Max=100 Default=-20"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "SoftPots", [](IMPProject* opened, bool blockIDs) {
    return PotsRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}


// A project with one real network device, for the tables of single behaviours.
struct TPotsDevice {
  // A constructor cannot use ASSERT, so a failed start just leaves the device null. The tests must
  // therefore check Audio() or a list before they go on.
  TPotsDevice() {
    if (!app.Started() || !app.Manager()->NewProject(0)) return;
    TScenarioBuilder build(*app.Manager());
    device = build.AddNetDevice();
  }
  IMPProject* Project() { return app.Manager()->GetActiveProject(); }
  TAudio* Audio() { return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr; }
  // A stand-in owner of one pot block of the kind in the device (a layer or an ACI unit).
  TPotProviderID* Block(std::uint8_t kind) {
    // The owners get the numbers 900, 901 and so on, counted from those already made. Their parent
    // is the device, so the block takes its address from the device's range.
    owners.push_back(std::make_unique<TMPObject>(device->AsMPO()->AsBO(), 900 + owners.size(), 0, 0));
    blocks.push_back(std::make_unique<TPotProviderID>(owners.back().get(), kind, std::uint16_t{1},
                                                      std::uint8_t{1}, nullptr));
    // The struct keeps the block, so its address stays taken until the test ends; the caller must
    // not delete it.
    return blocks.back().get();
  }
  // Members are destroyed from the last to the first: the blocks go before their owners, and both
  // before the app with the project and the device they belong to. Changing this order would leave
  // blocks with dead owners.
  TScenarioApp app;
  IBaseDevice* device = nullptr;
  std::vector<std::unique_ptr<TMPObject>> owners;
  std::vector<std::unique_ptr<TPotProviderID>> blocks;
};

// Passes a null encoder through as null, so a test can check the result in one place.
TPot* PotOf(IEncoder* encoder) {
  return encoder ? dynamic_cast<TPot*>(encoder->AsMPObject()->AsBO()) : nullptr;
}

// Four providers in a row make two stereo pairs. The label of a left pot also names its right
// partner, while a right pot's label stays its own.
TEST(ScenarioSoftPots, BalancePotsNameThemselvesAndTheLeftOnesLabelTheirPartners) {
  TPotsDevice s;
  ASSERT_NE(s.Audio(), nullptr);
  std::vector<TPot*> pots;  // 1 left, 1 right, 2 left, 2 right
  for (std::uint32_t i = 0; i < 4; ++i) {
    TPot* pot = PotOf(s.Audio()->GetBalancePotProvider(i)->CreateEncoder(L"", true));
    ASSERT_NE(pot, nullptr);
    // The pot takes its kind from the provider it was made for; the kind is checked on the third
    // pot.
    pot->UpdateTypeFromProvider();
    pots.push_back(pot);
  }
  ASSERT_EQ(pots[2]->GetPotKind(), 17);
  ASSERT_EQ(pots[3]->GetID(), pots[2]->GetID() + 1) << "the partners lie side by side";
  struct Case {
    int pot;
    std::uint8_t flag;
    const wchar_t* text;
  };
  // Flag 1 adds the letter of the side and flag 0 leaves it out: pot 0 gives "Balance 1L" and
  // "Balance 1". The flag is printed as int, because a std::uint8_t would come out as a character.
  for (const Case& c : {Case{0, 1, L"Balance 1L"}, Case{1, 1, L"Balance 1R"}, Case{0, 0, L"Balance 1"},
                        Case{2, 1, L"Balance 2L"}, Case{3, 1, L"Balance 2R"}})
    EXPECT_EQ(pots[c.pot]->GetEncoderText(c.flag), c.text) << c.pot << " flag " << int(c.flag);
  EXPECT_EQ(pots[0]->GetTypeName(), L"Bal");

  EXPECT_TRUE(pots[2]->SetLabel(L"Booth"));
  // Pot 3 has no label of its own, so it takes "Booth" from pot 2 and adds its R.
  EXPECT_EQ(pots[3]->GetEncoderText(1), L"BoothR");
  EXPECT_TRUE(pots[1]->SetLabel(L"Studio"));
  EXPECT_EQ(pots[1]->GetEncoderText(0), L"Studio");
  EXPECT_EQ(pots[0]->GetEncoderText(1), L"Balance 1L") << "a right pot labels only itself";
}

// One pot goes through the kinds in turn, so the order of the table counts: the row of kind 21 is
// right only directly after kind 4, whose range of -30 to 10 it leaves alone.
TEST(ScenarioSoftPots, APotTypeSetsTheLevelRangeOfItsKind) {
  TPotsDevice s;
  ASSERT_NE(s.Audio(), nullptr);
  TPot* pot = PotOf(s.Audio()->GetBalancePotProvider(0)->CreateEncoder(L"", true));
  ASSERT_NE(pot, nullptr);
  struct Case {
    std::uint8_t kind;
    std::int32_t min, max, fallback;
    const wchar_t* shortName;
  };
  // Kind 21 keeps what kind 4 set.
  for (const Case& c : {Case{1, -101, 0, 0, L"Pot"}, Case{3, -101, 10, 0, L"Ch"},
                        Case{25, -101, 10, 0, L"LFdr"}, Case{4, -30, 10, 0, L"CF"},
                        Case{21, -30, 10, 0, L"OB"}, Case{6, -101, 0, 0, L"Soft"}}) {
    // Names the kind in a failure, as the same checks run for the whole table.
    SCOPED_TRACE(int(c.kind));
    if (c.kind == 21) pot->SetPropertyInt32(L"Default", 0);
    pot->SetPotType(c.kind);
    EXPECT_EQ(pot->GetPropertyUInt32(L"Type"), c.kind);
    EXPECT_EQ(pot->GetPropertyInt32(L"Min"), c.min);
    EXPECT_EQ(pot->GetPropertyInt32(L"Max"), c.max);
    EXPECT_EQ(pot->GetPropertyInt32(L"Default"), c.fallback);
    EXPECT_EQ(pot->GetTypeName(), c.shortName);
  }
  EXPECT_EQ(QrbTest::JoinedLines(s.app.ErrorLines()), "");
}

// Label and name belong to the linked pot. Without a pot the label is refused and the name is
// empty, but the soft pot itself is still made.
TEST(ScenarioSoftPots, WithoutAFreeAddressSoftPotsMakeNoPotAndKeepUniqueIDs) {
  TPotsDevice s;
  TMPObjectVec* softPots = AudioList(s.Project(), L"SoftPot");
  ASSERT_NE(softPots, nullptr);
  // The work is done in the condition: it makes one block after another until one gets base 0,
  // which means that no address was left. The struct holds the blocks, so nothing becomes free
  // again.
  while (*s.Block(0)->GetBasePointer() != 0) {
  }
  std::vector<std::uint32_t> ids;
  for (int i = 0; i < 2; ++i) {
    auto* soft = dynamic_cast<TSoftPot*>(softPots->InsertNewObject(-1));
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->GetPot(), nullptr);
    EXPECT_FALSE(soft->IsLinked());
    EXPECT_FALSE(soft->SetLabel(L"Lost"));
    EXPECT_EQ(soft->GetName(), L"");
    ids.push_back(soft->GetID());
  }
  // The ID cannot be an address here, yet two soft pots in one list must still differ.
  EXPECT_NE(ids[0], ids[1]);
}

// The device's pots, soft pots and pot controls, without the numbers the JSON form drops.
std::wstring DeviceRecord(IBaseDevice* device, bool blockIDs) {
  // Starts from a device and not from a project, so it also works for a device that was read
  // outside any project.
  auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
  auto* logic = device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
  if (!audio || !logic) return L"<no device>";
  std::wstring text;
  auto* pots = dynamic_cast<Bo_ns::IBOBaseVector*>(audio->GetChildByElemName(L"Pot"));
  auto* softPots = dynamic_cast<Bo_ns::IBOBaseVector*>(audio->GetChildByElemName(L"SoftPot"));
  for (std::uint32_t i = 0; auto* pot = At<TPot>(pots, i); ++i)
    text += L"pot " + pot->GetPropertyText(L"Label", nullptr, L"-") +
            Values(pot, {L"Min", L"Max"}) +
            (blockIDs ? Platform::FormatW(L" id %u\n", pot->GetID()) : std::wstring(L"\n"));
  // Label and Min are read through the link to the pot, which needs the address; without block IDs
  // only the soft pot's own Store is left to compare.
  for (std::uint32_t i = 0; auto* soft = At<TSoftPot>(softPots, i); ++i)
    text += L"soft" + (blockIDs ? Values(soft, {L"Label", L"Min", L"Store"}) : Values(soft, {L"Store"})) +
            (blockIDs ? Platform::FormatW(L" id %u\n", soft->GetID()) : std::wstring(L"\n"));
  for (std::uint32_t i = 0; auto* pc = At<TPotControl>(logic->GetPotControls(), i); ++i)
    text += L"PC" + Values(pc, {L"Label", L"BlendTime", L"TargetLevel", L"BlendTime2"}) +
            (blockIDs ? L" " + pc->GetPropertyText(L"PotID", nullptr, L"-") : std::wstring()) + L"\n";
  return text;
}

// Writes the device in one format after another and reads it into a new device that is in no
// project. What depends on the rest of the project is taken out of the comparison.
TEST(ScenarioSoftPots, ADeviceWithPotsSoftPotsAndPotControlsRoundTripsInEveryFormat) {
  TPotsDevice s;
  TMPObjectVec* softPots = AudioList(s.Project(), L"SoftPot");
  TMPObjectVec* controls = PotControls(s.Project());
  ASSERT_NE(softPots, nullptr);
  ASSERT_NE(controls, nullptr);
  for (const wchar_t* label : {L"Cue", L"Talk"}) {
    auto* soft = dynamic_cast<TSoftPot*>(softPots->InsertNewObject(-1));
    ASSERT_NE(soft, nullptr);
    soft->SetLabel(label);
    soft->SetPropertyInt32(L"Min", -40);
    soft->SetPropertyUInt8(L"Store", 1);
  }
  auto* control = dynamic_cast<TPotControl*>(controls->InsertNewObject(-1));
  ASSERT_NE(control, nullptr);
  control->SetLabel(L"Fade");
  control->SetPropertyUInt16(L"BlendTime2", 120);
  // Index 1 is Talk, so the link does not simply point at the first soft pot.
  control->SetPropertyObject(L"PotID", At<TSoftPot>(softPots, 1)->GetPotProvider()->GetFirstPotID()->AsClass());
  const std::wstring before = DeviceRecord(s.device, true);
  // BlendTime was never set here: 5.0 s is the value a new control starts with. Only BlendTime2
  // was changed.
  EXPECT_NE(before.find(L"PC Label=Fade BlendTime=5.0 s"), std::wstring::npos) << Platform::ToUtf8(before);

  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    const bool ids = format != QrbTest::BlockFormat::JSON;
    Platform::MemoryStream stream;
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Write(L"QX9", s.device->AsMPO()->AsBO()),
              Bo_ns::BF_FIRST_ERROR);
    // A list without a parent makes the empty device to read into. It is declared inside the loop,
    // so each format starts with a new device, which goes away with the list.
    TMPObjectVec list(&CLSID_TNetDevice, nullptr, 13, L"Device", 0);
    auto* read = dynamic_cast<IBaseDevice*>(list.InsertNew(-1));
    ASSERT_NE(read, nullptr);
    Platform::MemoryStream in(stream.Bytes());
    // Reading is held to a stricter limit than writing: a warning is already a failure.
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, 0)->Read(L"QX9", read->AsMPO()->AsBO()),
              Bo_ns::BF_GENERAL_WARNING);
    std::wstring expected = DeviceRecord(s.device, ids);
    std::wstring got = DeviceRecord(read, ids);
    // The part from the first "PC" on is cut from both texts; the controls are written last, so
    // pots and soft pots stay.
    if (ids) {
      // Outside the project the pot control's pot ID names no provider.
      expected = expected.substr(0, expected.find(L"PC"));
      got = got.substr(0, got.find(L"PC"));
    }
    EXPECT_EQ(Platform::ToUtf8(got), Platform::ToUtf8(expected));
    auto* readControl = At<TPotControl>(dynamic_cast<TLogic*>(read->GetLogic())->GetPotControls(), 0);
    ASSERT_NE(readControl, nullptr);
    // Checked by itself, because the controls were cut from the texts above when the format
    // carries IDs.
    EXPECT_EQ(readControl->GetPropertyUInt16(L"BlendTime2"), 120);
  }
  EXPECT_EQ(QrbTest::JoinedLines(s.app.ErrorLines()), "");
}

// A soft pot read with the pot-shift flag lies above the allocated range; its pot, read under
// the address that was stored, moves along to it and the linked properties are back. A pot
// whose address another block of the device holds stays where it is.
TEST(ScenarioSoftPots, ASoftPotReadWithTheShiftFlagTakesItsPotToTheShiftedAddress) {
  TPotsDevice s;
  TMPObjectVec* softPots = AudioList(s.Project(), L"SoftPot");
  ASSERT_NE(softPots, nullptr);
  auto* soft = dynamic_cast<TSoftPot*>(softPots->InsertNewObject(-1));
  ASSERT_NE(soft, nullptr);
  const std::uint32_t address = soft->GetID();
  Platform::MemoryStream stream;
  // Only the soft pots are written, not their pots. What pot a soft pot has after the read is
  // therefore decided by what the device holds at that moment.
  ASSERT_LT(QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &stream, 0)->Write(L"QX9", softPots),
            Bo_ns::BF_FIRST_ERROR);
  // The flag is on just for the read and off again before the status is checked, so that later
  // allocations are not shifted. The soft pot returned belongs to the list passed in and lives no
  // longer than it.
  const auto readShifted = [&](TMPObjectVec& into) {
    s.device->GetAllocProvider()->SetShiftPotBases(true);
    Platform::MemoryStream in(stream.Bytes());
    const auto status = QrbTest::MakeBlockFilter(QrbTest::BlockFormat::Binary32, &in, 0)->Read(L"QX9", &into);
    s.device->GetAllocProvider()->SetShiftPotBases(false);
    EXPECT_LT(status, Bo_ns::BF_GENERAL_WARNING);
    return At<TSoftPot>(&into, 0);
  };
  {
    // The written soft pot still holds the address: its pot stays.
    TMPObjectVec copy(&CLSID_TSoftPot, s.Audio(), 22, L"SoftPot", 0x80);
    TSoftPot* shifted = readShifted(copy);
    ASSERT_NE(shifted, nullptr);
    // The shift adds a fixed base to the stored address, so the new number can be told from the
    // old one.
    EXPECT_EQ(shifted->GetID(), address + POT_SHIFTED_BASE);
    EXPECT_EQ(shifted->GetPot(), nullptr);
    EXPECT_FALSE(shifted->IsLinked());
    EXPECT_NE(s.device->GetPotByID(address), nullptr);
  }
  // The pot as a read of the device's pots gives it back: under the stored address, with the
  // values of the file, and no block of the device at that address.
  softPots->DeleteObject(soft);
  // Deleting the soft pot also took its pot, so the address is really empty before a new pot is
  // put there.
  ASSERT_EQ(s.device->GetPotByID(address), nullptr);
  IEncoder* stored = s.device->AddPot();
  ASSERT_NE(stored, nullptr);
  // The new pot is moved to the stored address by hand, as nothing else gives it this number.
  ASSERT_TRUE(s.device->SetPotID(stored, address));
  TPot* pot = PotOf(stored);
  ASSERT_NE(pot, nullptr);
  // Label and Min are set on the pot and not on a soft pot. If the soft pot shows them later, they
  // can only have come through the link.
  pot->SetPropertyText(L"Label", L"Cue");
  pot->SetPropertyInt32(L"Min", -60);
  TMPObjectVec copy(&CLSID_TSoftPot, s.Audio(), 22, L"SoftPot", 0x80);
  TSoftPot* shifted = readShifted(copy);
  ASSERT_NE(shifted, nullptr);
  EXPECT_EQ(shifted->GetPotProvider()->GetFirstAddress(), address + POT_SHIFTED_BASE);
  EXPECT_EQ(shifted->GetID(), address + POT_SHIFTED_BASE);
  // It is the same pot object that was put there before, not a new one with equal values; the old
  // address must be empty afterwards.
  ASSERT_EQ(shifted->GetPot(), stored);
  EXPECT_EQ(pot->GetID(), address + POT_SHIFTED_BASE);
  EXPECT_EQ(s.device->GetPotByID(address), nullptr);
  ASSERT_TRUE(shifted->IsLinked());
  EXPECT_EQ(shifted->GetPropertyText(L"Label", nullptr, L""), L"Cue");
  EXPECT_EQ(shifted->GetPropertyInt32(L"Min"), -60);
  EXPECT_EQ(shifted->GetName(), L"Cue");
}

// The audio system holds at most 128 soft pots: the 129th is refused, and after a deletion
// there is room for one again.
TEST(ScenarioSoftPots, TheHundredAndTwentyNinthSoftPotIsRefused) {
  TPotsDevice s;
  TMPObjectVec* softPots = AudioList(s.Project(), L"SoftPot");
  ASSERT_NE(softPots, nullptr);
  for (std::uint32_t i = 0; i < 128; ++i)
    ASSERT_NE(softPots->InsertNewObject(-1), nullptr) << i;
  // Counted when the list is full, to show that the refused insertion leaves no pot behind in the
  // device.
  const std::uint32_t pots = AudioList(s.Project(), L"Pot")->Size();
  EXPECT_EQ(softPots->InsertNewObject(-1), nullptr);
  EXPECT_EQ(softPots->Size(), 128u);
  EXPECT_EQ(AudioList(s.Project(), L"Pot")->Size(), pots) << "no pot made for the refused one";
  // Any soft pot will do for the deletion, as the limit counts the elements of the list: 127 are
  // left, and one more fits.
  softPots->DeleteObject(softPots->GetByIndex(0));
  EXPECT_NE(softPots->InsertNewObject(-1), nullptr);
  EXPECT_EQ(softPots->Size(), 128u);
  // A refusal is a normal answer and must not be logged as an error.
  EXPECT_EQ(QrbTest::JoinedLines(s.app.ErrorLines()), "");
}

// Runs from the defaults of a new control through the information on different pots to writing,
// reading and copying. The same control is reused throughout, so the later parts start from the
// values set before.
TEST(ScenarioSoftPots, PotControlsWriteTheirPotsExternalInformationAndReadPastIt) {
  TPotsDevice s;
  TMPObjectVec* controls = PotControls(s.Project());
  TMPObjectVec* channels = AudioList(s.Project(), L"FaderCh");
  TMPObjectVec* softPots = AudioList(s.Project(), L"SoftPot");
  ASSERT_NE(controls, nullptr);
  ASSERT_NE(channels, nullptr);
  auto* control = dynamic_cast<TPotControl*>(controls->InsertNewObject(-1));
  ASSERT_NE(control, nullptr);
  // The time is kept in tenths of a second: 50 is shown as "5.0 s".
  EXPECT_EQ(control->GetPropertyUInt16(L"BlendTime"), 50);
  EXPECT_EQ(control->GetPropertyText(L"BlendTime2", nullptr, L""), L"5.0 s");
  EXPECT_EQ(control->GetPropertyInt32(L"TargetLevel"), 0);
  EXPECT_FALSE(PotIDOf(control, L"PotID")->IsAssigned());
  EXPECT_TRUE(control->IsLogicRelated());
  EXPECT_EQ(control->GetTypeName(), L"PC");

  auto* channel = dynamic_cast<TFaderCh*>(channels->InsertNew(-1));
  ASSERT_NE(channel, nullptr);
  IPotID* channelPot = channel->GetPotProviderID(0, 0)->GetFirstPotID();
  // The fader channel and the soft pot bring their own blocks; the layer and the ACI unit get one
  // from the struct, with kinds 25 and 2.
  IPotID* layerPot = s.Block(25)->GetFirstPotID();
  IPotID* aciPot = s.Block(2)->GetFirstPotID();
  auto* soft = dynamic_cast<TSoftPot*>(softPots->InsertNewObject(-1));
  ASSERT_NE(soft, nullptr);
  IPotID* softPot = soft->GetPotProvider()->GetFirstPotID();

  {
    // The information is worked out from the pot ID alone: the kind comes from its provider, and
    // the channel's number from the channel that owns the block.
    TExtPotInfo layer(nullptr, layerPot);
    EXPECT_EQ(layer.GetKind(), 25);
    EXPECT_EQ(layer.GetMixerID(), 255) << "a layer without channel has no mixer";
    EXPECT_EQ(layer.GetLFaderID(), 0);
    TExtPotInfo ofChannel(nullptr, channelPot);
    EXPECT_EQ(ofChannel.GetKind(), 3);
    EXPECT_EQ(ofChannel.GetChannelID(), channel->GetID());
  }

  control->SetPropertyObject(L"PotID", aciPot->AsClass());
  // The control does not take the ID over, so it is as unassigned as a new one.
  EXPECT_FALSE(PotIDOf(control, L"PotID")->IsAssigned()) << "an ACI pot cannot be blended";

  // JSON serves here because the names of the written values can be searched as text.
  const auto json = [&](std::uint32_t flags) {
    Platform::MemoryStream stream;
    QrbTest::MakeBlockFilter(QrbTest::BlockFormat::JSON, &stream, flags)->Write(L"QX9", control);
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
  };
  struct Case {
    IPotID* pot;
    const char* value;  // the value only that pot's information carries; null: none
  };
  // A channel pot must write ChannelID and not LFaderID, a layer pot the reverse, and a soft pot
  // neither. The EPI element itself is expected for these three.
  for (const Case& c : {Case{channelPot, "ChannelID"}, Case{layerPot, "LFaderID"},
                        Case{softPot, nullptr}}) {
    control->SetPropertyObject(L"PotID", c.pot->AsClass());
    // Makes sure the control took the pot before its text is judged, unlike the ACI pot above.
    ASSERT_EQ(PotIDOf(control, L"PotID")->GetValue(), c.pot->GetValue());
    const std::string text = json(0);
    EXPECT_NE(text.find("EPI"), std::string::npos) << text;
    // The null check comes first in the &&, because a std::string must not be made from a null
    // pointer.
    EXPECT_EQ(text.find("ChannelID") != std::string::npos, c.value && std::string(c.value) == "ChannelID") << text;
    EXPECT_EQ(text.find("LFaderID") != std::string::npos, c.value && std::string(c.value) == "LFaderID") << text;
    // The flag leaves out the named child, so the same control is then written without the
    // information.
    EXPECT_EQ(json(Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN).find("EPI"), std::string::npos);
  }

  control->SetPropertyObject(L"PotID", channelPot->AsClass());
  control->SetPropertyUInt16(L"BlendTime", 30);
  control->SetPropertyInt8(L"TargetLevel2", -12);
  // The flags apply to the writing only; the read uses 0 in both rounds. A control must therefore
  // come back the same whether the extra information stands in the data or not.
  for (std::uint32_t flags : {0u, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN}) {
    SCOPED_TRACE(flags);
    for (QrbTest::BlockFormat format : {QrbTest::BlockFormat::Binary, QrbTest::BlockFormat::BigBinary}) {
      Platform::MemoryStream stream;
      ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, flags)->Write(L"QX9", control),
                Bo_ns::BF_FIRST_ERROR);
      // A new control starts with BlendTime 50, so the 30 found after the read must come from the
      // stream.
      auto* read = dynamic_cast<TPotControl*>(controls->InsertNewObject(-1));
      ASSERT_NE(read, nullptr);
      Platform::MemoryStream in(stream.Bytes());
      ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, 0)->Read(L"QX9", read), Bo_ns::BF_GENERAL_WARNING);
      EXPECT_EQ(read->GetPropertyUInt16(L"BlendTime"), 30);
      EXPECT_EQ(read->GetPropertyInt32(L"TargetLevel2"), -12);
      EXPECT_EQ(PotIDOf(read, L"PotID")->GetValue(), channelPot->GetValue());
      // Removed in each round, so the list holds just the first control again before the next one
      // is read.
      controls->DeleteObject(read);
    }
  }

  auto* copy = dynamic_cast<TPotControl*>(controls->InsertNewObject(-1));
  ASSERT_NE(copy, nullptr);
  control->SetLabel(L"Ramp");
  control->SetPropertyUInt16(L"BlendTime2", 99);
  control->SetPropertyInt8(L"TargetLevel", 7);
  // The values set just before differ from those of a new control, so a property that was not
  // copied would show.
  EXPECT_TRUE(copy->AssignFrom(control));
  // The two fallback texts differ on purpose: a name that neither object knows gives "?" against
  // "!" and fails instead of passing as equal.
  for (const wchar_t* name : {L"Label", L"LogicID", L"PotID", L"BlendTime", L"BlendMode", L"TargetLevel",
                              L"LogicID2", L"BlendTime2", L"BlendMode2", L"TargetLevel2"})
    EXPECT_EQ(copy->GetPropertyText(name, nullptr, L"?"), control->GetPropertyText(name, nullptr, L"!"))
        << Platform::ToUtf8(name);
  // An object of another class is refused.
  EXPECT_FALSE(copy->AssignFrom(soft));
  EXPECT_EQ(QrbTest::JoinedLines(s.app.ErrorLines()), "");
}

}  // namespace ScenarioSoftPotsCase
