// The database's lists of a part's members (patches, properties, modes, function blocks), the
// two wizard queries, the item-status filter and the part constants they rest on.
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoDBQuery.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"

namespace Hwinfo_ns {

// Lists a part's own members, gathers the part types and audio types a wizard mode offers, and
// thins a list of parts by their item status. Member lists read the containers of the resolved
// part and return the list's count, which is unchanged when the part can't be resolved. The wizard
// queries build a keyword from the mode, list its terms in the active data set and turn each term
// into a number through a define. The status filter works out mode bits for each entry and reads a
// part constant under them.
std::int32_t THWInfoDBImpl::ListPatches(IHWPartInfo* part, Bo_ns::TObjectsList& list) {
  if (THWPartInfo* info = QueriedPartInfo(part)) info->GetPatches().FillObjectsList(&list);
  return Count(list);
}

std::int32_t THWInfoDBImpl::ListProperties(IHWPartInfo* part, std::uint32_t,
                                           Bo_ns::TObjectsList& list) {
  THWPartInfo* info = QueriedPartInfo(part);
  if (!info) return Count(list);
  THWDBObjectVector& properties = info->GetProperties();
  // Empty slots are skipped, so the list can grow by fewer entries than the container's size.
  for (std::uint32_t i = 0; i < properties.Size(); ++i)
    if (IHWInfo* property = properties.GetInfoAt(i))
      AddQueryEntry(property, property->GetClassName(), list);
  return Count(list);
}

IHWProperty* THWInfoDBImpl::GetProperty(IHWPartInfo* part, std::uint32_t id) {
  THWPartInfo* info = QueriedPartInfo(part);
  return info ? dynamic_cast<IHWProperty*>(info->GetProperties().GetInfoByID(id)) : nullptr;
}

std::int32_t THWInfoDBImpl::ListPartModes(IHWPartInfo* part, Bo_ns::TObjectsList& list) {
  if (THWPartInfo* info = QueriedPartInfo(part)) info->GetModes().FillObjectsList(&list);
  return Count(list);
}

std::int32_t THWInfoDBImpl::ListFctBlocks(IHWPartInfo* part, Bo_ns::TObjectsList& list) {
  if (THWPartInfo* info = QueriedPartInfo(part)) info->GetFctBlocks().FillObjectsList(&list);
  return Count(list);
}

std::int32_t THWInfoDBImpl::GetWizardPartTypes(std::int32_t wizardMode, Bo_ns::TObjectsList& list) {
  IHWInfoRoot* root = GetDSRoot();
  if (!root) return Count(list);
  // Five keywords are looked up in this order, for example WizMode2_DSPCtrl and then
  // WizMode2_Frame for mode 2, so the parts come out grouped by suffix.
  for (const wchar_t* suffix : {L"DSPCtrl", L"Frame", L"ModCentral", L"ModIO", L"ModFader"}) {
    const std::wstring key = Platform::FormatW(L"WizMode%d_", wizardMode) + suffix;
    Bo_ns::TObjectsList terms;
    ListKeyTerms(key, terms, nullptr);
    for (std::uint32_t i = 0; i < terms.Count(); ++i) {
      // Terms name part types; dollar signs are stripped before the term is put behind the
      // namespace prefix, so a term written with or without them gives the same define name.
      const TConstValue define =
          GetDefineByName(L"$Parttype." + StripDollars(terms.GetItemConst(i).GetCaption()));
      // The value is used as a type ID only when State is 4; other terms are passed over without
      // ending the search.
      if (define.State != 4) continue;
      IHWPartInfo* part = root->GetPart(static_cast<std::uint32_t>(define.Value));
      if (IHWInfo* info = part ? part->GetHWInfo() : nullptr)
        AddQueryEntry(info, info->GetClassName(), list);
    }
  }
  return Count(list);
}

std::uint32_t THWInfoDBImpl::GetWizardAudioTypes(std::int32_t wizardMode,
                                                 std::set<std::uint32_t>& types) {
  // The set is added to, not cleared, so the returned size includes whatever the caller had put in
  // it before.
  if (!GetDSRoot()) return static_cast<std::uint32_t>(types.size());
  Bo_ns::TObjectsList terms;
  ListKeyTerms(Platform::FormatW(L"WizMode%d_BL_AudioTypes", wizardMode), terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i) {
    const TConstValue define =
        GetDefineByName(L"$AudioType." + StripDollars(terms.GetItemConst(i).GetCaption()));
    if (define.State == 4) types.insert(static_cast<std::uint32_t>(define.Value));
  }
  return static_cast<std::uint32_t>(types.size());
}

TConstValue THWInfoDBImpl::GetPartConst(std::uint32_t partTypeID, std::uint32_t modeBits,
                                        const std::wstring& name) {
  // An unknown part type gives a default-constructed constant, which callers must tell apart from
  // a real one.
  IHWPartInfo* part = GetPartInfo(partTypeID);
  return part ? part->GetConstValue(name, modeBits) : TConstValue();
}

std::uint32_t THWInfoDBImpl::GetMetaElemCount(IHWPartInfo* part) {
  if (!part) return 0;
  return part->GetMetaKeyCount() + part->GetMetaDisplayCount() + part->GetMetaEncCount();
}

// Each entry carries a part type ID as its value and a mode ID as its sub-value. Entries whose
// part type is unknown are left in the list.
bool THWInfoDBImpl::FilterByItemStatus(Bo_ns::TObjectsList& list, std::uint32_t mask) {
  if (!GetDSRoot()) return false;
  for (auto it = list.Begin(); it != list.End();) {
    const auto typeID = static_cast<std::uint32_t>(it->GetValue());
    IHWPartInfo* part = GetPartInfo(typeID);
    if (!part) {
      ++it;
      continue;
    }
    IHWPartMode* mode = GetPartMode(part, static_cast<std::uint32_t>(it->GetSubValue()));
    IHWInfo* modeInfo = mode ? mode->GetHWInfo() : nullptr;
    // The constant can differ by mode, so the entry's mode supplies the bits; without such a mode
    // the part's default bits are used.
    const std::uint32_t bits =
        modeInfo ? modeInfo->GetPropertyManager()->GetPropertyUInt32(L"ActiveFctBlockBits")
                 : part->GetDefaultModeBits();
    const TConstValue status = GetPartConst(typeID, bits, L"RESOURCE.ITEMSTATUS");
    // A status of 0x7FFFFFFF is kept whatever the mask. Otherwise the low five bits choose the
    // mask bit: status 3 needs mask bit 0x08, and so does 35, since 35 & 0x1F is 3. The reduction
    // also keeps the shift below 32, beyond which it would be undefined.
    const bool keep = status.Value == 0x7FFFFFFF ||
                      (mask & (1u << (static_cast<std::uint32_t>(status.Value) & 0x1F))) != 0;
    if (keep) ++it;
    else it = list.Erase(it);
  }
  return false;
}

}  // namespace Hwinfo_ns
