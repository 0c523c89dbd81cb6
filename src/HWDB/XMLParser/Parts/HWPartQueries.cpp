// The unique-element queries of a part and the cache that keeps their results.
#include <set>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWResource.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Hwinfo_ns {

namespace {

// The key as the list names show it: low 24 mode bits, the member type, the keyword CRC.
std::uint64_t ShownKey(const THWElemCacheKey& key) {
  // The result serves list names and log lines only. The cache compares the whole THWElemCacheKey,
  // so mode bits 24 to 31, which are dropped here, still separate entries. Member type 0x12 with
  // mode bits 0x5 and no keyword shows as 0x0000000012000005.
  const std::uint64_t high = (key.memberType >> 8) | key.keywordCRC;
  return (high << 32) | (static_cast<std::uint64_t>(key.memberType & 0xFF) << 24) |
         (key.modeBits & 0xFFFFFF);
}

// The keyword's ASCII letters upper-cased, nothing removed.
std::uint32_t KeywordCRC(const std::wstring& keyword) {
  std::wstring upper = keyword;
  for (wchar_t& c : upper)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  // Keywords that differ only in ASCII case get the same CRC and therefore share one cache entry.
  return HWTextCRC(upper);
}

// Mode bits of 5 enable blocks 0 and 2. The mask with 31 keeps the shift defined for larger IDs,
// so block 33 answers to bit 1. A null block counts as disabled.
bool BlockEnabled(IHWInfo* block, std::uint32_t modeBits) {
  return block && (modeBits & (1u << (block->GetBlockObject()->GetID() & 31)));
}

auto& QueryLog() { return Qrbinfo_ns::InfoFormatter(); }

}  // namespace

// Looks in the cache under the lock, collects the elements without holding it, then locks again to
// store the list. With build false it only counts distinct IDs and stores nothing, but a cache hit
// still hands out the list.
bool THWPartInfo::GetUniqueElems(std::uint32_t memberType, std::uint32_t modeBits,
                                 THWUniqueElems& result, bool build) {
  const THWElemCacheKey key{modeBits, memberType, 0, false};
  {
    Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWPartInfo::GetUniqueElems"));
    auto it = elemCache_.find(key);
    if (it != elemCache_.end()) {
      // The cache keeps ownership. Each list sits behind its own unique_ptr, so its address does
      // not move when later queries add entries, and the pointer stays usable after the lock is
      // released.
      result.list = it->second.get();
      result.count = it->second->Count();
      return true;
    }
  }
  auto built = std::make_unique<Bo_ns::TObjectsList>(
      this, Platform::FormatW(L"HWPI_GTUEMS_ID_0x%016Lx",
                              static_cast<unsigned long long>(ShownKey(key))));
  std::set<std::uint32_t> taken;
  const std::uint32_t blocks = fctBlocks_.Size();
  for (std::uint32_t b = 0; b < blocks; ++b) {
    IHWInfo* block = fctBlocks_.GetInfoAt(b);
    if (!BlockEnabled(block, modeBits)) continue;
    // The member type is also the ID of the child list inside a block. A block without such a list
    // contributes nothing.
    auto* list =
        dynamic_cast<THWDBObjectVector*>(block->GetBlockObject()->GetChildByID(memberType));
    if (!list) continue;
    const std::uint32_t n = list->Size();
    for (std::uint32_t i = 0; i < n; ++i) {
      IHWInfo* element = list->GetInfoAt(i);
      if (!element) continue;
      const std::uint32_t id = element->GetBlockObject()->GetID();
      // The set decides which block wins. If the first block holds IDs 1 and 2 and the next holds
      // 2 and 3, the result is 1, 2, 3 with element 2 from the first block; the second one is only
      // logged.
      if (taken.insert(id).second) {
        if (build) built->Add(Bo_ns::TListObject(element, static_cast<std::int32_t>(id), L"", 0));
      } else if (build) {
        QueryLog().PrintMessage(
            0x8000003,
            L"%s Part %s FctBlock %u Element %s.%u not in result vector because ID is not unique!",
            L"THWPartInfo::GetUniqueElems", GetClassName().c_str(),
            block->GetBlockObject()->GetID(), list->GetElemName(), id);
      }
    }
  }
  // The count comes from the set because built stayed empty; storing that empty list would make
  // later queries for the same key find no elements.
  if (!build) {
    result.list = nullptr;
    result.count = static_cast<std::uint32_t>(taken.size());
    QueryLog().PrintMessage(
        0x2005, L"%s Part %s from data-vector(%u) size(%u) NOT cached for queryid(0x%016Lx)",
        L"THWPartInfo::GetUniqueElems", GetClassName().c_str(), memberType, result.count,
        static_cast<unsigned long long>(ShownKey(key)));
    return true;
  }
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWPartInfo::GetUniqueElems"));
  // Another thread may have stored the same key while this one was collecting. The existing list
  // must stay, since callers may already hold pointers to it; this thread's copy is dropped and
  // the result is read from the stored entry.
  auto [it, inserted] = elemCache_.try_emplace(key, std::move(built));
  if (!inserted)
    QueryLog().PrintMessage(0x8000003,
                            L"%s Part %s from data-vector(%u) still cached for queryid(0x%016Lx)",
                            L"THWPartInfo::GetUniqueElems", GetClassName().c_str(), memberType,
                            static_cast<unsigned long long>(ShownKey(key)));
  result.list = it->second.get();
  result.count = it->second->Count();
  return true;
}

const std::vector<THWFitElement>& THWPartInfo::GetFitElements(std::uint32_t memberType,
                                                              std::uint32_t modeBits) {
  const THWElemCacheKey key{modeBits, memberType, 0, false};
  {
    Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWPartInfo::GetFitElements"));
    auto it = fitElemCache_.find(key);
    // The reference outlives the lock because inserting into a std::map does not move its existing
    // elements.
    if (it != fitElemCache_.end()) return it->second;
  }
  std::vector<THWFitElement> read;
  THWUniqueElems found;
  // Called with no lock held here, as this query takes the part's lock itself, including the one
  // for storing.
  GetUniqueElems(memberType, modeBits, found, true);
  if (found.list) {
    for (std::uint32_t n = 0; n < found.list->Count(); ++n) {
      auto* element = dynamic_cast<THWResource*>(found.list->GetItemConst(n).GetHWInfo());
      // Elements that are not resources are left out, so the vector can be shorter than the list
      // it is read from.
      if (!element) continue;
      read.push_back({static_cast<std::uint32_t>(element->GetHash()),
                      element->GetPropertyInt32(L"Value"),
                      element->GetPropertyText(L"Condition", nullptr, L"")});
    }
  }
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWPartInfo::GetFitElements"));
  // Another thread may have read them meanwhile: the first stays, the same as this one.
  return fitElemCache_.try_emplace(key, std::move(read)).first->second;
}

std::uint32_t THWPartInfo::GetUniqueElemCount(std::uint32_t memberType, std::uint32_t modeBits,
                                              Bo_ns::TObjectsList* list) {
  THWUniqueElems result;
  // A null list asks for the count alone, so no list is built or cached on a miss.
  GetUniqueElems(memberType, modeBits, result, list != nullptr);
  // The caller receives its own list object and may change it without touching the cached one.
  if (list && result.list) list->Assign(*result.list);
  return result.count;
}

bool THWPartInfo::GetUniqueElement(std::uint32_t memberType, std::uint32_t modeBits,
                                   std::uint32_t memberID, Bo_ns::TListObject& result) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWPartInfo::GetUniqueElement"));
  auto it = elemCache_.find(THWElemCacheKey{modeBits, memberType, 0, false});
  if (it != elemCache_.end())
    return it->second->FindByValue(static_cast<std::int32_t>(memberID), result);
  Bo_ns::TObjectsList found(this, L"HWPI_GTUEM");
  GetUniqueElemCount(memberType, modeBits, &found);
  return found.FindByValue(static_cast<std::int32_t>(memberID), result);
}

std::uint32_t THWPartInfo::GetUniqueElems(std::uint32_t memberType, const std::wstring& keyword,
                                          std::uint32_t modeBits, Bo_ns::TObjectsList& list) {
  const std::uint32_t crc = KeywordCRC(keyword);
  // The keyword flag keeps this entry apart from the plain query for the same mode and member
  // type, even if a keyword's CRC is 0.
  const THWElemCacheKey key{modeBits, memberType, crc, true};
  {
    Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWPartInfo::GetUniqueElems"));
    auto it = elemCache_.find(key);
    if (it != elemCache_.end()) {
      list.Assign(*it->second);
      return list.Count();
    }
  }
  const std::uint32_t blocks = fctBlocks_.Size();
  for (std::uint32_t b = 0; b < blocks; ++b) {
    IHWInfo* block = fctBlocks_.GetInfoAt(b);
    if (!BlockEnabled(block, modeBits)) continue;
    // Here the child with the member type's ID must be a relations list, which picks out its terms
    // by keyword CRC. Other blocks are skipped.
    if (auto* relations =
            dynamic_cast<THWRelations*>(block->GetBlockObject()->GetChildByID(memberType)))
      relations->ListTerms(crc, &list);
  }
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWPartInfo::GetUniqueElems"));
  // The cache stores a separate list object because the caller keeps list. An entry added by
  // another thread in the meantime is left in place.
  if (!elemCache_.count(key)) elemCache_.emplace(key, std::make_unique<Bo_ns::TObjectsList>(list));
  return list.Count();
}

}  // namespace Hwinfo_ns
