/*
 * Shows those elements of a target vector that match a mixer number as a vector of its own, with
 * view indexes that count from 0 without gaps. GetByIndex turns a view index into a target index,
 * and GetIndexOf counts matches the other way, so both have to filter alike.
 */
#include "QRBMPData/Project/MPObjRedir.h"

#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPRedirectorImpl.h"

namespace Mpd_ns {

using namespace Bo_ns;

template class TMPRedirector<IBOBaseVector>;
template class TMPRedirector<IAudio>;

const TQRBClassID CLSID_TMPObjRedir =
    MakeClassID(0x3A6C33EC, 0x286E, 0x4E87, {0xA2, 0x80, 0x5A, 0x8A, 0x20, 0x22, 0xA7, 0xE0});

std::wstring TQRBEditObjectIMPRD::GetName() {
  IBlockObject* mapped = redirector_ ? redirector_->GetTarget() : nullptr;
  return L"const TQRBEditObjectIMPRD * - \"" +
         (mapped ? mapped->GetClassName() : std::wstring(L"NO Mapped BO")) + L"\"";
}

TMPObjRedir::TMPObjRedir(IBlockObject* parent, TQRBClassInfo* info)
    : TMPRedirector<IBOBaseVector>(parent, info) {}

TMPObjRedir::TMPObjRedir(IBlockObject* parent, std::uint32_t id, IBlockObject* target)
    : TMPRedirector<IBOBaseVector>(parent, id, target) {
  // A redirector made this way gets no class info from its caller, so it sets its own.
  SetClassInfo(&CLSID_TMPObjRedir, TQRBVarParam());
}

const wchar_t* TMPObjRedir::GetElemName() {
  auto* target = target_ ? dynamic_cast<IBOBaseVector*>(target_) : nullptr;
  return target ? target->GetElemName() : L"";
}

IBlockObject* TMPObjRedir::GetByIndex(std::uint32_t index) {
  TBOBaseVector* target = TargetVector();
  // A larger index would turn negative in the cast.
  if (!target || index > 0x7FFFFFFFu) return nullptr;
  const std::int32_t at = GetTargetIndex(static_cast<std::int32_t>(index));
  return at < 0 ? nullptr : target->GetByIndex(static_cast<std::uint32_t>(at));
}

int TMPObjRedir::GetIndexOf(IBlockObject* element) {
  TBOBaseVector* target = TargetVector();
  if (!target || !element) return -1;
  const std::uint8_t number = GetMixerNumber();
  int index = 0;
  for (std::uint32_t i = 0; i < target->Size(); ++i) {
    IBlockObject* candidate = target->GetByIndex(i);
    // Elements that do not match take no number: if target positions 0, 2 and 5 match, the element
    // at 5 gives 2 and the one at 3 gives -1.
    if (!Matches(candidate, number)) continue;
    if (candidate == element) return index;
    ++index;
  }
  return -1;
}

IQRBClass* CreateMPObjRedir(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TMPObjRedir(parent, info);
}

}  // namespace Mpd_ns
