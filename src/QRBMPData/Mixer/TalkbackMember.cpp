/*
 * Ties one talkback member to the rest of the project: its number, its row and column in the
 * matrix, and its audio-ID provider and two logic signals on the matrix device. Insertion adds the
 * row and column, picks a number and then attaches the signals; deletion takes them away and
 * resets the mixers and talkback keys that name the member. The matrix is found through the parent
 * list and the device through the project, so a member outside either gets null and skips the
 * steps that need it. While the matrix is closing, that clean-up is left out.
 */
#include "QRBMPData/Mixer/TalkbackMember.h"

#include <iterator>

#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint8_t kTalkbackSrcType = 20;
constexpr std::uint8_t kTalkbackDestType = 21;
constexpr std::uint32_t kTalkbackAudioProviderType = 17;
// Files before 9.0.100.0 kept two short labels in place of the object label.
constexpr std::int64_t kMemberLabelVersion = 0x09006400;
constexpr std::uint16_t kOldLabelOptions = 8;

TAudioIDCreationInfo TalkbackMemberAudioInfo() {
  return TAudioIDCreationInfo(kTalkbackAudioProviderType, 0, 1, false);
}

}  // namespace

IQRBClass* CreateTalkbackMember(IBlockObject* parent, TQRBClassInfo*&) {
  // The class has several bases, so the cast settles that the object is handed out through
  // TMPObject.
  return static_cast<TMPObject*>(new TTalkbackMember(parent));
}

TTalkbackMember::TTalkbackMember(IBlockObject* parent)
    : TMPObject(parent, 0, 0, 0), TSignalProvidingObject(this, nullptr, 0) {
  SetClassInfo(&CLSID_TTalkbackMember);
  auto* self = static_cast<IMPObject*>(this);
  // Both signals must exist before the property table below, which stores plain pointers to them.
  dest_ = std::make_unique<TLogicProviderID>(self, kTalkbackDestType, std::uint16_t{1},
                                             std::uint8_t{1}, nullptr);
  src_ = std::make_unique<TLogicProviderID>(self, kTalkbackSrcType, std::uint16_t{1},
                                            std::uint8_t{1}, nullptr);
  provider_ = MakeDeviceItemIDProvider(this, &IDSchemeTalkMember);
  static const tacc readOnly(1, 0);
  const ttyp providerType(&CLSID_TLogicProviderID, TQRBVarParam());
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"Source", AudioIDPropertyType(this, L"Source", 255), tstorValue, taccReadWrite,
       PresAudioID},
      {L"RedLightLogic", LogicIDPropertyType(this, L"Red Light Logic", 2), tstorValue,
       taccReadWrite, PresLogicID},
      {L"DestLogicProviderID", providerType, tstor(static_cast<IQRBClass*>(dest_.get())),
       readOnly, &tpresPlain},
      {L"SrcLogicProviderID", providerType, tstor(static_cast<IQRBClass*>(src_.get())), readOnly,
       &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  RefreshCachedValues();
  constructed_ = true;
}

TTalkbackMember::~TTalkbackMember() {
  // A member that goes with a read (an undo) gives its audio range back as a deleted one does;
  // one that goes with its matrix leaves the devices alone.
  if (TTalkbackMatrix* matrix = Matrix(); matrix && !matrix->IsClosing())
    GetProviderList()->ClearProviders();
  // The properties point into the signals, which go after them.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  src_.reset();
  dest_.reset();
  provider_.reset();
}

IBaseDevice* TTalkbackMember::GetMatrixDevice() {
  // Walks from the project through its global data to the talkback system; a gap at any step gives
  // null, as does a member still under construction.
  if (!constructed_) return nullptr;
  IMPProject* project = GetProject();
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  ITalkbackSystem* system = global ? global->GetTalkbackSystem() : nullptr;
  return system ? system->GetMatrixDevice() : nullptr;
}

IItemIDProvider* TTalkbackMember::GetItemIDProvider() {
  // The constructor's attempt yields nothing while the member has no project, so the provider is
  // made here on the first call that can.
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemeTalkMember);
  return provider_.get();
}

std::uint32_t TTalkbackMember::GetLogicProviderCount(std::uint8_t) {
  return GetMatrixDevice() ? 2 : 0;
}

// Has to agree with GetLogicProviderCount: without a matrix device the count is 0 and every index
// gives null, and with one only 0 and 1 are valid.
ILogicProviderID* TTalkbackMember::GetLogicProvider(std::uint32_t index, std::uint8_t) {
  if (!GetMatrixDevice()) return nullptr;
  if (index == 0) return dest_.get();
  if (index == 1) return src_.get();
  return nullptr;
}

void TTalkbackMember::DoIOObject(TBlockFilter* filter) {
  // The fields go through values between BeginIO and EndIO, while the direction, the version and
  // the child block are taken from filter.
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // Talk keys and mixers name a member by its number.
  StreamJSONBlockNumber(values, this);
  const auto property = [&](const wchar_t* name) {
    if (IQRBProperty* p = GetProperty(name, false)) values->DoIOProperty(p);
  };
  property(L"Source");
  if (filter->GetDirection() == BF_DIR_READ && filter->IsFileVersionLower(kMemberLabelVersion)) {
    // Only a read of an old file comes here; a write always gives the object label. Both old
    // labels are read, but just the first is kept.
    TBVarString2 first(L"", 16, kOldLabelOptions);
    TBVarString2 second(L"", 18, kOldLabelOptions);
    values->DoIOValue(L"OldLabel1", &first);
    values->DoIOValue(L"OldLabel2", &second);
    GetLabel()->SetText(first.GetText());
  } else {
    values->DoIOValue(L"ObjectLabel", GetLabel());
  }
  property(L"DestLogicProviderID");
  property(L"SrcLogicProviderID");
  property(L"RedLightLogic");
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* providers = GetProviderList();
    filter->DoIONamedBO(L"&APIDs", &providers, AUDIOID_PROVIDERS_CHILD_ID);
  }
}

void TTalkbackMember::Attach(bool recreate, IBaseDevice* device) {
  TAudioIDProviders* providers = GetProviderList();
  // The device is tested in both branches, so recreate has no effect without one: Attach(true,
  // nullptr) ends in the last branch and drops the signals' allocation.
  if (device && recreate) {
    // Cleared first, so that the provider created next is the member's only one.
    providers->ClearProviders();
    TAudioIDCreationInfo info = TalkbackMemberAudioInfo();
    providers->Create(&info, 1, device);
    IAllocProvider* alloc = device->GetAllocProvider();
    src_->SetAllocProvider(alloc);
    dest_->SetAllocProvider(alloc);
  } else if (device) {
    // Binding the first provider is enough, as the branch above creates exactly one.
    if (IAudioIDProvider* first = providers->GetProvider(0)) first->SetDevice(device, false);
    src_->Reregister();
    dest_->Reregister();
  } else {
    providers->ClearProviders();
    src_->SetAllocProvider(nullptr);
    dest_->SetAllocProvider(nullptr);
  }
}

TTalkbackMatrix* TTalkbackMember::Matrix() {
  // The direct parent is the member list, and the matrix is the parent of that list.
  IBlockObject* list = TBlockObject::GetParent();
  return dynamic_cast<TTalkbackMatrix*>(list ? list->GetParent() : nullptr);
}

void TTalkbackMember::InitAfterInsert() {
  TMPObject::InitAfterInsert();
  InsertIntoMatrix();
}

void TTalkbackMember::BeforeDelete() {
  // Needs the member's parent, index and number, so it comes ahead of the base class's own step.
  RemoveFromSystem();
  TMPObject::BeforeDelete();
}

void TTalkbackMember::InsertIntoMatrix() {
  TTalkbackMatrix* matrix = Matrix();
  if (!matrix) return;
  // The member is already in the list by now, which AddRowAndColumn relies on when it sizes the
  // new row.
  matrix->AddRowAndColumn();
  // Counting starts at 1 because 0 means no member in keys and mixers. With 1, 2 and 4 taken, the
  // new member gets 3.
  const std::uint32_t number = matrix->Members().GetLowestUniqueID(1);
  if (IItemIDProvider* provider = GetItemIDProvider()) {
    provider->ChangeID(number);
    provider->MarkIDAssigned();
  } else {
    SetID(number, 0);
  }
  Attach(true, GetMatrixDevice());
}

void TTalkbackMember::RemoveFromSystem() {
  TTalkbackMatrix* matrix = Matrix();
  if (!matrix || matrix->IsClosing()) return;
  // Read before anything is undone, since ResetID at the end gives the number back and the
  // searches below still compare with it.
  const std::uint32_t number = GetID() & 0xFF;
  IMPProject* project = GetProject();
  // Mixers that named the member name none; the others keep theirs, as member numbers do not
  // close up when one goes.
  if (TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr)
    for (std::uint32_t d = 0; d < devices->Size(); ++d) {
      auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
      TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
      for (std::uint32_t m = 0; mixers && m < mixers->Size(); ++m) {
        auto* mixer = dynamic_cast<IVirtualMixer*>(mixers->GetByIndex(m));
        IQRBPropertyManager* properties = mixer ? mixer->AsPM() : nullptr;
        if (properties && properties->HasProperty(L"TalkbackMemberID", false) &&
            properties->GetPropertyUInt32(L"TalkbackMemberID") == number)
          properties->SetPropertyUInt32(L"TalkbackMemberID", 0);
      }
    }
  // The row is found by list position, which can differ from the number: after deletions, member 7
  // may sit at index 2. The lookup works only while the member is still in the list, and a
  // negative result leaves the rows alone.
  const int index = matrix->Members().GetIndexOf(this);
  if (index >= 0) matrix->RemoveRowAndColumn(static_cast<std::uint32_t>(index));
  GetProviderList()->ClearProviders();
  // Logic IDs that refer to the two signals are dropped while the signal objects still exist; the
  // destructor frees those later.
  dest_->RemoveLogicIDs();
  src_->RemoveLogicIDs();
  if (TMPObjectVec* keys = project ? project->GetKeys() : nullptr)
    for (std::uint32_t k = 0; k < keys->Size(); ++k) {
      auto* key = dynamic_cast<IKey*>(keys->GetByIndex(k));
      if (!key || !key->HasFunctionClass(L"TB")) continue;
      IQRBPropertyManager* properties = key->AsMPO()->AsPM();
      // Each end is reset on its own, so a key from 3 to 5 keeps its source when 5 goes. With one
      // end at 0, UpdateFromKeys no longer links it to a pair.
      for (const wchar_t* name : {L"TBSrc", L"TBDest"})
        if (properties->HasProperty(name, false) &&
            (properties->GetPropertyUInt32(name) & 0xFF) == number)
          properties->SetPropertyUInt32(name, 0);
    }
  // Only the number goes back: clearing the references through the provider would renumber
  // the other members, whose schema counts its members in sequence.
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->ResetID();
}

}  // namespace Mpd_ns
