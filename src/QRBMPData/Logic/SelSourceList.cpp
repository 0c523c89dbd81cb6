/*
 * Keeps an ordered list of left/right audio source pairs and handles their storage, copying,
 * numbering and search. Filling an empty left source runs a callback that can also fill the right
 * one and the label. The sources live in a vector whose renumbering avoids two of them holding one
 * ID on the way, and the searches compare the values of both halves. The list's own number comes
 * from an item ID provider, taken after insertion and given back before deletion.
 */
#include "QRBMPData/Logic/SelSourceList.h"

#include <iterator>
#include <vector>

#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kSourcesChildID = 2;
// The fields DoIOObject sends through their properties. Pagebreak is absent because it travels as
// the whole flag byte.
const wchar_t* const kSourceFields[] = {L"Label", L"SourceLeft", L"SourceRight"};

// A missing ID counts as 0, so the searches can compare sources without checking for null.
std::uint32_t AudioValueOf(IAudioID* id) { return id ? id->GetValue() : 0u; }

}  // namespace

IQRBClass* CreateSelSource(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TSelSource(parent));
}

IQRBClass* CreateSelSourceList(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TSelSourceList(parent));
}

// ---- source

TSelSource::TSelSource(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING, L"TSelSourceItem") {
  SetClassInfo(&CLSID_TSelSource);
  SetUniqueNamePrefix(L"SELSOURCE");
  // The callback sits on the left source alone. The right source has plain access, so setting it
  // from AfterLeftChange does not start the callback again.
  const tacc leftAccess(1, 1, TQRBChangeCallback{},
                        TQRBChangeCallback{&TSelSource::AfterLeftChange, this});
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(TMPObject::GetLabel())),
       &taccReadWrite, &tpresPlain},
      {L"SourceLeft", AudioIDPropertyType(this, L"Source Left", 255), tstorValue, leftAccess,
       PresAudioID},
      {L"SourceRight", AudioIDPropertyType(this, L"Source Right", 1), tstorValue, taccReadWrite,
       PresAudioID},
      {L"Pagebreak", ttyp(L"ONOFF", static_cast<IBlockObject*>(this), this), tstor(&flags_, 0, 1),
       taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  flags_ = 0;
  left_ = dynamic_cast<IAudioID*>(GetPropertyObject(L"SourceLeft"));
  right_ = dynamic_cast<IAudioID*>(GetPropertyObject(L"SourceRight"));
  RefreshCachedValues();
}

// Removes the properties while flags_ and the label, which they use as storage, still exist. left_
// and right_ must not be used after this.
TSelSource::~TSelSource() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

IAudioID* TSelSource::GetLeft() { return left_; }

IAudioID* TSelSource::GetRight() { return right_; }

void TSelSource::AfterLeftChange(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                                 TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* source = static_cast<TSelSource*>(self);
  auto* id = dynamic_cast<IAudioID*>(newValue.GetObject());
  if (!id || !id->IsAssigned() || id->IsEmpty()) return;
  auto* old = dynamic_cast<IAudioID*>(oldValue.GetObject());
  // Replacing a left source that had a value leaves the right source and the label alone: a change
  // from 0 to 5 goes on, one from 5 to 7 returns here.
  if (old && !old->IsEmpty() && old->GetValue() != 0) return;
  bool partner = false;
  // A stereo ID at a sub-channel other than 0 fits neither branch, and the right source stays as
  // it was.
  if (id->GetFormat() == AUDIOFMT_STEREO && id->GetSubChannel() == 0) {
    // The copy keeps the range's start, so that the right half is the next address.
    TAudioID right(id);
    right.SetSubChannel(1);
    source->SetPropertyObject(L"SourceRight", right.AsClass());
    partner = true;
  } else if (id->GetFormat() == AUDIOFMT_MONO) {
    // A mono signal feeds both sides: the right ID gets the value of the left, which is the pair
    // FindSource looks for with a mono ID.
    TAudioID right(id->GetValue(), 0);
    source->SetPropertyObject(L"SourceRight", right.AsClass());
  }
  if (source->TMPObject::GetLabel()->GetText().empty())
    source->SetLabel(id->GetName(1, partner ? 0 : 1, 0, 0));
}

void TSelSource::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : kSourceFields)
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  values->DoIOUInt8(L"Pagebreak", &flags_);
  EndIO(values);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

std::wstring TSelSource::GetDescription(int flags) {
  IBlockObject* vector = GetParent();
  auto* list = dynamic_cast<IMPObject*>(vector ? vector->GetParent() : nullptr);
  const std::wstring owner = list ? list->GetDescription(flags) : std::wstring();
  return owner + L"." + TMPObject::GetLabel()->GetText();
}

bool TSelSource::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSelSource*>(source);
  if (!other || other == this) return false;
  TMPObject::GetLabel()->Assign(other->TMPObject::GetLabel());
  IAudioID* left = GetLeft();
  IAudioID* right = GetRight();
  // The values go into the ID objects this source already has, so the cached left_ and right_
  // pointers stay valid.
  if (left && other->GetLeft()) left->AssignFrom(other->GetLeft());
  if (right && other->GetRight()) right->AssignFrom(other->GetRight());
  return true;
}

// ---- the sources of a list

void TSelSourceVector::RecalcIDs(std::uint32_t start) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TSelSourceVector::RecalcIDs"));
  // As the vector's own renumbering: no element moves while the IDs change.
  SuspendSort();
  // Sorting resumes on every way out, an exception included. Declared after the lock, this guard
  // is destroyed first, so ResumeSort still runs under the lock.
  struct Resume {
    TSelSourceVector* vector;
    ~Resume() { vector->ResumeSort(); }
  } resume{this};
  const std::uint32_t size = Size();
  std::uint32_t first = 0;
  // Skips the leading sources that already have the right numbers: with start 1 and IDs 1, 2, 4, 5
  // it stops at index 2.
  for (; first < size; ++first) {
    IBlockObject* element = GetByIndex(first);
    if (!element || !element->IsIDValid() || element->GetID() != start + first) break;
  }
  std::vector<IBlockObject*> moved;
  moved.reserve(size - first);
  for (std::uint32_t k = first; k < size; ++k) moved.push_back(GetByIndex(k));
  // Sources in ascending order that each move down (a removal's gap closing) take their new
  // IDs one after the other: each new ID is free when it is taken, as the sources before it have
  // left theirs and the ones after it hold higher ones.
  bool downwards = true;
  for (std::size_t k = 0; k < moved.size() && downwards; ++k) {
    IBlockObject* element = moved[k];
    const std::uint32_t target = start + first + static_cast<std::uint32_t>(k);
    // IDs 4 and 5 with targets 3 and 4 pass, as 4 is free once the first has moved. IDs 3 and 2
    // with targets 2 and 3 fail at the second: 2 is not above 3, and it would still be held when
    // the first needs it.
    downwards = element && element->IsIDValid() && element->GetID() > target &&
                (k == 0 || element->GetID() > moved[k - 1]->GetID());
  }
  // Otherwise every source behind the first one out of place is let go before any takes its
  // new ID, so that no two hold one ID on the way.
  if (!downwards)
    for (IBlockObject* element : moved)
      if (element) element->InvalidateID();
  for (std::size_t k = 0; k < moved.size(); ++k)
    if (moved[k]) moved[k]->SetID(start + first + static_cast<std::uint32_t>(k), 0);
}

// ---- list

TSelSourceList::TSelSourceList(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING),
      sources_(&CLSID_TSelSource, this, kSourcesChildID, L"SelSource", 0) {
  SetClassInfo(&CLSID_TSelSourceList);
  SetUniqueNamePrefix(L"SELLIST");
  provider_ = MakeDeviceItemIDProvider(this, &IDSchemeSelectorSourceList);
}

// Left to themselves, the members would go in reverse order of declaration, sources first; the
// explicit reset releases the provider before them.
TSelSourceList::~TSelSourceList() { provider_.reset(); }

IItemIDProvider* TSelSourceList::GetItemIDProvider() {
  // The constructor's attempt gives null for a list without a project, so a missing provider is
  // tried for again on each call.
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemeSelectorSourceList);
  return provider_.get();
}

IMPObject* TSelSourceList::FindSource(IAudioID* id) {
  if (!id) return nullptr;
  // The ID itself is the expected right value for formats other than stereo. For stereo the
  // address part goes up by one, say from 4 to 5, and the mask keeps a carry out of the other
  // bits.
  std::uint32_t right = id->GetValue();
  // A pair's right half is at the next address of the left one, wherever the range starts.
  if (id->GetFormat() == AUDIOFMT_STEREO)
    right = (right & ~AUDIOID_ADDRESS_MASK) | ((right + 1) & AUDIOID_ADDRESS_MASK);
  for (std::uint32_t i = 0; i < sources_.Size(); ++i) {
    IBlockObject* element = sources_.GetByIndex(i);
    if (!TBlockObject::IsBlockObject(element, "TSelSourceList::FindSource")) continue;
    auto* source = dynamic_cast<TSelSource*>(element);
    if (!source) continue;
    if (AudioValueOf(source->GetLeft()) == id->GetValue() && AudioValueOf(source->GetRight()) == right)
      return source;
  }
  return nullptr;
}

// Unlike FindSource, this takes the right half as given, so it also finds pairs of unrelated
// signals. The first match in list order wins.
IMPObject* TSelSourceList::FindSourcePair(IAudioID* left, IAudioID* right) {
  if (!left || !right) return nullptr;
  for (std::uint32_t i = 0; i < sources_.Size(); ++i) {
    IBlockObject* element = sources_.GetByIndex(i);
    if (!TBlockObject::IsBlockObject(element, "TSelSourceList::FindSourcePair")) continue;
    auto* source = dynamic_cast<TSelSource*>(element);
    if (!source) continue;
    if (AudioValueOf(source->GetLeft()) == left->GetValue() &&
        AudioValueOf(source->GetRight()) == right->GetValue())
      return source;
  }
  return nullptr;
}

void TSelSourceList::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* sources = &sources_;
  filter->DoIONamedBO(L"&SelSources", &sources, kSourcesChildID);
}

bool TSelSourceList::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TSelSourceList*>(source);
  // Refusing itself also keeps the loop below finite: it asks for the size on each pass, and a
  // list copied into itself would grow with each insertion.
  if (!other || other == this) return false;
  GetLabel()->Assign(other->GetLabel());
  for (std::uint32_t i = 0; i < other->sources_.Size(); ++i) {
    auto* from = dynamic_cast<TSelSource*>(other->sources_.GetByIndex(i));
    auto* to = dynamic_cast<TSelSource*>(sources_.InsertNewObject(-1));
    if (from && to) to->AssignFrom(from);
  }
  return true;
}

void TSelSourceList::InitAfterInsert() {
  TMPObject::InitAfterInsert();
  // The provider may not exist yet when the constructor runs, so the number is taken here, after
  // the base class has done its part.
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
}

void TSelSourceList::BeforeDelete() {
  // The references that chose this one drop it before its number is free again.
  if (IItemIDProvider* provider = GetItemIDProvider()) {
    provider->UpdateReferences(nullptr);
    provider->ResetID();
  }
  TMPObject::BeforeDelete();
}

}  // namespace Mpd_ns
