/*
 * Implements one finding about a project object, with its reference, property name, message,
 * severity, kind and time stamp, and the list that collects such findings. AddResultInfo and
 * AddBlockResultInfo have the list create an element and point it at the object, leaving message
 * and property name to the caller. The list can then turn its elements into text, count them by
 * severity, or delete those that belong to an object and its ancestors. RegisterResultInfoClass
 * makes the class known to the broker, through which Clone then creates its copies.
 */
#include "QRBData/ResultInfo.h"

#include <chrono>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBData/UID.h"
#include "QRBData/ValidateData.h"

namespace Bo_ns {

template class TBOVector<IQRBResultInfo, 0, 0>;
template class TBaseObjectVector<IQRBResultInfo>;

namespace {

IQRBClass* CreateResultInfo(IBlockObject* parent, TQRBClassInfo*&) {
  return new TQRBResultInfo(parent);
}

// Streaming with this mode flag leaves the object reference out.
constexpr std::uint32_t kNoReferenceFlag = 0x800;

std::uint32_t NowSeconds() {
  using namespace std::chrono;
  // The count is cut to 32 bits because that is the width DoIOObject streams; unsigned seconds
  // from 1970 fit until 2106.
  return static_cast<std::uint32_t>(
      duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

std::wstring CaptionOf(IBlockObject* object) {
  if (auto* edit = dynamic_cast<IQRBEditObject*>(object)) return edit->GetName();
  return object->GetClassName();
}

}  // namespace

TQRBResultInfo::TQRBResultInfo(IBlockObject* parent)
    : IQRBClass(&ClassID_TQRBResultInfo),
      TBlockObject(parent, 0, false, 0),
      TQRBPropertyManager(nullptr),
      object_(this, 2),
      propertyName_(this, 127, L"<NO ResultPropName255>", 0, nullptr),
      message_(this, 1024, L"EmptyResultMessage1024", 0x10, nullptr),
      timeStamp_(NowSeconds()) {}

TQRBResultInfo::~TQRBResultInfo() = default;

bool TQRBResultInfo::Assign(IQRBClass* other) {
  auto* source = dynamic_cast<TQRBResultInfo*>(other);
  if (!source) return false;
  if (source == this) return true;
  // The cached text was built from the old content; clearing it makes the next GetMessage with a
  // function build it anew.
  displayText_.clear();
  CopyFrom(source);
  TObjectsList properties;
  source->ListProperties(properties, false, L"");
  // Properties that only the source has are added before CopyValuesFrom runs, so that their values
  // find a counterpart here. Those already present by name are not added twice.
  for (std::uint32_t i = 0; i < properties.Count(); ++i) {
    auto* property = properties.GetItem(i).GetObject<IQRBProperty>();
    if (property && !GetProperty(property->GetName().c_str(), false))
      AddProperty(property->GetDescription(), L"__FIXED_PROP__");
  }
  CopyValuesFrom(source);
  if (source->object_.GetObject()) object_.Update();
  return true;
}

// Creates through the broker when the class is registered there and directly otherwise; either way
// Assign fills the copy, and a failed creation returns null.
IQRBClass* TQRBResultInfo::Clone() {
  TQRBClassBroker* broker = GetQRBClassBroker();
  IQRBClass* copy = nullptr;
  // A clone has no parent until a list inserts it: made under this one's parent it would be
  // a second child with the same ID there.
  if (broker && broker->IsRegistered(&ClassID_TQRBResultInfo)) {
    TQRBClassInfo* info = nullptr;
    copy = broker->Create(&ClassID_TQRBResultInfo, nullptr, info, false);
  } else {
    copy = new TQRBResultInfo(nullptr);
  }
  if (copy) copy->Assign(this);
  return copy;
}

void TQRBResultInfo::DoIOObject(TBlockFilter* filter) {
  // BeginIO and EndIO work on this separate pointer, so filter still names the outer filter when
  // the reference is streamed after the value block has been closed.
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOInt32(L"DataOpType", &dataOpType_);
  values->DoIOValue(L"Message", &message_);
  values->DoIOValue(L"PropertyName", &propertyName_);
  values->DoIOUInt32(L"TimeStamp", &timeStamp_);
  // Streamed as 32 bits; only the low byte is kept.
  std::int32_t severity = severity_;
  values->DoIOInt32(L"Severity", &severity);
  // A stored 258 (0x102) comes back as 2.
  severity_ = static_cast<std::uint8_t>(severity);
  EndIO(values);
  if ((filter->GetFlags() & kNoReferenceFlag) == 0) {
    IBlockObject* reference = &object_;
    filter->DoIONamedBO(L"&UID", &reference, object_.GetID());
  }
}

bool TQRBResultInfo::SetMessage(std::uint8_t severity, const std::wstring& text) {
  severity_ = severity;
  message_.SetText(text);
  return true;
}

bool TQRBResultInfo::SetUID(IUID* uid) {
  object_.SetUID(uid);
  object_.Update();
  return true;
}

bool TQRBResultInfo::SetDataOpType(std::int32_t kind) {
  if (kind == dataOpType_) return false;
  dataOpType_ = kind;
  return true;
}

std::wstring TQRBResultInfo::GetMessage(TResultInfoTextFunction function) {
  if (!function) return message_.GetText();
  // The first non-empty text is kept and returned from then on, even when a later call passes a
  // different function. An empty result is not remembered, so the function runs again.
  if (displayText_.empty()) displayText_ = function(this);
  return displayText_;
}

bool TQRBResultInfo::SetPropertyName(const std::wstring& name, int) {
  // Case is ignored, so changing "Width" to "WIDTH" counts as no change: the old spelling stays
  // and the result is false.
  if (Platform::CompareNoCase(name, propertyName_.GetText()) == 0) return false;
  propertyName_.SetText(name);
  return true;
}

bool TQRBResultInfo::IsPropertyName(const std::wstring& name) {
  return Platform::CompareNoCase(name, propertyName_.GetText()) == 0;
}

std::wstring TQRBResultInfo::GetName() {
  const std::wstring message = message_.GetText();
  // Only the low 32 bits of the address are shown, which tells apart infos with equal messages but
  // is no usable pointer in a 64-bit process.
  return Platform::FormatW(
      L"ResultInfo(0x%08x) %s",
      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(static_cast<IQRBEditObject*>(this))),
      message.c_str());
}

bool TQRBResultInfo::AssignFrom(IQRBEditObject* other) {
  auto* source = dynamic_cast<TQRBResultInfo*>(other);
  return source && Assign(source);
}

TQRBResultInfos::TQRBResultInfos(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                                 std::uint16_t options)
    : TBaseObjectVector<IQRBResultInfo>(&ClassID_TQRBResultInfo, parent, id, elemName, options) {}

TQRBResultInfo* TQRBResultInfos::At(std::uint32_t index) {
  return dynamic_cast<TQRBResultInfo*>(GetByIndex(index));
}

std::wstring TQRBResultInfos::GetText() {
  std::wstring text;
  for (std::uint32_t i = 0; i < Size(); ++i) {
    TQRBResultInfo* info = At(i);
    if (!info) continue;
    const std::wstring path = info->ObjectRef().Path().GetAsText();
    const std::wstring name = info->GetPropertyName();
    // The null function selects the stored message and leaves the cached display text alone.
    const std::wstring message = info->GetMessage(nullptr);
    text += Platform::FormatW(L"\n%s/%s - %s", path.c_str(), name.c_str(), message.c_str());
  }
  return text;
}

// Both bounds are inclusive: severities 0, 2 and 3 with the range 2 to 3 give 2. A lowest above
// highest gives 0.
std::uint32_t TQRBResultInfos::CountBySeverity(std::uint8_t lowest, std::uint8_t highest) {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < Size(); ++i) {
    TQRBResultInfo* info = At(i);
    if (info && info->GetSeverity() >= lowest && info->GetSeverity() <= highest) ++count;
  }
  return count;
}

std::uint32_t TQRBResultInfos::DeleteForUID(IUID* uid) {
  if (!uid) return 0;
  std::uint32_t deleted = 0;
  // Runs from the end because a deletion moves the later elements down: after deleting index 2 of
  // 5, the old 3 and 4 sit at 2 and 3 and have already been checked. The index is signed so that
  // the loop can end at -1, also for an empty list.
  for (int i = static_cast<int>(Size()) - 1; i >= 0; --i) {
    TQRBResultInfo* info = At(static_cast<std::uint32_t>(i));
    if (info && info->ObjectRef().Path().IsPrefixOf(uid)) {
      Delete(i);
      ++deleted;
    }
  }
  return deleted;
}

IQRBResultInfo* AddResultInfo(IQRBResultInfos* list, IValidateData* object) {
  // An object that is null or no TBlockObject arrives as null; the info is still appended.
  return AddBlockResultInfo(list, dynamic_cast<TBlockObject*>(object));
}

IQRBResultInfo* AddBlockResultInfo(IQRBResultInfos* list, TBlockObject* object) {
  if (!list) return nullptr;
  IBOBaseVector* vector = list->GetVector()->GetBOBaseVector();
  auto* info = dynamic_cast<IQRBResultInfo*>(vector->InsertNew(-1));
  if (info) SetResultInfoBlock(info, object);
  return info;
}

void SetResultInfoObject(IQRBResultInfo* info, IValidateData* object) {
  SetResultInfoBlock(info, dynamic_cast<TBlockObject*>(object));
}

void SetResultInfoBlock(IQRBResultInfo* info, TBlockObject* object) {
  if (!info) return;
  TUID path(object, nullptr, 0);
  info->SetUID(&path);
  // A new info starts with kind -1, so 0 marks one that has been pointed at an object.
  info->SetDataOpType(0);
}

std::wstring FormatResultInfo(IQRBResultInfo* info) {
  if (!info) return std::wstring();
  std::wstring caption = L"<NO DataObject>";
  if (IBlockObject* object = info->GetUIDAuto()->GetObject()) {
    caption = CaptionOf(object);
    // A container is shown under its parent's caption, and keeps its own only when it has no
    // parent. An object named "Hall" with property "Width" and message "too large" gives
    // "Hall.Width - too large".
    if (dynamic_cast<IBBaseContainer*>(object) && object->GetParent())
      caption = CaptionOf(object->GetParent());
  }
  const std::wstring name = info->GetPropertyName();
  const std::wstring message = info->GetMessage(nullptr);
  return Platform::FormatW(L"%s.%s - %s", caption.c_str(), name.c_str(), message.c_str());
}

void RegisterResultInfoClass(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TQRBResultInfo))
    broker.Register(&ClassID_TQRBResultInfo, &CreateResultInfo, "Bo_ns::TQRBResultInfo");
}

}  // namespace Bo_ns
