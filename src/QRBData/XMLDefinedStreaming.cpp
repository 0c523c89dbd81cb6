// Reading and writing an XML-defined property set through block filters: group by group in the
// order of the class definition, each group in a block of its own (its ID the group ID) unless
// its options say otherwise, and the two names of the data part.
#include <algorithm>
#include <bitset>
#include <mutex>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/TextBlockFilter.h"
#include "QRBData/XMLClassDef.h"
#include "QRBData/XMLDefined.h"
#include "QRBData/XMLDefinedFormerNames.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

namespace {

const wchar_t* const kValuesBlock = L"Values";

// The text formats carry no block sizes to search by: they find a group's block by its name.
TextBlockFilter* FindsBlocksByName(TBlockFilter* filter) {
  return dynamic_cast<TextBlockFilter*>(filter);
}

// The stream position of a reading filter that searches blocks, -1 for one that does not.
std::int64_t StreamPosition(TBlockFilter* filter) {
  Platform::Stream* stream = FindsBlocksByName(filter) ? nullptr : filter->GetStream();
  return stream ? stream->Position() : -1;
}

// Positions a reading filter on the group's block. A missing group is optional: the stream
// goes back to where the groups read so far left it, so that what the owner streams after
// its property set still reads.
bool FindGroupBlock(TBlockFilter* filter, std::uint32_t groupID, const std::wstring& name,
                    std::int64_t resume) {
  if (TextBlockFilter* text = FindsBlocksByName(filter)) return text->HasChildBlock(name.c_str());
  if (filter->FindBlock(groupID)) return true;
  if (resume >= 0 && filter->GetStream()) filter->GetStream()->SetPosition(resume);
  return false;
}

std::wstring PropertyText(IQRBPropertyManager* manager, IQRBProperty* property) {
  return manager->GetPropertyText(property, nullptr, std::wstring());
}

struct TFormerGroupName {
  std::wstring classPrefix;  // upper case
  std::wstring group;        // upper case
  std::wstring former;
};

std::mutex& FormerNamesLock() {
  static std::mutex lock;
  return lock;
}

std::vector<TFormerGroupName>& FormerNames() {
  static std::vector<TFormerGroupName> names;
  return names;
}

}  // namespace

void RegisterFormerGroupName(const std::wstring& classPrefix, const std::wstring& group,
                             const std::wstring& former) {
  const std::wstring prefix = Platform::ToUpper(classPrefix);
  const std::wstring name = Platform::ToUpper(group);
  std::lock_guard<std::mutex> lock(FormerNamesLock());
  for (TFormerGroupName& entry : FormerNames())
    if (entry.classPrefix == prefix && entry.group == name) {
      entry.former = former;
      return;
    }
  FormerNames().push_back({prefix, name, former});
}

std::wstring FormerGroupName(const std::wstring& className, const std::wstring& group) {
  const std::wstring upperClass = Platform::ToUpper(className);
  const std::wstring name = Platform::ToUpper(group);
  std::lock_guard<std::mutex> lock(FormerNamesLock());
  for (const TFormerGroupName& entry : FormerNames())
    if (entry.group == name && upperClass.compare(0, entry.classPrefix.size(), entry.classPrefix) == 0)
      return entry.former;
  return std::wstring();
}

// ---- the set ---------------------------------------------------------------------------------

void TQRBXMLDefined::DoIOProperties(TBlockFilter* filter, IBlockObject* owner) {
  if (!filter) return;
  if (filter->GetFilterType() == BF_TYPE_ANALYSE) return;
  if (filter->GetDirection() == BF_DIR_CLEAR_VALUES) {
    Reload();
    return;
  }
  const bool reading = filter->GetDirection() == BF_DIR_READ;
  data_->SetReading(reading);
  std::bitset<256> done;
  if (reading && filter->PeekBlockID() == XMLDEF_DATA_BLOCK_ID)
    filter->SkipBlock(XMLDEF_DATA_BLOCK_ID, true);

  // Groups may come in any order: after the pass the stream stands behind the last one.
  std::int64_t resume = reading ? StreamPosition(filter) : -1;
  TXMLClassDef* definition = GetClassDef();
  bool restart = true;
  while (restart && definition) {
    restart = false;
    for (std::size_t i = 0; i < definition->groups.size(); ++i) {
      const std::uint32_t groupID = definition->groups[i].first;
      TXMLPropGroup* group = definition->groups[i].second;
      if (!group || (group->options & XMLGRP_NOT_STREAMED) || groupID == 0 || groupID > 255 ||
          done.test(groupID))
        continue;
      const bool ownBlock = (group->options & XMLGRP_NO_OWN_BLOCK) == 0;
      std::wstring blockName = group->name;
      if (reading && ownBlock && !FindGroupBlock(filter, groupID, blockName, resume)) {
        const std::wstring former =
            FindsBlocksByName(filter) ? FormerGroupName(GetClassDefName(false), group->name)
                                      : std::wstring();
        if (!former.empty() && FindGroupBlock(filter, groupID, former, resume)) {
          blockName = former;
        } else {
          // A list without entries leaves no block: the entries the object held go.
          if (group->IsElementGroup())
            if (IQRBPropertyManager* manager = GetPropertyManager())
              manager->RemoveGroupChecked(group->name.c_str());
          done.set(groupID);
          continue;
        }
      }

      IBlockObject* noted = filter->GetCurrentBO();
      TBlockFilter* current = filter;
      bool dropped = false;
      if (ownBlock && owner) {
        owner->BeginIO(current, blockName.c_str(), groupID, 0, -1, false);
        if (!current->GetCurrentBO()) dropped = true;
        current->SetCurrentBO(owner);
      }
      const std::uint32_t result = DoIOGroup(current, group, false);
      if (ownBlock && owner) {
        owner->EndIO(current);
        if (!dropped) filter->SetCurrentBO(noted);
      }
      if (resume >= 0) resume = std::max(resume, StreamPosition(filter));
      done.set(groupID);
      if (!reading) continue;

      // The rebuilds that values read in the group asked for run now, after the group.
      if (result & 0x01) {
        Reload();
        definition = GetClassDef();
        restart = true;
        break;
      }
      if (data_->IsReinitPending()) {
        Reload();
        if (GetClassDef() != definition) {
          definition = GetClassDef();
          restart = true;
          break;
        }
      }
    }
  }
  if (resume >= 0 && filter->GetStream()) filter->GetStream()->SetPosition(resume);
  data_->SetReading(false);
  if (reading && data_->IsReinitPending()) Reload();
}

std::uint32_t TQRBXMLDefined::DoIOGroup(TBlockFilter* filter, TXMLPropGroup* group, bool) {
  if (!filter || !group) return 0;
  if (filter->GetResult() == BF_END_OF_BLOCK) {
    // An empty block of a list: it holds no entries, whatever the object held before.
    if (filter->GetDirection() == BF_DIR_READ && group->IsElementGroup())
      if (IQRBPropertyManager* manager = GetPropertyManager())
        manager->RemoveGroupChecked(group->name.c_str());
    return 0;
  }
  switch (filter->GetDirection()) {
    case BF_DIR_READ:
      return group->IsElementGroup() ? ReadElementGroup(filter, group) : ReadGroup(filter, group);
    case BF_DIR_WRITE: {
      IQRBPropertyManager* manager = GetPropertyManager();
      if (!manager) return 0;
      auto& log = Qrbinfo_ns::InfoFormatter();
      const auto groupNumber = static_cast<std::uint16_t>(group->groupID);
      for (std::uint32_t index = 0;; ++index) {
        IQRBProperty* property = manager->GetGroupPropertyByIndex(index, groupNumber);
        if (!property) break;
        if (log.GetMessageLevel() >= 6)
          log.PrintMessage(0x2005, L"XMLDEFINED Write Property(%s) Index(%u) Value(%s)",
                           property->GetName().c_str(), index,
                           PropertyText(manager, property).c_str());
        filter->DoIOProperty(property);
      }
      return 0;
    }
    default: return 0;
  }
}

std::uint32_t TQRBXMLDefined::ReadGroup(TBlockFilter* filter, TXMLPropGroup* group) {
  IQRBPropertyManager* manager = GetPropertyManager();
  if (!manager || !group) return 0;
  auto& log = Qrbinfo_ns::InfoFormatter();
  const std::uint16_t groupNumber = manager->SetGroupNumber(group->name.c_str(), group->groupID);
  std::uint32_t bits = 0;
  for (std::uint32_t index = 0;; ++index) {
    IQRBProperty* property = manager->GetGroupPropertyByIndex(index, groupNumber);
    if (!property) break;
    std::int16_t r = 0;
    tstor scratch{TSTOR_NONE};
    const tstor* storage = property->GetStorage(scratch);
    if (storage && storage->GetKind() == TSTOR_VALUE) {
      r = filter->DoIOProperty(property);
      if (property->GetOptions() & XMLPROP_REFRESH_ALL) manager->RefreshCachedValues();
      if (log.GetMessageLevel() >= 5)
        log.PrintMessage(0x2005, L"XMLDEFINED Read Property(%s) Index(%u) Value(%s)",
                         property->GetName().c_str(), index,
                         PropertyText(manager, property).c_str());
    }
    if (property->GetOptions() & XMLPROP_RESTARTS_GROUP_PASS) bits |= 0x01;
    if (r != 0) break;
  }
  return bits;
}

std::uint32_t TQRBXMLDefined::ReadElementGroup(TBlockFilter* filter, TXMLPropGroup* group) {
  IQRBPropertyManager* manager = GetPropertyManager();
  if (!manager || !group) return 0;
  auto& log = Qrbinfo_ns::InfoFormatter();
  manager->RemoveGroupChecked(group->name.c_str());
  manager->SetGroupNumber(group->name.c_str(), group->groupID);
  IQRBProperty* last = nullptr;
  std::int16_t r = 0;
  TextBlockFilter* text = FindsBlocksByName(filter);
  for (std::uint32_t n = 0;; ++n) {
    last = MakeElementProperty(group, group->groupID,
                               Platform::FormatW(L"%s%u", group->elementName.c_str(), n),
                               static_cast<std::uint16_t>(n));
    if (!last) break;
    // A document tells the end of the entries before a read of the next: that read would leave
    // its warning in the filter, and the groups after this one would stop at it.
    if (text && !text->HasChildBlock(last->GetName().c_str())) {
      manager->RemoveProperty(last);
      last = nullptr;
      break;
    }
    r = filter->DoIOProperty(last);
    if (log.GetMessageLevel() >= 5)
      log.PrintMessage(0x2005, L"XMLDEFINED Read Property(%s) Index(%u) Value(%s)",
                       last->GetName().c_str(), n,
                       PropertyText(manager, last).c_str());
    if (r != 0) break;
  }
  // The value of the last element was not found.
  if (last && r >= BF_GENERAL_WARNING) manager->RemoveProperty(last);
  return 0;
}

// ---- the data part ---------------------------------------------------------------------------

void TQRBXMLDefdData::BeforeDoIO(TBlockFilter* filter) {
  if (!filter || filter->GetDirection() != BF_DIR_WRITE || !owner_) return;
  const std::int32_t type = filter->GetFilterType();
  if (type != BF_TYPE_BINARY32 && type != BF_TYPE_XML) return;
  propertyClassType_.SetText(std::wstring());
  IQRBPropertyManager* manager = owner_->GetPropertyManager();
  if (!manager) return;
  TObjectsList list;
  manager->ListProperties(list, false, std::wstring());
  for (auto it = list.Begin(); it != list.End(); ++it) {
    IQRBProperty* property = it->GetProperty();
    if (!property) continue;
    IQRBClass* object = property->GetCachedValue().GetType() == VT_USERDEFINED
                            ? property->GetCachedValue().GetObject()
                            : nullptr;
    auto* block = dynamic_cast<IBlockObject*>(object);
    if (block && dynamic_cast<IQRBXMLDefined*>(object))
      propertyClassType_.SetText(block->GetClassName());
  }
}

void TQRBXMLDefdData::DoIOObject(TBlockFilter* filter) {
  if (!filter) return;
  TBlockFilter* values = filter;
  BeginIO(values, kValuesBlock, 1, 0, -1, false);
  values->DoIOValue(L"ClassDefName", &classDefName_);
  values->DoIOValue(L"PropertyXMLClassType", &propertyClassType_);
  EndIO(values);
  if (filter->GetDirection() == BF_DIR_READ) ClearCaches();
}

}  // namespace Bo_ns
