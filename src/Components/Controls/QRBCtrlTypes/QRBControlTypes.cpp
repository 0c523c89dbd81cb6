/*
 * Keeps a process-wide table of property descriptions for C++ value types and implements the value
 * object that wraps one list entry. Registration makes that class known to the broker, creates the
 * string shared by the class-pointer entries, fills the table if it is still empty and passes its
 * descriptions to the object editor. Release takes only the string away; the table stays, so a
 * later registration rebinds it to a new string. Both take the same mutex. A wrapped entry is
 * cloned through the broker, which makes an empty object that Assign then fills through
 * AssignFrom.
 */
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"

#include <mutex>

#include "Components/Controls/QRBObjectEditor/QRBControlConfig.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyData.h"
#include "QRBData/UID.h"
#include "QRBData/VarString2.h"

namespace Qrb_ctrls {

namespace {

Bo_ns::IQRBClass* CreateEcListObject(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TEcListObject(parent);
}

// The editor is given raw pointers to the descriptions in the map, so entries must not be removed
// while they are registered there.
struct TControlTypesState {
  std::mutex mutex;
  TQRBPropertyInfoTypes map;
  // What the two class-pointer entries store into; made at registration, freed at release.
  std::unique_ptr<Bo_ns::TBVarString2> sharedString;
};

// A function-local static, built at the first call, so a registration that runs during the static
// initialization of another source file still finds it constructed.
TControlTypesState& ControlTypesState() {
  static TControlTypesState state;
  return state;
}

bool IsClassPointerEntry(const std::type_info* type) {
  return *type == typeid(Bo_ns::IQRBClass*) || *type == typeid(const Bo_ns::IQRBClass*);
}

void FillControlTypes(TQRBPropertyInfoTypes& map, Bo_ns::TBVarString2* sharedString) {
  using Bo_ns::TQRBPropertyData;
  using Bo_ns::TQRBPropertyInfoTypesEx;
  using Bo_ns::TQRBVarParam;
  auto plain = [&map](const std::type_info& type, const wchar_t* name, Bo_ns::ttyp* valueType) {
    map.Add(type,
            std::make_unique<TQRBPropertyInfoTypesEx>(name, valueType, &Bo_ns::tstorValue,
                                                      &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain));
  };
  auto owned = [&map](const std::type_info& type, const wchar_t* name,
                      const Bo_ns::ttyp& valueType) {
    map.Add(type,
            std::make_unique<TQRBPropertyInfoTypesEx>(name, valueType, &Bo_ns::tstorValue,
                                                      &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain));
  };
  // Unlike the entries below, these two store into the shared string instead of tstorValue, which
  // is why a release has to rebind exactly them.
  const Bo_ns::ttyp classPointer(&Bo_ns::VarString2ClassID, TQRBVarParam());
  for (const std::type_info* type : {&typeid(Bo_ns::IQRBClass*), &typeid(const Bo_ns::IQRBClass*)})
    map.Add(*type, std::make_unique<TQRBPropertyInfoTypesEx>(
                       L"QRBClassPtr", classPointer, Bo_ns::tstor(sharedString),
                       &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain));
  plain(typeid(unsigned char), L"Byte", &Bo_ns::ttypUInt8);
  plain(typeid(bool), L"Bool", &Bo_ns::ttypBool);
  // Types match exactly: signed char and long have no entry, so Find returns null for them.
  plain(typeid(char), L"Char", &Bo_ns::ttypInt8);
  plain(typeid(unsigned short), L"Word", &Bo_ns::ttypUInt16);
  plain(typeid(short), L"Short", &Bo_ns::ttypInt16);
  plain(typeid(unsigned int), L"UInt", &Bo_ns::ttypUInt32);
  plain(typeid(int), L"Int", &Bo_ns::ttypInt32);
  plain(typeid(float), L"Float", &Bo_ns::ttypFloat);
  plain(typeid(double), L"Double", &Bo_ns::ttypDouble);
  const Bo_ns::ttyp text(&Bo_ns::VarString2ClassID,
                         TQRBVarParam(TQRBPropertyData(L"EmptyActionString32767"),
                                      TQRBPropertyData(std::uint32_t{32767}),
                                      TQRBPropertyData(std::uint32_t{Bo_ns::VS_BIG_SIZE})));
  for (const std::type_info* type :
       {&typeid(std::wstring), &typeid(const wchar_t*), &typeid(wchar_t*)})
    owned(*type, L"String", text);
  owned(typeid(Bo_ns::IUID*), L"UID",
        Bo_ns::ttyp(&Bo_ns::ClassID_TUID, TQRBVarParam(TQRBPropertyData(std::uint32_t{0}),
                                                       TQRBPropertyData(std::int32_t{0}),
                                                       TQRBPropertyData(L"UIDParam"))));
}

}  // namespace

// ---- TEcListObject ----

Bo_ns::TQRBClassInfo* TEcListObject::SharedClassInfo() {
  return Bo_ns::SharedClassInfoOf(&ClassID_TEcListObject);
}

TEcListObject::TEcListObject(const Bo_ns::TListObject& entry)
    : Bo_ns::IQRBClass(SharedClassInfo()), entry_(entry) {}

TEcListObject::TEcListObject(Bo_ns::IBlockObject*) : Bo_ns::IQRBClass(SharedClassInfo()) {}

// A null pointer or an object of another kind fails the cast and gives false, with the entry left
// as it was. Assigning an object to itself succeeds without a copy.
bool TEcListObject::AssignFrom(Bo_ns::IQRBEditObject* other) {
  auto* listObject = dynamic_cast<TEcListObject*>(other);
  if (!listObject) return false;
  if (listObject != this) entry_ = listObject->entry_;
  return true;
}

bool TEcListObject::Assign(Bo_ns::IQRBClass* other) {
  // Checked before use: an object of another kind is refused, never reinterpreted.
  auto* editObject = dynamic_cast<Bo_ns::IQRBEditObject*>(other);
  if (!editObject) return false;
  // The result is not passed on: true from Assign says that the other is an edit object, and one
  // that is no TEcListObject leaves the entry unchanged.
  AssignFrom(editObject);
  return true;
}

Bo_ns::IQRBClass* TEcListObject::Clone() {
  Bo_ns::TQRBClassInfo* info = GetClassInfo();
  Bo_ns::IQRBClass* copy =
      Bo_ns::GetQRBClassBroker()->Create(info->GetClassID(), nullptr, info, false);
  // The broker's object starts with an empty entry, so the content has to be assigned afterwards;
  // when the broker makes none, the caller gets null.
  if (copy) copy->Assign(this);
  return copy;
}

bool TEcListObject::IsSameObject(Bo_ns::IQRBEditObject* other) {
  if (auto* listObject = dynamic_cast<TEcListObject*>(other)) return entry_ == listObject->entry_;
  return Bo_ns::TQRBEditObject::IsSameObject(other);
}

// ---- the control type map ----

void TQRBPropertyInfoTypes::Add(const std::type_info& type,
                                std::unique_ptr<Bo_ns::TQRBPropertyInfoTypesEx> description) {
  // Takes duplicates without a check; Find walks from the front, so the earlier description of a
  // type wins. The address of a type_info can be kept because the object lives until the program
  // ends.
  entries_.emplace_back(&type, std::move(description));
}

Bo_ns::TQRBPropertyInfoTypesEx* TQRBPropertyInfoTypes::Find(const std::type_info& type) const {
  for (const TEntry& entry : entries_)
    if (*entry.first == type) return entry.second.get();
  return nullptr;
}

void RegisterControlTypes() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  if (!broker->IsRegistered(&ClassID_TEcListObject))
    broker->Register(&ClassID_TEcListObject, &CreateEcListObject, kEcListObjectClassName);
  TControlTypesState& state = ControlTypesState();
  std::lock_guard lock(state.mutex);
  // At the first call the map is still empty, so the loop does nothing and the fill below takes
  // the new string. After a release the map still has its entries: the fill is skipped and the
  // loop rebinds the class-pointer entries instead.
  if (!state.sharedString) {
    state.sharedString = std::make_unique<Bo_ns::TBVarString2>(nullptr);
    // A map made before a release points its class-pointer entries at the new string.
    for (std::size_t i = 0; i < state.map.Count(); ++i)
      if (IsClassPointerEntry(state.map.At(i).first))
        state.map.At(i).second->RebindObjectStorage(state.sharedString.get());
  }
  if (state.map.IsEmpty()) FillControlTypes(state.map, state.sharedString.get());
  for (std::size_t i = 0; i < state.map.Count(); ++i) {
    const auto& [type, description] = state.map.At(i);
    // A type the editor knows already keeps its earlier description.
    Qrbobjedit::RegisterParamDesc4Type(description.get(), *type);
  }
}

// Does nothing before a registration or at a second release; the absent string tells both cases.
void ReleaseControlTypes() {
  TControlTypesState& state = ControlTypesState();
  std::lock_guard lock(state.mutex);
  if (!state.sharedString) return;
  // The class-pointer entries stay registered with the editor: they keep no pointer to the freed
  // string.
  for (std::size_t i = 0; i < state.map.Count(); ++i)
    if (IsClassPointerEntry(state.map.At(i).first))
      state.map.At(i).second->RebindObjectStorage(nullptr);
  state.sharedString.reset();
}

const TQRBPropertyInfoTypes& GetControlTypes() { return ControlTypesState().map; }

}  // namespace Qrb_ctrls
