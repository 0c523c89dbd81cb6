/*
 * Implements two related objects: a snapshot type with a label and an authorisation group, and a
 * position record that keeps one bit for each setup number. A device keeps its position record
 * under the ID of the type, which is how deleting a type finds the records to remove. Changing a
 * single bit, or deleting a type, makes the device rebuild the channel setups concerned. Where an
 * undo recorder exists, the old state is saved before a change to the bits or the removal of a
 * record.
 */
#include "QRBMPData/Audio/SnapshotType.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Setup numbers are 8-bit: an undefined constant counts none, a larger one stops at 255.
std::uint32_t SnapshotTypeSetupCount(std::int32_t count) {
  // Examples: -5 gives 0, 40 stays 40 and 300 gives 255.
  if (count == Hwinfo_ns::HWI_UNDEFINED || count <= 0) return 0;
  return count > 255 ? 255u : static_cast<std::uint32_t>(count);
}

}  // namespace

IQRBClass* CreateSnapshotType(IBlockObject* parent, TQRBClassInfo*&) {
  // The conversion to IQRBClass is made by way of the TMPObject base, so the caller receives that
  // base's pointer.
  return static_cast<TMPObject*>(new TSnapshotType(parent));
}

IQRBClass* CreateSnapshotPosition(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TSnapshotPosition(parent));
}

// ---- channel setup type

TSnapshotType::TSnapshotType(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TSnapshotType);
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  // Label is tied to the object that GetLabel returns, while AuthGroup is held as a value of the
  // property itself. DoIOObject passes the properties on as a whole and does not name them one by
  // one.
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"AuthGroup", ttyp(L"MP5_AUTHBITS", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
}

TSnapshotType::~TSnapshotType() {
  // Properties are removed from the front until none is left, while the label that one of them
  // refers to still exists.
  provider_.reset();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

TItemIDProvider* TSnapshotType::OwnProvider() {
  if (provider_) return provider_.get();
  // Needs a project for its reference system, so it returns null before the type belongs to one
  // and tries again on the next call. A parent that is no IIDSpace is passed on as null.
  IMPProject* project = GetProject();
  if (!project) return nullptr;
  IBlockObject* self = this;
  provider_ = std::make_unique<TItemIDProvider>(self, nullptr, project->AsIR(),
                                                &IDSchemeChSnapshotType,
                                                dynamic_cast<IIDSpace*>(self->GetParent()));
  return provider_.get();
}

IItemIDProvider* TSnapshotType::GetItemIDProvider() { return OwnProvider(); }

void TSnapshotType::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOProperties(this);
  EndIO(values);
}

void TSnapshotType::InitAfterInsert() {
  if (TItemIDProvider* provider = OwnProvider()) provider->AssignNewID();
}

void TSnapshotType::BeforeDelete() {
  const std::uint32_t count = SnapshotTypeSetupCount(GetConst(L"RESOURCE.MAX_CHANNEL_SETUPS"));
  IMPProject* project = GetProject();
  TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  // The type's ID is also the key of its record in each device's positions.
  const std::uint32_t id = GetID();
  for (std::uint32_t d = 0; devices && d < devices->Size(); ++d) {
    auto* device = dynamic_cast<TBaseDevice*>(devices->GetByIndex(d));
    if (!device) continue;
    TMPObjectVec& positions = *device->GetSnapshotChannelPositions();
    if (auto* record = dynamic_cast<IMPObject*>(TBaseDevice::ElementByID(positions, id))) {
      // The type's own step restores the global list; the device's records go into it too.
      if (IQRBUndoRecorder* undo = positions.GetUndoManager())
        undo->SaveObject(&positions, L"Delete", L"SnapshotChannelPos", L"");
      positions.DeleteObject(record->AsBO());
    }
    // A number past the constant may still list the type when it was set one by one.
    for (std::uint32_t j = 0; j <= 255; ++j) {
      const auto setup = static_cast<std::uint8_t>(j);
      const std::vector<IBlockObject*>& listed = device->GetChannelSetup(setup);
      const bool lists = std::find(listed.begin(), listed.end(),
                                   static_cast<IBlockObject*>(this)) != listed.end();
      if (j < count || lists) device->RebuildChannelSetup(setup);
    }
  }
  // References are reset after the devices have been dealt with and before the base class's step,
  // while the provider can still be used.
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->UpdateReferences(nullptr);
  TMPObject::BeforeDelete();
}

bool TSnapshotType::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSnapshotType*>(source);
  if (!other || other == this) return false;
  GetLabel()->Assign(other->GetLabel());
  // A source without an AuthGroup leaves the present one untouched. The item ID is not taken over,
  // so references keep pointing to the same type.
  if (IQRBClass* groups = other->GetPropertyObject(L"AuthGroup", true))
    SetPropertyObject(L"AuthGroup", groups);
  return true;
}

// ---- snapshot position

TSnapshotPosition::TSnapshotPosition(IBlockObject* parent)
    : TMPObject(parent, 0, 0, 0),
      setupNumbers_(this, SNAPSHOTPOS_CHILD_ID, L"SetupNumber") {
  SetClassInfo(&CLSID_TSnapshotPosition);
  // All bits start at 0, so a new record allows no setup.
  const std::uint32_t zero = 0;
  setupNumbers_.Resize(SNAPSHOTPOS_WORD_COUNT, &zero);
}

TSnapshotPosition::~TSnapshotPosition() = default;

void TSnapshotPosition::PadWords() {
  // Grows a short record with zero words and leaves existing words alone; a longer one is not cut.
  if (setupNumbers_.Size() >= SNAPSHOTPOS_WORD_COUNT) return;
  const std::uint32_t zero = 0;
  setupNumbers_.Resize(SNAPSHOTPOS_WORD_COUNT, &zero);
}

void TSnapshotPosition::DoIOObject(TBlockFilter* filter) {
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* numbers = &setupNumbers_;
  filter->DoIONamedBO(L"&SetupNumbers", &numbers, SNAPSHOTPOS_CHILD_ID);
  // A short record would leave later numbers without a bit to answer or change.
  if (filter->GetDirection() == BF_DIR_READ) PadWords();
}

void TSnapshotPosition::BeforeIDChange(std::uint32_t oldID, std::uint32_t* newID) {
  // The base class runs first and receives the same pointer, so the test sees the ID as it stands
  // afterwards. A record that gets ID 1 allows every setup.
  TMPObject::BeforeIDChange(oldID, newID);
  if (newID && *newID == 1) AllowAll();
}

void TSnapshotPosition::AllowAll() {
  // Padding comes first, so that the fill below reaches all words and the undo holds a record of
  // full length.
  PadWords();
  if (GetProject())
    if (IQRBUndoRecorder* undo = GetUndoManager())
      undo->SaveObject(&setupNumbers_, L"Set", L"AllowSnapshotPos", L"All");
  for (std::uint32_t& word : setupNumbers_) word = 0xFFFFFFFFu;
}

bool TSnapshotPosition::IsAllowed(std::uint8_t setup) {
  // Setup 37 is bit 5 of word 1, since 37 / 32 = 1 and 37 % 32 = 5. A number beyond the stored
  // words counts as not allowed.
  const std::uint32_t word = setup / 32u;
  if (word >= setupNumbers_.Size()) return false;
  return (setupNumbers_[word] >> (setup % 32u)) & 1u;
}

bool TSnapshotPosition::IsAnyAllowed() {
  return std::any_of(setupNumbers_.begin(), setupNumbers_.end(),
                     [](std::uint32_t word) { return word != 0; });
}

bool TSnapshotPosition::SetAllowed(std::uint8_t setup, bool allow) {
  // The index below is used without a range test, so the words must exist: setup 255 needs word 7,
  // hence at least eight words. Setup 70 gives word 2 and bit 0x40.
  PadWords();
  const std::uint32_t index = setup / 32u;
  const std::uint32_t bit = 1u << (setup % 32u);
  const std::uint32_t word = setupNumbers_[index];
  const std::uint32_t changed = allow ? (word | bit) : (word & ~bit);
  // A bit that already has the wanted value ends the call without an undo entry or a rebuild.
  if (changed == word) return false;
  if (GetProject())
    if (IQRBUndoRecorder* undo = GetUndoManager())
      undo->SaveObject(&setupNumbers_, L"Set",
                       Platform::FormatW(L"AllowSnapshotPos%d", static_cast<int>(setup)),
                       allow ? L"Yes" : L"No");
  setupNumbers_[index] = changed;
  // The rebuild follows the write, so that the device works from the new bit; just the one setup
  // is affected.
  if (IBaseDevice* device = GetDevice()) device->RebuildChannelSetup(setup);
  return true;
}

}  // namespace Mpd_ns
