#include "QRBMPData/Project/MPObjRedir.h"

#include "QRBData/PropertyData.h"

namespace Mpd_ns {

using namespace Bo_ns;

const TQRBClassID CLSID_TMPObjRedir =
    MakeClassID(0x3A6C33EC, 0x286E, 0x4E87, {0xA2, 0x80, 0x5A, 0x8A, 0x20, 0x22, 0xA7, 0xE0});

namespace {

std::uint32_t ParamID(TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 1) return 0;
  const TQRBPropertyData& value = info->GetParam(0);
  return value.GetType() == VT_LPWSTR
             ? static_cast<std::uint32_t>(std::wcstoul(value.GetTextChars(), nullptr, 10))
             : value.ToUInt32();
}

IBlockObject* ParamTarget(TQRBClassInfo* info) {
  if (!info || info->GetParamCount() < 2) return nullptr;
  const TQRBPropertyData& value = info->GetParam(1);
  if (auto* object = dynamic_cast<IBlockObject*>(value.GetObject())) return object;
  return static_cast<IBlockObject*>(value.GetPointer());
}

}  // namespace

std::wstring TQRBEditObjectIMPRD::GetName() {
  IBlockObject* mapped = redirector_ ? redirector_->GetMappedBO() : nullptr;
  return L"const TQRBEditObjectIMPRD * - \"" +
         (mapped ? mapped->GetClassName() : std::wstring(L"NO Mapped BO")) + L"\"";
}

TMPObjRedir::TMPObjRedir(IBlockObject* parent, TQRBClassInfo* info)
    : IQRBClass(info),
      TBlockObject(parent, ParamID(info), false, 0),
      target_(ParamTarget(info)),
      edit_(this) {}

TMPObjRedir::TMPObjRedir(IBlockObject* parent, std::uint32_t id, IBlockObject* target)
    : IQRBClass(&EmptyClassID), TBlockObject(parent, id, false, 0), target_(target), edit_(this) {
  SetClassInfo(&CLSID_TMPObjRedir, TQRBVarParam());
}

std::uint8_t TMPObjRedir::GetMixerID() {
  IBlockObject* parent = TBlockObject::GetParent();
  if (auto* mixer = dynamic_cast<IVirtualMixer*>(parent)) return mixer->GetMixerNumber();
  if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(parent))
    return child->GetMixerID();
  return VMIXER_NONE;
}

IVirtualMixer* TMPObjRedir::GetVirtualMixer() {
  IBlockObject* parent = TBlockObject::GetParent();
  if (auto* mixer = dynamic_cast<IVirtualMixer*>(parent)) return mixer;
  auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(parent);
  return child ? child->GetVirtualMixer() : nullptr;
}

IBOBaseVector* TMPObjRedir::Target() {
  return target_ ? dynamic_cast<IBOBaseVector*>(target_) : nullptr;
}

bool TMPObjRedir::Belongs(IBlockObject* element) {
  auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(element);
  return child && child->GetMixerID() == GetMixerID();
}

const wchar_t* TMPObjRedir::GetElemName() {
  IBOBaseVector* target = Target();
  return target ? target->GetElemName() : L"";
}

std::uint32_t TMPObjRedir::Size() {
  IBOBaseVector* target = Target();
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; target && i < target->Size(); ++i)
    count += Belongs(target->GetByIndex(i)) ? 1 : 0;
  return count;
}

IBlockObject* TMPObjRedir::GetByIndex(std::uint32_t index) {
  IBOBaseVector* target = Target();
  for (std::uint32_t i = 0; target && i < target->Size(); ++i) {
    IBlockObject* element = target->GetByIndex(i);
    if (Belongs(element) && index-- == 0) return element;
  }
  return nullptr;
}

int TMPObjRedir::GetIndexOf(IBlockObject* element) {
  IBOBaseVector* target = Target();
  int index = 0;
  for (std::uint32_t i = 0; target && i < target->Size(); ++i) {
    IBlockObject* candidate = target->GetByIndex(i);
    if (!Belongs(candidate)) continue;
    if (candidate == element) return index;
    ++index;
  }
  return -1;
}

IQRBClass* CreateMPObjRedir(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TMPObjRedir(parent, info);
}

}  // namespace Mpd_ns
