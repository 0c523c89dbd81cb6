/*
 * Streams a network device with its children, sets up a new one and lists its children for the
 * tree; two plainer device classes add a single counter to the base values. DoIOObject serves
 * reading and writing alike: the device's own values come first, then the children, each under its
 * block ID. After a read it queues correction procedures on the project, and afterLoadProject_
 * remembers which project that was, so that the destructor can withdraw them. SetupNewDevice gives
 * a new device its starting properties and, when it has no wizard type, starting objects such as a
 * virtual mixer.
 */
#include "QRBMPData/Device/NetDevice.h"

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "Platform/Format.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoRestoring.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/IQRBApp.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Message 1013 of a filter: a device made by a wizard of an old kind.
constexpr std::int16_t kMsgLegacyWizard = 1013;
// Filter flag that makes DoIONetValues count up the wizard version and show a message box.
constexpr std::uint32_t kModeWizardBox = 0x200;
// The device that stores the units of other makers in place of its web configuration.
constexpr std::uint32_t kThirdPartyUnitsDevice = 218;
// The top byte is the major version, the next the minor and the third the patch: 0x08630000 is
// 8.99, because 0x63 is 99, and 0x09000300 is 9.0.3.
constexpr std::uint32_t kVersion8_99 = 0x08630000;
constexpr std::uint32_t kVersion9_0_3 = 0x09000300;
constexpr std::uint32_t kVersion9_2 = 0x09020000;
constexpr std::uint32_t kAnyVersion = 0xFFFFFFFF;
// The block IDs of the device's own children (the IDs the device gives them).
constexpr std::uint32_t kDSPFrameBlock = 6;
constexpr std::uint32_t kLogicBlock = 7;
constexpr std::uint32_t kAudioBlock = 8;
constexpr std::uint32_t kTFTSchemeBlock = 15;
constexpr std::uint32_t kDSPFitterBlock = 16;
constexpr std::uint32_t kWebConfigBlock = 32;
constexpr std::uint8_t kFaderUnitLimit = 252;

// Both forms turn a null object into a null block instead of calling AsBO on it, so callers can
// pass a getter's result straight in.
IBlockObject* AsBlock(IMPObject* object) { return object ? object->AsBO() : nullptr; }
template <typename T>
IBlockObject* AsBlock(T* part) {
  return part ? part->AsBO() : nullptr;
}

// Sets the value only where the look-up finds the property, so the set-up code can name properties
// that not every frame has.
void SetIfPresent(IMPObject* object, const wchar_t* name, std::int32_t value) {
  IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (properties && properties->GetProperty(name, false)) properties->SetPropertyInt32(name, value);
}

}  // namespace

// ---- network device

TNetDevice::TNetDevice(IBlockObject* owner, std::uint32_t id) : TBaseDevice(owner, id) {
  SetClassInfo(&CLSID_TNetDevice, TQRBVarParam());
  SetUniqueNamePrefix(L"NetDevice");
  TreeFlag = 1;
  CreateFitterStep();
}

TNetDevice::~TNetDevice() { RemoveReadProcedures(); }

// The database makes the fitter item "HWFtr_" with the device's name, and the device refers to it.
void TNetDevice::CreateFitterStep() { GetCurrentFitter(); }

void TNetDevice::InitNewDevice() {
  InitNameFromNumber(L"Device_%d");
  SetDefaultLevels();
  LoadWizardLists();
}

void TNetDevice::DoIOObject(TBlockFilter* filter) {
  const bool reading = filter->GetDirection() == BF_DIR_READ;
  // On a release pass the units go first, before the pass reaches the other children.
  if (filter->GetDirection() == BF_DIR_RELEASE_OWNED) DeleteUnitsAsOnDelete();
  // The device's own values go through this variable between BeginIO and EndIO, while the children
  // further down use the filter that was passed in.
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // Global resources and the talkback matrix name a device by its number.
  StreamJSONBlockNumber(values, this);
  DoIONetValues(values);
  EndIO(values);

  // When the children are skipped, a read still steps over a DSP fitter block that comes next in
  // the data.
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) DoIOChildren(filter);
  else if (reading && filter->GetResult() == BF_OK && filter->PeekBlockID() == kDSPFitterBlock)
    filter->SkipBlock(kDSPFitterBlock, false);

  if (reading) {
    // Reported last: an error code stops a binary read from taking further values.
    if ((ModeByte() & 0x07) != 0) filter->AddMessage(kMsgLegacyWizard, L"");
    // Must follow the message test above: for a file older than 9.0.3 it clears the low five bits
    // of ModeByte(), and the three bits just tested are among them.
    RegisterReadProcedures(filter);
  }
}

// Each child by its own block ID: a child whose class is not registered writes nothing, and a
// block of it in the data is read past without taking the block of the next child.
void TNetDevice::DoIOChildren(TBlockFilter* filter) {
  const bool reading = filter->GetDirection() == BF_DIR_READ;
  auto child = [&](const wchar_t* name, IBlockObject* object, std::uint32_t id) {
    DoIOOwnedBO(filter, name, object, id);
  };
  // The order of these calls is the order of the blocks. The IDs only label them: the TFT scheme
  // with ID 15 comes after the fitter with ID 16. Moving a call changes the stored layout.
  child(L"&Frame", AsBlock(GetDSPFrame()), kDSPFrameBlock);
  child(L"&GetLogic()", AsBlock(GetLogic()), kLogicBlock);
  child(L"&GetAudio()", AsBlock(GetAudio()), kAudioBlock);
  child(L"&VirtualMixers", GetVirtualMixers(), 12);
  // The DSP fitting is derived again from a file: a stored one is passed over. An undo puts the
  // device back as it was, its fitting too.
  if (reading && !Bo_ns::IsUndoRestoring()) {
    // The peek looks only at the block that comes next, so a placeholder standing before the
    // fitter block has to be passed first.
    SkipEmptyPlaceholderBlock(filter);
    if (filter->GetResult() == BF_OK && filter->PeekBlockID() == kDSPFitterBlock)
      filter->SkipBlock(kDSPFitterBlock, false);
  } else {
    child(L"&GetDSPFitter()", AsBlock(GetFittingProcessor()), kDSPFitterBlock);
  }
  child(L"&GetTFTScheme()", AsBlock(GetTFTScheme()), kTFTSchemeBlock);
  child(L"&MixerSnapshots", GetMixerSnapshots(), 18);
  child(L"&MixerSnapshotChannels", GetSnapshotChannels(), 19);
  child(L"&SnapshotChannelPos", GetSnapshotChannelPositions(), 21);
  child(L"&VirtualKeyCarriers", GetVirtualKeys(), 22);
  // The mixers make no default units until the device has been read and its units checked
  // (the device's after-read step tells them).
  TMPObjectVec* mixers = GetVirtualMixers();
  // Has to happen before the units are streamed below. On a write the condition is false at once
  // and the mixers are left alone.
  for (std::uint32_t i = 0; reading && i < mixers->Size(); ++i)
    if (auto* mixer = dynamic_cast<TVirtualMixer*>(mixers->GetByIndex(i)))
      mixer->SetUnitsReading(true);
  child(L"&IOUnits", GetIOUnits(), 23);
  child(L"&EncoderBusNames", GetEncoderBusNames(), 27);
  child(L"&FaderEncoders", GetFaderEncoders(), 28);
  // A device streams either block 31 or block 32, never both. The choice hangs on the ID, so the
  // ID must be in place before the children are streamed.
  if (GetID() == kThirdPartyUnitsDevice) child(L"&ThirdPartyUnits", GetThirdPartyUnits(), 31);
  else child(L"&GetWebConfig()", AsBlock(GetWebConfig()), kWebConfigBlock);
  child(L"&Overrides", GetOverrideValues(), 33);
}

// One path serves both directions, so values are read in the order in which they were written. A
// new value needs a place that data already stored can still be read with.
void TNetDevice::DoIONetValues(TBlockFilter* values) {
  const std::int32_t direction = values->GetDirection();
  // A property the device does not have is passed over without touching the stream.
  auto property = [&](const wchar_t* name) {
    if (IQRBProperty* p = GetProperty(name, false)) values->DoIOProperty(p);
  };
  TBaseDevice::DoIOValues(values);
  values->DoIOUInt8(L"ForceLoadCounter", &ForceLoadCounterByte());
  values->DoIOUInt8(L"LoadSetupOptions.Value", &CrossfadeByte());
  // On a write, a word whose low byte is not zero gets 1 as its second byte: 0x00030201 becomes
  // 0x00030101. The word itself is streamed further down, so the changed value is the one stored.
  if (direction == BF_DIR_WRITE && (WizardWord() & 0xFF) != 0)
    WizardWord() = (WizardWord() & ~0xFF00u) | 0x0100u;
  values->DoIOUInt8(L"Options.Value", &ModeByte());
  if (values->GetFlags() & kModeWizardBox) {
    std::wstring text = L"No valid WizardMode!";
    if ((WizardWord() & 0xFF) == 1) {
      // The version is the third byte and counts up by one, going from 255 back to 0: 0x00040101
      // becomes 0x00050101 and the box names version 5. This also happens before the word is
      // streamed, so the stored version is the one shown.
      const std::uint32_t version = (((WizardWord() >> 16) & 0xFF) + 1) & 0xFF;
      WizardWord() = (WizardWord() & ~0xFF0000u) | (version << 16);
      text = Platform::FormatW(L"Save Configfile as the new CA2 Config (Version: %d)",
                               static_cast<int>(version));
    }
    Qrbinfo_ns::InfoFormatter().ShowMessageBox(0, text, L"O");
  }
  property(L"PrepWithFaderLogicID");
  values->DoIOUInt32(L"LogicCtrlType", &logicCtrlType_);
  property(L"SerialProtoType");
  property(L"ESAM2OffLogicID");
  property(L"MasterALogicID");
  property(L"MasterBLogicID");
  values->DoIOUInt32(L"WizardOptions.Value", &WizardWord());
  property(L"LevelDigt");
  property(L"LevelAnlg");
  property(L"LevelR128");
  values->DoIOUInt32(L"Options2", &OptionWord());
  property(L"LogoID");
}

void TNetDevice::RegisterReadProcedures(TBlockFilter* filter) {
  // The values just read for these two properties are replaced by 0. This comes before the project
  // test, so it holds for a device without a project too.
  SetPropertyInt32(L"SerialProtoType", 0);
  SetPropertyInt32(L"ESAM2OffLogicID", 0);
  IMPProject* project = GetProject();
  if (!project) return;
  // Once per device: a device read again (an undo, a copy) before the procedures ran must not
  // queue them twice.
  TALProcTarget* self = this;
  // These two are queued whatever the file's version. A 9.1 file adds only the maintenance hint,
  // while an 8.50 file queues all four procedures and has its wizard bits cleared as well.
  project->AddAfterLoadProcOnce(kAnyVersion, &CorrectLogicBaseAddressesProc, self);
  project->AddAfterLoadProcOnce(kAnyVersion, &RemoveInvalidOutputRoutingsProc, self);
  if (filter->IsFileVersionLower(kVersion8_99))
    project->AddAfterLoadProcOnce(kVersion8_99, &FaderUnitProc, self);
  if (filter->IsFileVersionLower(kVersion9_0_3)) {
    // The upper three bits stay as read: 0xE5 becomes 0xE0. The wizard word is dropped whole.
    ModeByte() &= static_cast<std::uint8_t>(~0x1F);
    WizardWord() = 0;
  }
  if (filter->IsFileVersionLower(kVersion9_2))
    project->AddAfterLoadProcOnce(kVersion9_2, &MaintenanceUserHintProc, self);
  // Remembered so that the removal goes to the project that holds the queue, without asking the
  // device for its project again.
  afterLoadProject_ = project;
}

// A device deleted before its procedures ran (an undo takes away a device it read) must leave
// none of them behind.
void TNetDevice::RemoveReadProcedures() {
  IMPProject* project = afterLoadProject_;
  // Cleared first, so a second call finds nothing to remove and returns.
  afterLoadProject_ = nullptr;
  if (!project) return;
  // The conversion gives the address of the TALProcTarget base, the same pointer that was queued.
  TALProcTarget* self = this;
  // Each removal repeats the version, procedure and target of its registration, and a procedure
  // added there needs its counterpart here. All four are withdrawn without asking which were
  // queued, as the last two depend on the file's version.
  project->RemoveAfterLoadProc(
      TALProcInfo{kAnyVersion, &CorrectLogicBaseAddressesProc, self, plsFixing});
  project->RemoveAfterLoadProc(
      TALProcInfo{kAnyVersion, &RemoveInvalidOutputRoutingsProc, self, plsFixing});
  project->RemoveAfterLoadProc(TALProcInfo{kVersion8_99, &FaderUnitProc, self, plsFixing});
  project->RemoveAfterLoadProc(TALProcInfo{kVersion9_2, &MaintenanceUserHintProc, self, plsFixing});
}

void TNetDevice::CorrectLogicBaseAddressesProc(TALProcTarget* target) {
  if (auto* device = dynamic_cast<TNetDevice*>(target)) device->CorrectLogicBaseAddresses();
}

void TNetDevice::RemoveInvalidOutputRoutingsProc(TALProcTarget* target) {
  if (auto* device = dynamic_cast<TNetDevice*>(target)) device->RemoveInvalidOutputRoutings();
}

// For files older than 8.99, assigns the TFT group of each fader unit again from the unit's own
// part info. A PFader of 251 is still handled, while 252 and above are left alone, as are entries
// that are no units.
void TNetDevice::FaderUnitProc(TALProcTarget* target) {
  auto* device = dynamic_cast<TNetDevice*>(target);
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    IQRBPropertyManager* properties = unit ? unit->AsMPO()->AsPM() : nullptr;
    if (!properties || properties->GetPropertyUInt8(L"PFader", false) >= kFaderUnitLimit) continue;
    unit->AssignTFTGroup(unit->GetPartInfo());
  }
}

void TNetDevice::MaintenanceUserHintProc(TALProcTarget* target) {
  if (auto* device = dynamic_cast<TNetDevice*>(target)) device->MaintenanceUserHint();
}

// Reached in two ways: as a queued procedure after a file older than 9.2 was read, and directly
// from SetupNewDevice.
void TNetDevice::MaintenanceUserHint() {
  if (GetPropertyUInt32(L"WizMode", false) != 0) return;
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  // An application of a kind other than 0 gets no hint. Without an application object the hint is
  // still given.
  if (app && app->GetAppKind() != 0) return;
  IMPProject* project = GetProject();
  if (IExtraData* extra = project ? project->GetExtraData() : nullptr)
    extra->AddResultInfo(4, 2,
                         L"To take full advantage of QRB's new WebApps we recommend to configure "
                         L"a SystemApps maintenance user");
}

void TNetDevice::SetupNewDevice() {
  // The base set-up runs first, so the values set below have the last word.
  TBaseDevice::SetupNewDevice();
  IMPObject* frame = GetDSPFrame();
  for (const wchar_t* name : {L"SyncSource1", L"SyncSource2", L"SyncSlot1", L"SyncSlot2"})
    SetIfPresent(frame, name, 0);
  SetPropertyUInt8(L"ConsoleType", 1);
  // Only a device without a wizard type gets the starting pool, mute logics, unit and mixer made
  // here.
  if (GetPropertyUInt8(L"WizType", false) == 0) {
    SetIfPresent(frame, L"DSPFrameType", 4);
    SetPropertyUInt8(L"ConsoleType", 1);
    if (IBOBaseVector* pools = GetAudio() ? GetAudio()->GetInputPools() : nullptr) {
      if (IBlockObject* pool = pools->InsertNew(-1)) {
        // The size is taken after the insertion, so in an empty list the new pool gets ID 1 and
        // the label "Pool 1".
        const std::uint32_t id = pools->Size();
        pool->SetID(id, 0);
        if (auto* object = dynamic_cast<IMPObject*>(pool))
          object->AsEO()->SetLabel(Platform::FormatW(L"Pool %u", id));
      }
    }
    if (IBOBaseVector* mutes = GetAudio() ? GetAudio()->GetMuteLogics() : nullptr) mutes->Resize(5);
    const std::int32_t master = GetConst(L"MASTERUNITID");
    const std::int32_t type = GetConst(L"PB_CONTROLLER_TYPE");
    // The unit is made only if the database knows both constants and the controller type is above
    // 0, which also keeps the casts to unsigned from turning a negative type into a large one.
    if (master != Hwinfo_ns::HWI_UNDEFINED && type != Hwinfo_ns::HWI_UNDEFINED && type > 0)
      InsertIOUnit(static_cast<std::uint32_t>(type), static_cast<std::uint32_t>(master), 0, 0, 0, 0,
                   0);
    InitSnapshotChannelPositions();
    AddVirtualMixer();
  }
  // The look-up before the assignment limits the change to a web configuration that already has
  // this property.
  if (IWebConfig* web = GetWebConfig())
    if (auto* properties = dynamic_cast<IQRBPropertyManager*>(web->AsBO()))
      if (properties->GetProperty(L"AuthAppMaintenance", false))
        properties->SetPropertyInt32(L"AuthAppMaintenance", 1);
  // Called directly because the queued form is registered only by a read, which a new device has
  // not been through.
  MaintenanceUserHint();
  SetPropertyUInt8(L"InputMeterTimeAttack", 0);
  SetPropertyUInt8(L"InputMeterTimeRelease", 70);
  SetPropertyUInt8(L"TFTAutoAssignment", 1);
}

unsigned TNetDevice::GetTreeChildCount() {
  if (GetPropertyUInt8(L"WizType", false) != 0) return 0;
  // The 6 counts the fixed nodes: two before the mixers and four after them. It must agree with
  // GetTreeChild, so a node added there has to be counted here.
  return GetVirtualMixers()->Size() + 6;
}

IBlockObject* TNetDevice::GetTreeChild(unsigned index) {
  if (GetPropertyUInt8(L"WizType", false) != 0) return nullptr;
  const unsigned mixers = GetVirtualMixers()->Size();
  if (index == 0) return GetIOUnits();
  if (index == 1) return AsBlock(GetIOConfig());
  if (index < 2 + mixers) return GetVirtualMixers()->GetByIndex(index - 2);
  // With 3 mixers, indexes 2 to 4 are the mixers, and index 5 gives 5 - 2 - 3 = 0, the audio node.
  // Index 8 is the last, the container types, and anything beyond gives null.
  switch (index - 2 - mixers) {
    case 0: return AsBlock(GetAudio());
    case 1: return AsBlock(GetLogic());
    case 2: return AsBlock(GetTFTScheme());
    case 3: return TFTContainerTypesStep();
    default: return nullptr;
  }
}

IBlockObject* TNetDevice::TFTContainerTypesStep() {
  ITFTScheme* scheme = GetTFTScheme();
  return scheme ? dynamic_cast<IBlockObject*>(scheme->GetContainerTypes()) : nullptr;
}

void TNetDevice::ListDSPModules(TObjectsList* list) {
  TMPObjectVec* units = GetIOUnits();
  // A null list ends the loop before it starts.
  for (std::uint32_t i = 0; list && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    if (!unit) continue;
    const std::int32_t count = GetConst(L"RESOURCE.DSP_COUNT", unit->AsMPO());
    // Units with a DSP count of 0, or with none in the database, are left out. An entry carries
    // the unit's block and its ID, with an empty text.
    if (count != 0 && count != Hwinfo_ns::HWI_UNDEFINED)
      list->Add(TListObject(unit->AsMPO()->AsBO(),
                            static_cast<std::int32_t>(unit->AsMPO()->AsBO()->GetID()), L""));
  }
}

bool TNetDevice::RefitDSP() {
  IFittingProcessor* processor = GetFittingProcessor();
  // A device without a fitting processor has nothing to fit and reports success.
  return processor ? processor->UpdateFitting(true) : true;
}

// ---- unsupported device

TUnsupportedDevice::TUnsupportedDevice(IBlockObject* owner, std::uint32_t id)
    : TBaseDevice(owner, id) {
  SetClassInfo(&CLSID_TUnsupportedDevice, TQRBVarParam());
  SetUniqueNamePrefix(L"DummyDev");
  TreeFlag = 1;
}

void TUnsupportedDevice::DoIOValues(TBlockFilter* filter) {
  // The base values come first in the stream, followed by the one counter this class adds.
  TBaseDevice::DoIOValues(filter);
  filter->DoIOUInt8(L"ForceLoadCounter", &ForceLoadCounterByte());
}

// Replaces the base set-up with the numbered name alone; wizard lists and default levels are not
// loaded here, unlike in TNetDevice.
void TUnsupportedDevice::InitNewDevice() { InitNameFromNumber(L"Dummy_%d"); }

// ---- device of another maker

TThirdPartyDevice::TThirdPartyDevice(IBlockObject* owner, std::uint32_t id) : TBaseDevice(owner, id) {
  SetClassInfo(&CLSID_TThirdPartyDevice, TQRBVarParam());
  SetUniqueNamePrefix(L"ThirdPartyDev");
  TreeFlag = 1;
}

void TThirdPartyDevice::DoIOValues(TBlockFilter* filter) {
  TBaseDevice::DoIOValues(filter);
  filter->DoIOUInt8(L"ForceLoadCounter", &ForceLoadCounterByte());
}

// Uses the same "Dummy_%d" pattern as the unsupported device, so the name does not tell the two
// classes apart.
void TThirdPartyDevice::InitNewDevice() { InitNameFromNumber(L"Dummy_%d"); }

std::wstring TThirdPartyDevice::GetDescription(int) {
  return GetPropertyText(L"Name", nullptr, L"");
}

// ---- create functions

IQRBClass* CreateNetDevice(IBlockObject* parent, TQRBClassInfo*&) {
  // The class info passed in is not used, because the constructor sets its own. The device starts
  // with ID 0, and the same holds for the two functions below.
  return new TNetDevice(parent, 0);
}
IQRBClass* CreateUnsupportedDevice(IBlockObject* parent, TQRBClassInfo*&) {
  return new TUnsupportedDevice(parent, 0);
}
IQRBClass* CreateThirdPartyDevice(IBlockObject* parent, TQRBClassInfo*&) {
  return new TThirdPartyDevice(parent, 0);
}

}  // namespace Mpd_ns
