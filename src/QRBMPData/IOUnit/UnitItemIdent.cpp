/*
 * Identifies a unit, one of its ports or one of its numbered items, and keeps a readable text of
 * that identity beside it. SetDevice, SetType, SetPort, SetUnit and SetItem write the ident and
 * end in Rebuilt, which renews the text when a value differs. GetCaption starts from the stored
 * text and adds the name of the referenced object as it is at the time of the call. Ident, label,
 * user pointer and reference travel together through AssignFrom, on which the assignment operator,
 * Assign and Clone rest.
 */
#include "QRBMPData/IOUnit/UnitItemIdent.h"

#include <memory>

#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mpd_ns {

using Bo_ns::IQRBClass;
using Bo_ns::IQRBEditObject;
using Bo_ns::TQRBClassInfo;

const Bo_ns::TQRBClassID CLSID_TBUnitItemIdent =
    Bo_ns::MakeClassID(0x1DE50C52, 0x9587, 0x4775, {0x86, 0xD3, 0xFA, 0xA7, 0x28, 0x11, 0x9F, 0x32});

namespace {

constexpr std::size_t kUnitItemDebugTextMax = 255;
// Addresses print at the full width of a pointer.
constexpr int kUnitItemAddressDigits = static_cast<int>(sizeof(void*) * 2);

unsigned long long UnitItemAddress(const void* pointer) {
  return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer));
}

}  // namespace

// Unpacks from the low bits upwards: first = 0x00010003 gives device 3, reserved 0 and type 1;
// second = 0x00050002 gives unit 2 and index 5. FirstWord and SecondWord are the exact inverse, so
// the layout has to change in all three together.
TBUnitItemIdent::TIdent TBUnitItemIdent::TIdent::FromWords(std::uint32_t first,
                                                           std::uint32_t second) {
  TIdent ident;
  ident.device = static_cast<std::uint8_t>(first & 0xFF);
  ident.reserved = static_cast<std::uint8_t>((first >> 8) & 0xFF);
  ident.type = static_cast<std::uint16_t>(first >> 16);
  ident.unit = static_cast<std::uint16_t>(second & 0xFFFF);
  ident.index = static_cast<std::uint16_t>(second >> 16);
  return ident;
}

std::uint32_t TBUnitItemIdent::TIdent::FirstWord() const {
  return device | (static_cast<std::uint32_t>(reserved) << 8) |
         (static_cast<std::uint32_t>(type) << 16);
}

// The unit is in the low half here, the reverse of TUnitItemIdent::GetWord. Unit 2 with index 5 is
// 0x00050002 in this form and 0x00020005 in the port form, so the two words cannot be exchanged.
std::uint32_t TBUnitItemIdent::TIdent::SecondWord() const {
  return unit | (static_cast<std::uint32_t>(index) << 16);
}

TQRBClassInfo* TBUnitItemIdent::SharedClassInfo() {
  return Bo_ns::SharedClassInfoOf(&CLSID_TBUnitItemIdent);
}

TBUnitItemIdent::TBUnitItemIdent()
    : IQRBClass(SharedClassInfo()),
      debugText_(new Bo_ns::TBVarString2(L"", kUnitItemDebugTextMax, 0)) {
  UpdateDebugText();
}

// The delegated constructor has already built a text for the empty ident, so it is built again
// once the words are unpacked.
TBUnitItemIdent::TBUnitItemIdent(std::uint32_t firstWord, std::uint32_t secondWord)
    : TBUnitItemIdent() {
  ident_ = TIdent::FromWords(firstWord, secondWord);
  UpdateDebugText();
}

// The copy allocates a text object of its own, because each ident deletes its debugText_ in the
// destructor. The text is rebuilt rather than copied, since it contains the address of the object
// it describes.
TBUnitItemIdent::TBUnitItemIdent(const TBUnitItemIdent& other)
    : IQRBClass(SharedClassInfo()),
      TQRBEditObject(),
      ident_(other.ident_),
      debugText_(new Bo_ns::TBVarString2(L"", kUnitItemDebugTextMax, 0)) {
  UpdateDebugText();
}

// Fields are written directly because SetUnit and SetPort would force the type to
// UNIT_ITEM_UNIT_OR_PORT. The single rebuild comes after SetRefObject, so the text already names
// the reference.
TBUnitItemIdent::TBUnitItemIdent(std::uint16_t unit, std::uint16_t index, std::uint16_t type,
                                 IMPObject* ref, std::uint8_t device)
    : TBUnitItemIdent() {
  ident_.device = device;
  ident_.type = type;
  ident_.unit = unit;
  ident_.index = index;
  SetRefObject(ref);
  UpdateDebugText();
}

// Takes the port form of the word, unit high: 0x00020005 is unit 2, index 5. The casts to 16 bits
// also select the five-argument constructor.
TBUnitItemIdent::TBUnitItemIdent(std::uint32_t unitPortWord, std::uint8_t device,
                                 std::uint16_t type, IMPObject* ref)
    : TBUnitItemIdent(static_cast<std::uint16_t>(unitPortWord >> 16),
                      static_cast<std::uint16_t>(unitPortWord & 0xFFFF), type, ref, device) {}

TBUnitItemIdent::TBUnitItemIdent(void* userPointer) : TBUnitItemIdent() {
  userPointer_ = userPointer;
}

// The const_cast is needed because AssignFrom takes a non-const pointer; it reads the source
// without changing it.
TBUnitItemIdent& TBUnitItemIdent::operator=(const TBUnitItemIdent& other) {
  if (this != &other) AssignFrom(const_cast<TBUnitItemIdent*>(&other));
  return *this;
}

TBUnitItemIdent::~TBUnitItemIdent() {
  ReleaseRefObject();
  delete debugText_;
}

IQRBEditObject* TBUnitItemIdent::GetRefObject() const { return ref_.TryGetEditObject(); }

// Holds for ports too, as the index is not looked at. Code that must tell the two apart has to ask
// IsPort first, as UpdateDebugText does.
bool TBUnitItemIdent::IsUnit() const {
  return ident_.type == UNIT_ITEM_UNIT_OR_PORT && ident_.unit != 0;
}

bool TBUnitItemIdent::IsPort() const { return IsUnit() && ident_.index != 0; }

// The mask 0x0E accepts the type bits 2, 4 and 8. Type 1 gives 1 & 0x0E = 0, so a unit or port
// ident is not an item.
bool TBUnitItemIdent::IsItem() const {
  return (ident_.type & 0x0E) != 0 && ident_.index != 0 && ident_.unit != 0;
}

bool TBUnitItemIdent::Rebuilt(bool changed) {
  if (changed) UpdateDebugText();
  return changed;
}

// The reference is dropped before the text is rebuilt; otherwise the text would still name an
// object that belonged to the previous ident.
void TBUnitItemIdent::SetIdent(const TIdent& ident) {
  ident_ = ident;
  ReleaseRefObject();
  UpdateDebugText();
}

// A caller that wants the debug text to show the new numbers has to call UpdateDebugText
// afterwards.
void TBUnitItemIdent::SetFromPortIdent(const TUnitItemIdent& ident) {
  ident_.device = ident.device;
  ident_.unit = ident.unit;
  ident_.index = ident.port;
}

bool TBUnitItemIdent::SetDevice(std::uint8_t device) {
  const bool changed = ident_.device != device;
  ident_.device = device;
  return Rebuilt(changed);
}

bool TBUnitItemIdent::SetType(std::uint16_t type) {
  const bool changed = ident_.type != type;
  ident_.type = type;
  return Rebuilt(changed);
}

bool TBUnitItemIdent::SetPort(std::uint16_t port) {
  // The type counts as part of the change: setting port 5 on an ident with index 5 and type 2
  // returns true, because the ident turns from an item into a port.
  const bool changed = ident_.index != port || ident_.type != UNIT_ITEM_UNIT_OR_PORT;
  ident_.index = port;
  ident_.type = UNIT_ITEM_UNIT_OR_PORT;
  return Rebuilt(changed);
}

bool TBUnitItemIdent::SetUnit(std::uint16_t unit) {
  const bool changed = ident_.unit != unit || ident_.type != UNIT_ITEM_UNIT_OR_PORT;
  ident_.unit = unit;
  ident_.type = UNIT_ITEM_UNIT_OR_PORT;
  return Rebuilt(changed);
}

bool TBUnitItemIdent::SetItem(std::uint16_t index, std::uint16_t type) {
  bool changed = ident_.index != index;
  ident_.index = index;
  // With type 0 the result depends on the index alone. Otherwise a difference in either value is
  // enough to report a change and rebuild the text.
  if (type != 0) {
    changed = changed || ident_.type != type;
    ident_.type = type;
  }
  return Rebuilt(changed);
}

void TBUnitItemIdent::SetRefObject(IMPObject* object) {
  ref_.SetObject<IQRBEditObject>(object ? object->AsEO() : nullptr, false);
}

// The entry must not be this object's own ref_, because the release runs before the entry's fields
// are read. AssignFrom ensures this by refusing to assign an ident to itself.
void TBUnitItemIdent::AssignRefEntry(const Bo_ns::TListObject& entry) {
  // The entry's fields, with its object referred to: an owned object stays with its owner.
  ref_.ReleaseObject();
  ref_.SetValue(entry.GetValue());
  ref_.SetSubValue(entry.GetSubValue());
  ref_.SetCaption(entry.GetCaption());
  ref_.SetObject<IQRBEditObject>(entry.TryGetEditObject(), false);
}

bool TBUnitItemIdent::ReleaseRefObject() {
  // Read before the release, since afterwards there would be nothing left to tell whether an
  // object had been held.
  const bool held = ref_.GetObjectPointer() != nullptr;
  ref_.ReleaseObject();
  return held;
}

// Builds the text in two steps: a suffix with device (left out when 0), own address and reference,
// then the ident's numbers in front and the parent behind. The parent is not remembered, so a
// later rebuild by a setter shows "<NO Parent>" again.
void TBUnitItemIdent::UpdateDebugText(IQRBEditObject* parent) {
  std::wstring suffix;
  if (ident_.device != 0) suffix = Platform::FormatW(L" Dev(%hhu)", ident_.device);
  // Edit objects here keep no reference count of their own: they report 0.
  suffix += Platform::FormatW(L" MPUID(0x%0*llx) RefCnt(%u)", kUnitItemAddressDigits,
                              UnitItemAddress(static_cast<TQRBEditObject*>(this)), 0u);
  if (IQRBEditObject* ref = GetRefObject()) {
    const std::wstring caption = ref->GetName();
    suffix += Platform::FormatW(L" RefMPO/Cnt(0x%0*llx/%i - %s)", kUnitItemAddressDigits,
                                UnitItemAddress(ref), 0, caption.c_str());
  }
  const std::wstring parentText = parent ? parent->GetName() : std::wstring(L"<NO Parent>");
  std::wstring text;
  // The order of the tests matters: a port also satisfies IsUnit, and testing that first would
  // lose the port number. The last branch takes what fits no kind, such as an ident with unit 0.
  if (IsPort()) {
    text = Platform::FormatWN(kUnitItemDebugTextMax, L"U(%hu) P(%hu)%s parent(%s)", ident_.unit,
                              ident_.index, suffix.c_str(), parentText.c_str());
  } else if (IsUnit()) {
    text = Platform::FormatWN(kUnitItemDebugTextMax, L"U(%hu)%s parent(%s)", ident_.unit,
                              suffix.c_str(), parentText.c_str());
  } else if (IsItem()) {
    text = Platform::FormatWN(kUnitItemDebugTextMax, L"U(%hu) I(%hu) T(%i)%s parent(%s)",
                              ident_.unit, ident_.index, static_cast<int>(ident_.type),
                              suffix.c_str(), parentText.c_str());
  } else {
    text = Platform::FormatWN(kUnitItemDebugTextMax, L"U(%hu) P/I(%hu) T(%i)%s parent(%s)",
                              ident_.unit, ident_.index, static_cast<int>(ident_.type),
                              suffix.c_str(), parentText.c_str());
  }
  debugText_->SetText(text);
}

bool TBUnitItemIdent::Assign(IQRBClass* other) {
  // The cast goes sideways between two base classes, from IQRBClass to IQRBEditObject, so it has
  // to be a dynamic_cast.
  if (auto* editObject = dynamic_cast<IQRBEditObject*>(other)) AssignFrom(editObject);
  return true;
}

IQRBClass* TBUnitItemIdent::Clone() {
  TQRBClassInfo* info = SharedClassInfo();
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  // The broker is asked first; without a broker, or when it returns nothing, the object is made
  // directly. Either way Assign then fills in the ident, label, user pointer and reference.
  IQRBClass* copy = broker ? broker->Create(&CLSID_TBUnitItemIdent, nullptr, info, false) : nullptr;
  if (!copy) copy = new TBUnitItemIdent();
  copy->Assign(this);
  return copy;
}

std::wstring TBUnitItemIdent::GetCaption() {
  std::wstring caption = debugText_->GetText();
  IQRBEditObject* ref = GetRefObject();
  if (!ref) return caption;
  caption += L"/";
  caption += ref_.GetCaption();
  caption += L" -> ";
  caption += ref->GetName();
  return caption;
}

bool TBUnitItemIdent::AssignFrom(IQRBEditObject* other) {
  auto* ident = dynamic_cast<TBUnitItemIdent*>(other);
  // Refuses objects of another class, and itself, because AssignRefEntry would release the
  // reference it is about to read.
  if (!ident || ident == this) return false;
  ident_ = ident->ident_;
  label_ = ident->label_;
  userPointer_ = ident->userPointer_;
  AssignRefEntry(ident->ref_);
  UpdateDebugText();
  return true;
}

bool TBUnitItemIdent::IsSameObject(IQRBEditObject* other) {
  auto* ident = dynamic_cast<TBUnitItemIdent*>(other);
  // Compares all five ident fields, the reserved byte included. Label, user pointer and reference
  // do not count, so two idents with different labels can be the same object.
  return ident && ident->ident_ == ident_;
}

bool TBUnitItemIdent::EditHookTest1(IQRBEditObject* parent) {
  const bool answer = TQRBEditObject::EditHookTest1(parent);
  // This hook and EditHookTest2 know the parent, so they renew the text with its name; the answer
  // of the base class is passed on unchanged.
  UpdateDebugText(parent);
  return answer;
}

bool TBUnitItemIdent::EditHookTest2(IQRBEditObject* parent) {
  const bool answer = TQRBEditObject::EditHookTest2(parent);
  UpdateDebugText(parent);
  return answer;
}

IQRBClass* CreateBUnitItemIdent(Bo_ns::IBlockObject* parent, TQRBClassInfo*&) {
  auto* block = parent ? dynamic_cast<Bo_ns::TBlockObject*>(parent) : nullptr;
  // The pointer is stored as the address of the TBlockObject part, so whoever reads the user
  // pointer has to cast it back to exactly that type. A missing parent, or one that is no
  // TBlockObject, gives null.
  return new TBUnitItemIdent(static_cast<void*>(block));
}

}  // namespace Mpd_ns
