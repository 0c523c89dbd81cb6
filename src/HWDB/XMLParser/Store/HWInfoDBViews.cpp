// The database's queries of drawings: a part's views, a view's paint commands for the ports a
// unit offers, and the view assistants of the active data set.
#include <set>

#include "HWDB/XMLParser/Fitter/HWInterfaceRule.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartView.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoDBQuery.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "QRBData/ObjectsList.h"

namespace Hwinfo_ns {

IHWPartView* THWInfoDBImpl::GetPartView(IHWPartInfo* part, std::uint32_t id) {
  return part ? part->GetView(id) : nullptr;
}

// Appends to what the list already holds, and the count returned includes those earlier entries. A
// part without a definition leaves the list as it was.
std::int32_t THWInfoDBImpl::ListPartViews(IHWPartInfo* part, Bo_ns::TObjectsList& list) {
  THWPartInfo* info = QueriedPartInfo(part);
  if (!info) return Count(list);
  THWDBObjectVector& views = info->GetViews();
  for (std::uint32_t i = 0; i < views.Size(); ++i)
    if (IHWInfo* view = views.GetInfoAt(i)) AddQueryEntry(view, view->GetClassName(), list);
  return Count(list);
}

// Works in two passes: the first resolves the view's command hashes in the data set's paint
// command store and picks by port, the second goes over the list again with the ports matched. A
// hash without a command in the store is skipped.
std::int32_t THWInfoDBImpl::ListViewPaintCmds(IHWPartView* view, Bo_ns::TObjectsList& list,
                                              IUnitPortManager* ports) {
  auto* info = view ? dynamic_cast<THWPartView*>(view->GetInfo()) : nullptr;
  IHWInfoRoot* root = GetDSRoot();
  Bo_ns::IBOBaseVector* store = root ? root->GetPaintCmds() : nullptr;
  if (!info || !store) return Count(list);
  Bo_ns::TBVVector<std::uint32_t>& hashes = info->GetCmdList();
  list.PrepareFill(list.Count() + hashes.Size());
  // The ports for which a port-specific command was found: their defaults give way.
  std::set<std::uint32_t> matched;
  for (std::uint32_t i = 0; i < hashes.Size(); ++i) {
    auto* cmd = dynamic_cast<THWPaintCmd*>(store->GetByID(hashes[i]));
    if (!cmd) continue;
    const std::wstring portType = cmd->GetPropertyText(L"PortType", nullptr, L"");
    const std::uint32_t portInfo = cmd->GetPropertyUInt32(L"PortInfo");
    bool append = true;
    // With a port manager, a command with a port type is listed only if the unit offers just that
    // type, and one without a type unless the port offers none. If port 3 offers "X", the command
    // for "X" is listed and 3 is noted as matched, while one for "Y" is dropped.
    if (portInfo != 0 && ports) {
      const std::wstring offered = ports->GetPortTypeText(portInfo);
      if (!portType.empty()) {
        append = offered == portType;
        if (append) matched.insert(portInfo);
      } else {
        append = offered != HWIF_PORT_TYPE_NONE;
      }
    } else if (portInfo != 0) {
      // Without a port manager nothing is known of the offer, so only commands that ask for no
      // port type are listed.
      append = portType.empty();
    }
    if (append) AddQueryEntry(cmd, cmd->GetClassName(), list);
  }
  // Must wait for the end of the first loop, since a port can be matched by the very last command.
  // Erase returns the next entry, so the iterator moves on only when nothing was removed.
  for (auto it = list.Begin(); it != list.End();) {
    IHWInfo* cmd = it->GetSubValue() == 1 ? it->GetHWInfo<IHWInfo>() : nullptr;
    if (cmd && matched.count(cmd->GetPropertyManager()->GetPropertyUInt32(L"PortInfo")))
      it = list.Erase(it);
    else ++it;
  }
  return Count(list);
}

// One common bit is enough: flags 6 are listed for mask 2 (6 & 2 = 2) but not for mask 1. Flags
// that are present but 0 match no mask.
std::int32_t THWInfoDBImpl::ListViewAssistants(std::uint32_t flagMask, Bo_ns::TObjectsList& list) {
  IHWInfoRoot* root = GetDSRoot();
  auto* assistants = root ? dynamic_cast<THWDBObjectVector*>(root->GetViewAssistants()) : nullptr;
  if (!assistants) return Count(list);
  for (std::uint32_t i = 0; i < assistants->Size(); ++i) {
    IHWInfo* assistant = assistants->GetInfoAt(i);
    if (!assistant) continue;
    Bo_ns::TQRBPropertyManager* pm = assistant->GetPropertyManager();
    // An assistant without "Flags" (the sources give it none) serves every mask.
    const bool listed =
        !pm->GetProperty(L"Flags", false) || (pm->GetPropertyUInt32(L"Flags") & flagMask) != 0;
    if (listed)
      AddQueryEntry(assistant, pm->GetPropertyText(L"name", nullptr, L""), list);
  }
  return Count(list);
}

}  // namespace Hwinfo_ns
