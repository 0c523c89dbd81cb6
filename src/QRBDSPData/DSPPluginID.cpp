/*
 * Makes the one-byte DSP plug-in ID an editable object and provides the vector class for lists of
 * such IDs. An ID stores its byte, and its caption is looked up in the plug-in table on each call.
 * The type name has to be specialized before the vector implementation is included and
 * instantiated for the ID type. The two create functions at the end return new objects of either
 * class as IQRBClass.
 */
#include "QRBDSPData/DSPPluginID.h"

#include "Platform/Format.h"
#include "QRBDSPData/DSPParamInfo.h"

namespace Bo_ns::vvimpl {
template <typename T>
inline const char* TypeName();
template <>
inline const char* TypeName<Qrbdspinfo_ns::TDSPPluginID>() {
  return "Qrbdspinfo_ns::TDSPPluginID";
}
}  // namespace Bo_ns::vvimpl

#include "QRBData/QRBDataTImpl.h"

namespace Bo_ns {
template class TBVBaseVector<Qrbdspinfo_ns::TDSPPluginID>;
template class TBVVector<Qrbdspinfo_ns::TDSPPluginID>;
}  // namespace Bo_ns

namespace Qrbdspinfo_ns {

namespace {

// One class info for every ID: a list of thousands of IDs holds no copy of it.
Bo_ns::TQRBClassInfo* SharedIDClassInfo() {
  return Bo_ns::SharedClassInfoOf(&CLSID_TDSPPluginID);
}

// Null, or a number of another width, fails the cast and gives 0.
std::uint8_t ByteOf(Bo_ns::IBlockValue* other) {
  if (auto* number = dynamic_cast<Bo_ns::THexNum<std::uint8_t>*>(other)) return number->GetValue();
  return 0;
}

}  // namespace

TDSPPluginID::TDSPPluginID() : IQRBClass(SharedIDClassInfo()) {}

TDSPPluginID::TDSPPluginID(Bo_ns::IBlockValue* other)
    : THexNum<std::uint8_t>(ByteOf(other)), IQRBClass(SharedIDClassInfo()) {}

TDSPPluginID::TDSPPluginID(const std::uint8_t* byte)
    : THexNum<std::uint8_t>(byte ? *byte : std::uint8_t{0}), IQRBClass(SharedIDClassInfo()) {}

TDSPPluginID::TDSPPluginID(const TDSPPluginID& other)
    : THexNum<std::uint8_t>(other), IQRBClass(SharedIDClassInfo()), TQRBEditObject(other) {}

TDSPPluginID& TDSPPluginID::operator=(const TDSPPluginID& other) {
  THexNum<std::uint8_t>::operator=(other);
  return *this;
}

// The ID 0x0a gives "EQ"; an ID without a table entry shows as its decimal number.
std::wstring TDSPPluginID::GetCaption() {
  const std::uint8_t id = GetValue();
  if (const TDSPPluginInfo* info = FindDSPParamInfo(id)) return info->Name;
  return Platform::FormatW(L"(Unknown DSP Plugin: ID=%d", static_cast<int>(id));
}

// The caption follows from the ID, so it cannot be set.
bool TDSPPluginID::SetCaption(const std::wstring&) { return false; }

// An object of another class is refused and the value kept. True means that the types matched,
// while AssignFrom passes on the result of SetValue.
bool TDSPPluginID::Assign(Bo_ns::IQRBClass* other) {
  auto* id = dynamic_cast<TDSPPluginID*>(other);
  if (!id) return false;
  SetValue(id->GetValue());
  return true;
}

bool TDSPPluginID::AssignFrom(Bo_ns::IQRBEditObject* other) {
  auto* id = dynamic_cast<TDSPPluginID*>(other);
  if (!id) return false;
  return SetValue(id->GetValue());
}

// Both constructors set the list's own class ID once the base is built.
TDSPPluginIDs::TDSPPluginIDs(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                             std::uint16_t options)
    : TBVVector<TDSPPluginID>(parent, id, elemName, options) {
  SetClassInfo(&CLSID_TDSPPluginIDs);
}

TDSPPluginIDs::TDSPPluginIDs(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo* info)
    : TBVVector<TDSPPluginID>(parent, info) {
  SetClassInfo(&CLSID_TDSPPluginIDs);
}

Bo_ns::IQRBClass* CreateDSPPluginID(Bo_ns::IBlockObject*, Bo_ns::TQRBClassInfo*&) {
  return new TDSPPluginID();
}

Bo_ns::IQRBClass* CreateDSPPluginIDs(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info) {
  return new TDSPPluginIDs(parent, info);
}

}  // namespace Qrbdspinfo_ns
