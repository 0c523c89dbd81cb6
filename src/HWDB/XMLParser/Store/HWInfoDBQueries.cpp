// The database's thin member queries: a part's unique members of one type under a set of mode
// bits, from the part's element cache, with the look-ups of keys, displays and encoders that
// pass through the part's sub-parts, and the interface lists filtered by port type or resource.
#include "HWDB/XMLParser/Fitter/HWInterfaceRule.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWDisplay.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoDBQuery.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

namespace {

// Replaces the list by the part's unique members of the type.
std::int32_t ReplaceByMembers(IHWPartInfo* part, std::uint32_t memberType, std::uint32_t modeBits,
                              Bo_ns::TObjectsList& list) {
  // When the part can't be resolved the list keeps its old contents, and the count returned is
  // that of the old contents. Callers that must not see stale entries pass a fresh local list.
  if (THWPartInfo* info = QueriedPartInfo(part))
    info->GetUniqueElemCount(memberType, modeBits, &list);
  return static_cast<std::int32_t>(list.Count());
}

// Looks a member up by ID in the part's unique elements under the mode bits. Null means that the
// part is unresolved, that no member has the ID, or that the member found is not a T.
template <class T>
T* MemberByID(IHWPartInfo* part, std::uint32_t memberType, std::uint32_t modeBits,
              std::uint32_t id) {
  THWPartInfo* info = QueriedPartInfo(part);
  Bo_ns::TListObject found;
  if (!info || !info->GetUniqueElement(memberType, modeBits, id, found)) return nullptr;
  return dynamic_cast<T*>(found.GetHWInfo<IHWInfo>());
}

// Bounds-checked access by index: an index at or past the end gives null, as does an entry whose
// object is not a T.
template <class T>
T* MemberAt(const Bo_ns::TObjectsList& list, std::uint32_t index) {
  return index < list.Count() ? dynamic_cast<T*>(list.GetItemConst(index).GetHWInfo<IHWInfo>())
                              : nullptr;
}

// Keys, displays and encoders of a part with sub-parts are those of the sub-parts' parts, one
// after the other; position is 0-based.
template <class T>
T* MemberThroughSubParts(THWInfoDBImpl& db, const Bo_ns::TObjectsList& subParts,
                         std::uint32_t memberType, std::uint32_t modeBits, std::uint32_t position) {
  // Counts the members of the sub-parts already gone by. With sub-parts of 4 and 6 members and
  // position 5, the first is passed (5 is not below 4), passed becomes 4, and 5 < 10 selects index
  // 1 of the second.
  std::uint32_t passed = 0;
  for (std::uint32_t i = 0; i < subParts.Count(); ++i) {
    IHWInfo* subPart = subParts.GetItemConst(i).GetHWInfo<IHWInfo>();
    if (!subPart) continue;
    // The sub-part entry only refers to its part by TypeID; the members belong to that part, which
    // has to be fetched from the database first.
    IHWPartInfo* part = db.GetPartInfo(subPart->GetPropertyManager()->GetPropertyUInt32(L"TypeID"));
    Bo_ns::TObjectsList members;
    // The same mode bits that selected the sub-parts are applied to each sub-part's own part. A
    // sub-part without members of this type adds nothing to the position.
    ReplaceByMembers(part, memberType, modeBits, members);
    if (position < passed + members.Count()) return MemberAt<T>(members, position - passed);
    passed += members.Count();
  }
  // Reached when the position is at or beyond the total over all sub-parts.
  return nullptr;
}

// The member at a 0-based position: the part's own, or with sub-parts those of their parts.
template <class T>
T* MemberAtPosition(THWInfoDBImpl& db, IHWPartInfo* part, std::uint32_t memberType,
                    std::uint32_t modeBits, std::uint32_t position) {
  if (!QueriedPartInfo(part)) return nullptr;
  Bo_ns::TObjectsList subParts;
  ReplaceByMembers(part, HWMT_SUBPART, modeBits, subParts);
  // The part's own members are consulted only when it has no sub-parts under these mode bits. The
  // same part can therefore answer from itself in one mode and from its sub-parts in another.
  if (subParts.Count() == 0) {
    Bo_ns::TObjectsList members;
    ReplaceByMembers(part, memberType, modeBits, members);
    return MemberAt<T>(members, position);
  }
  return MemberThroughSubParts<T>(db, subParts, memberType, modeBits, position);
}

void LogOptions(const wchar_t* format, IHWInfo* owner, const std::wstring& keyword,
                Bo_ns::TObjectsList& list) {
  // Leaving early avoids joining the whole list into text when the message level is below 5.
  if (Qrbinfo_ns::InfoFormatter().GetMessageLevel() < 5) return;
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2005, format, owner ? owner->GetClassName().c_str() : L"", keyword.c_str(),
      static_cast<int>(list.Count()), list.GetAsText(L", "));
}

// Ports are identified by the value of an interface's list entry. The caller must have checked
// that ports is not null.
bool OffersNoPort(IUnitPortManager* ports, std::uint32_t portID) {
  return ports->GetPortTypeText(portID) == HWIF_PORT_TYPE_NONE;
}

// Upper case of the letters A to Z only, as interface types are compared.
std::wstring UpperAZ(std::wstring text) {
  // The conversion doesn't depend on the locale: "usb-é" becomes "USB-é", with digits, signs and
  // accented letters unchanged.
  for (wchar_t& c : text)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return text;
}

}  // namespace

std::int32_t THWInfoDBImpl::ListPartOptions(IHWPartInfo* part, std::uint32_t modeBits,
                                            const std::wstring& keyword,
                                            Bo_ns::TObjectsList& list) {
  THWPartInfo* info = QueriedPartInfo(part);
  if (!info) return Count(list);
  // Cleared only once the part is resolved, so a failed call leaves the caller's entries in place.
  list.Clear();
  info->GetUniqueElems(HWMT_KEYVALUE, keyword, modeBits, list);
  LogOptions(L"PartOptions:<%s>.<%s> = [%d Elems]<%s>", info, keyword, list);
  return Count(list);
}

std::int32_t THWInfoDBImpl::ListAutoConnects(IHWPartInfo* part, std::uint32_t modeBits,
                                             std::uint32_t interfaceNumber,
                                             Bo_ns::TObjectsList& list) {
  THWPartInfo* info = QueriedPartInfo(part);
  if (!info) return Count(list);
  list.Clear();
  // Elements are selected by a text keyword, so the interface number is passed in decimal: 12
  // becomes "12".
  info->GetUniqueElems(HWMT_AUTOCONNECT, std::to_wstring(interfaceNumber), modeBits, list);
  if (Qrbinfo_ns::InfoFormatter().GetMessageLevel() >= 6)
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"AutoConnects Intf<%d>: [%d Elems]<%s>",
                                             static_cast<int>(interfaceNumber), Count(list),
                                             list.GetAsText(L", "));
  return Count(list);
}

IHWInterface* THWInfoDBImpl::GetInterface(IHWPartInfo* part, std::uint32_t id,
                                          std::uint32_t modeBits) {
  return MemberByID<IHWInterface>(part, HWMT_INTERFACE, modeBits, id);
}

std::int32_t THWInfoDBImpl::ListLogics(IHWPartInfo* part, std::uint32_t modeBits,
                                       Bo_ns::TObjectsList& list) {
  return ReplaceByMembers(part, HWMT_LOGIC, modeBits, list);
}

IHWLogic* THWInfoDBImpl::GetLogic(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) {
  return MemberByID<IHWLogic>(part, HWMT_LOGIC, modeBits, id);
}

std::int32_t THWInfoDBImpl::ListSubParts(IHWPartInfo* part, std::uint32_t modeBits,
                                         Bo_ns::TObjectsList& list) {
  return ReplaceByMembers(part, HWMT_SUBPART, modeBits, list);
}

std::int32_t THWInfoDBImpl::ListComponents(IHWPartInfo* part, std::uint32_t modeBits,
                                           Bo_ns::TObjectsList& list) {
  return ReplaceByMembers(part, HWMT_COMPONENT, modeBits, list);
}

std::int32_t THWInfoDBImpl::ListRelatedParts(IHWPartInfo* part, std::uint32_t modeBits,
                                             Bo_ns::TObjectsList& list) {
  return ReplaceByMembers(part, HWMT_RELATEDPART, modeBits, list);
}

IHWPartCombi* THWInfoDBImpl::GetSubPart(IHWPartInfo* part, std::uint32_t id,
                                        std::uint32_t modeBits) {
  return MemberByID<IHWPartCombi>(part, HWMT_SUBPART, modeBits, id);
}

// Searches by the sub-part's Port2ID property, where GetSubPart goes by the element's ID. If
// several sub-parts share the value, the first in list order is returned.
IHWPartCombi* THWInfoDBImpl::GetSubPartByPort2ID(IHWPartInfo* part, std::uint32_t modeBits,
                                                 std::uint32_t value) {
  Bo_ns::TObjectsList subParts;
  ReplaceByMembers(part, HWMT_SUBPART, modeBits, subParts);
  for (std::uint32_t i = 0; i < subParts.Count(); ++i) {
    IHWInfo* subPart = subParts.GetItemConst(i).GetHWInfo<IHWInfo>();
    if (subPart && subPart->GetPropertyManager()->GetPropertyUInt32(L"Port2ID") == value)
      return dynamic_cast<IHWPartCombi*>(subPart);
  }
  return nullptr;
}

// The meaning of keyNumber depends on the part: without sub-parts it is the ID of a key, with
// sub-parts it is a 1-based number running across the strips.
IHWKey* THWInfoDBImpl::GetKeyInfo(IHWPartInfo* part, std::uint32_t keyNumber,
                                  std::uint32_t modeBits) {
  if (!QueriedPartInfo(part)) return nullptr;
  Bo_ns::TObjectsList subParts;
  ReplaceByMembers(part, HWMT_SUBPART, modeBits, subParts);
  if (subParts.Count() == 0) return MemberByID<IHWKey>(part, HWMT_KEY, modeBits, keyNumber);
  // Key numbers repeat per strip; a part without a strip key count has no answer.
  const std::uint32_t perStrip = part->GetMetaKeyCount();
  // Both checks protect the arithmetic below: a zero strip count would divide by zero, and key
  // number 0 would wrap to 0xFFFFFFFF when 1 is subtracted.
  if (perStrip == 0 || keyNumber == 0) return nullptr;
  // Folds the number back into one strip as a 0-based position. With 16 keys per strip, key 18
  // gives (18 - 1) % 16 = 1, the second key, the same as key 2.
  return MemberThroughSubParts<IHWKey>(*this, subParts, HWMT_KEY, modeBits,
                                       (keyNumber - 1) % perStrip);
}

std::int32_t THWInfoDBImpl::ListKeyInfos(IHWPartInfo* part, std::uint32_t modeBits,
                                         Bo_ns::TObjectsList& list) {
  return ReplaceByMembers(part, HWMT_KEY, modeBits, list);
}

// The position is a 0-based index in list order, not an ID; on a part with sub-parts it runs on
// from one sub-part's displays to the next.
IHWDisplay* THWInfoDBImpl::GetDisplayInfo(IHWPartInfo* part, std::uint32_t position,
                                          std::uint32_t modeBits) {
  return MemberAtPosition<IHWDisplay>(*this, part, HWMT_DISPLAY, modeBits, position);
}

std::int32_t THWInfoDBImpl::ListDisplayInfos(IHWPartInfo* part, std::uint32_t modeBits,
                                             Bo_ns::TObjectsList& list) {
  return ReplaceByMembers(part, HWMT_DISPLAY, modeBits, list);
}

// Uses the same 0-based positions as GetDisplayInfo, counted over encoders only.
IHWEncoder* THWInfoDBImpl::GetEncoderInfo(IHWPartInfo* part, std::uint32_t position,
                                          std::uint32_t modeBits) {
  return MemberAtPosition<IHWEncoder>(*this, part, HWMT_ENCODER, modeBits, position);
}

std::int32_t THWInfoDBImpl::ListEncoderInfos(IHWPartInfo* part, std::uint32_t modeBits,
                                             Bo_ns::TObjectsList& list) {
  return ReplaceByMembers(part, HWMT_ENCODER, modeBits, list);
}

IHWRouting* THWInfoDBImpl::GetRouting(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) {
  return MemberByID<IHWRouting>(part, HWMT_ROUTING, modeBits, id);
}

// The options come from the interface's own key values, so no mode bits are involved, unlike the
// options of a part.
std::int32_t THWInfoDBImpl::ListInterfaceOptions(IHWInterface* interface,
                                                 const std::wstring& keyword,
                                                 Bo_ns::TObjectsList& list) {
  auto* info = interface ? dynamic_cast<THWInterface*>(interface->GetInfo()) : nullptr;
  if (!info) return Count(list);
  info->GetKeyValues().ListTerms(keyword, &list);
  LogOptions(L"InterfaceOptions:<%s>.<%s> = [%d Elems]<%s>", info, keyword, list);
  return Count(list);
}

// The caller's list is replaced by the part's interfaces. With a port manager, those whose port
// has the type text for "none" are then removed; without one the full list is returned.
std::int32_t THWInfoDBImpl::ListInterfaces(IHWPartInfo* part, std::uint32_t modeBits,
                                           Bo_ns::TObjectsList& list, IUnitPortManager* ports) {
  if (!QueriedPartInfo(part)) return Count(list);
  ReplaceByMembers(part, HWMT_INTERFACE, modeBits, list);
  // The size is taken before filtering, so the trace shows how many interfaces the part has, not
  // how many are returned.
  const std::wstring label =
      Platform::FormatW(L"%s(%s)", L"THWInfoDBImpl::ListInterfaces",
                        Platform::FormatW(L"LI-1 size(%u)", list.Count()).c_str());
  // A named local, so the trace object lives until the method returns and covers the filtering as
  // well.
  Qrbinfo_ns::TQRBFI trace(label.c_str());
  if (!ports) return Count(list);
  for (auto it = list.Begin(); it != list.End();) {
    if (OffersNoPort(ports, static_cast<std::uint32_t>(it->GetValue()))) it = list.Erase(it);
    else ++it;
  }
  return Count(list);
}

// Unlike the overload without a resource name, this one collects the interfaces in a local list
// and adds the matches to the caller's, so earlier entries stay and are part of the returned
// count.
std::int32_t THWInfoDBImpl::ListInterfaces(IHWPartInfo* part, std::uint32_t modeBits,
                                           const wchar_t* resourceName, Bo_ns::TObjectsList& list,
                                           IUnitPortManager* ports) {
  if (!QueriedPartInfo(part)) return Count(list);
  Bo_ns::TObjectsList interfaces;
  ReplaceByMembers(part, HWMT_INTERFACE, modeBits, interfaces);
  // A null name and an empty one both mean no resource filter.
  const bool byResource = resourceName && *resourceName;
  // The name is turned into its ID once, ahead of the loop, because the interfaces are asked by
  // ID.
  const std::uint32_t resourceID = byResource ? HWKeyID(resourceName) : 0;
  const std::wstring label = Platform::FormatW(
      L"%s(%s)", L"THWInfoDBImpl::ListInterfaces",
      Platform::FormatW(L"LI-2 size(%u) fltrRes(%s/%s) part(%u) context-type/mode(%u/%u)",
                        interfaces.Count(), byResource ? L"YES" : L"NO",
                        byResource ? resourceName : L"", part->GetTypeID(),
                        ports ? ports->GetTypeID() : 0u, ports ? ports->GetModeBits() : 0u)
          .c_str());
  Qrbinfo_ns::TQRBFI trace(label.c_str());
  // With neither a port source nor a resource there is nothing to filter by: nothing is listed.
  if (!ports && !byResource) return Count(list);
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const Bo_ns::TListObject& entry = interfaces.GetItemConst(i);
    if (byResource) {
      auto* interface = dynamic_cast<IHWInterface*>(entry.GetHWInfo<IHWInfo>());
      // The resource is looked for on the mapped interface rather than on the listed one, so an
      // interface without a mapping never passes the resource filter.
      IHWInterface* mapped = interface ? interface->GetMappedInterface() : nullptr;
      if (!mapped || !mapped->HasResource(resourceID)) continue;
    }
    // When both filters are given, an interface has to pass both; the port test alone applies when
    // there is no resource name.
    if (ports && OffersNoPort(ports, static_cast<std::uint32_t>(entry.GetValue()))) continue;
    list.Add(entry);
  }
  return Count(list);
}

// Keeps the interfaces whose port type equals the wanted type or, when that contains a star,
// begins with the text before it.
std::int32_t THWInfoDBImpl::ListInterfacesOfType(IHWPartInfo* part, std::uint32_t modeBits,
                                                 const std::wstring& type,
                                                 Bo_ns::TObjectsList& list) {
  if (!QueriedPartInfo(part)) return Count(list);
  ReplaceByMembers(part, HWMT_INTERFACE, modeBits, list);
  const std::wstring label =
      Platform::FormatW(L"%s(%s)", L"THWInfoDBImpl::ListInterfacesOfType",
                        Platform::FormatW(L"LI-1 size(%u)", list.Count()).c_str());
  Qrbinfo_ns::TQRBFI trace(label.c_str());
  // Only the wanted type is converted to upper case; the port type is compared as the interface
  // returns it.
  std::wstring wanted = UpperAZ(type);
  const std::size_t star = wanted.find(L'*');
  // Everything from the first star on is dropped: "usb*" becomes "USB" with star at 3, and "A*B"
  // acts like "A*".
  if (star != std::wstring::npos) wanted.resize(star);
  for (auto it = list.Begin(); it != list.End();) {
    auto* interface = dynamic_cast<IHWInterface*>(it->GetHWInfo<IHWInfo>());
    std::wstring portType = interface ? interface->GetPortType(nullptr, nullptr) : std::wstring();
    // Cutting the port type to the same length turns equality into a prefix test: "USBX" is cut to
    // "USB" and matches, while "US" is too short and fails. For "*" alone both sides become empty,
    // so every interface stays.
    if (star != std::wstring::npos && portType.size() > star) portType.resize(star);
    // The interface is tested as well as the text, because an entry that is not an interface has
    // an empty port type and would otherwise match an empty wanted type.
    if (!interface || portType != wanted) it = list.Erase(it);
    else ++it;
  }
  return Count(list);
}

// Lines are added after what the list already holds; an unresolved display adds nothing.
std::int32_t THWInfoDBImpl::ListDisplayLines(IHWDisplay* display, Bo_ns::TObjectsList& list) {
  auto* info = display ? dynamic_cast<THWDisplay*>(display->GetInfo()) : nullptr;
  if (!info) return Count(list);
  THWDBObjectVector& lines = info->GetLines();
  for (std::uint32_t i = 0; i < lines.Size(); ++i)
    if (IHWInfo* line = lines.GetInfoAt(i)) AddQueryEntry(line, line->GetClassName(), list);
  return Count(list);
}

// Goes through GetDisplayInfo, so position counts across the displays of sub-parts too, while
// lineID is the line's ID within the display found there.
IHWDisplayLine* THWInfoDBImpl::GetDisplayLine(IHWPartInfo* part, std::uint32_t position,
                                              std::uint32_t lineID) {
  if (!part) return nullptr;
  // The caller gives no mode, so the display is looked up with all 32 mode bits set. A position
  // counted under narrower mode bits may therefore name another display here.
  IHWDisplay* display = GetDisplayInfo(part, position, 0xFFFFFFFFu);
  auto* info = display ? dynamic_cast<THWDisplay*>(display->GetInfo()) : nullptr;
  return info ? dynamic_cast<IHWDisplayLine*>(info->GetLines().GetInfoByID(lineID)) : nullptr;
}

}  // namespace Hwinfo_ns
