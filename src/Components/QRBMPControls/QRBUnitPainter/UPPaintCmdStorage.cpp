/*
 * Keeps the painter's commands and finds them again by embed key, owner or item. Cmds and ToolCmds
 * hold the commands themselves, while the groups in the maps hold plain pointers into them, so
 * stored commands must not move in memory and have to be unlinked before they go. StoreCmd copies
 * a command, links it into its groups and then reports it to CmdsClient if there is one; RemoveCmd
 * and Clear undo this. Those three also raise Generation, which the separate tool commands leave
 * alone when stored or cleared by ClearTools.
 */
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmdStorage.h"

#include <algorithm>

namespace Unitpainter_ns {

// These groups live outside the maps and get their kind just once; Clear empties only their
// command lists, so the kind stays.
TPaintCmdStorage::TPaintCmdStorage() {
  ToolsGroup.Kind = PCG_TOOLS;
  UnusedGroup.Kind = PCG_UNUSED;
  FormattedGroup.Kind = PCG_FORMATTED;
  CompatibleGroup.Kind = PCG_COMPATIBLE;
  BlinkingGroup.Kind = PCG_BLINKING;
}

// Clear calls CmdsClient for every command, so a client that is set must outlive the storage.
TPaintCmdStorage::~TPaintCmdStorage() { Clear(); }

TPaintCmdsGroup* TPaintCmdStorage::Find(TPaintCmdsMap& map, std::uint32_t key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// The kind applies to a new group only; an existing one is returned as it is. Index is the number
// of groups already in the map, so the first gets 0.
TPaintCmdsGroup& TPaintCmdStorage::GetOrAdd(TPaintCmdsMap& map, std::uint32_t key,
                                            std::uint32_t kind) {
  auto it = map.find(key);
  if (it != map.end()) return it->second;
  TPaintCmdsGroup group;
  group.Kind = kind;
  group.Index = static_cast<std::uint32_t>(map.size());
  return map.emplace(key, std::move(group)).first->second;
}

TPaintCmd* TPaintCmdStorage::StoreCmd(std::uint32_t key, const TPaintCmd& command,
                                      bool withItemMaps) {
  ++Generation;
  Cmds.emplace_back(command);
  TPaintCmd* stored = &Cmds.back();
  // Works on the stored copy, leaving the caller's command as it was.
  stored->InitPaintData();
  TPaintCmdsGroup& embed = GetOrAdd(ByEmbedKey, key, PCG_PLAIN);
  embed.Cmds.push_back(stored);
  GetOrAdd(ByOwner, stored->OwnerIdent.GetWord(), PCG_PLAIN).Cmds.push_back(stored);
  const std::uint32_t item = stored->ItemIdent.GetWord();
  // The group lists the items it holds under a foreign key: key 0x10 with item 0x12 records 0x12,
  // while equal words record nothing.
  if (key != item) embed.ItemIdents.insert(item);
  // Without the item maps the command can't be found by FindCmd, which searches ByItem.
  if (withItemMaps) {
    if (stored->RemoteIdent.GetWord() != 0)
      GetOrAdd(ByRemoteItem, item, PCG_PLAIN).Cmds.push_back(stored);
    if (stored->EmbedIdent.GetWord() != 0)
      GetOrAdd(ByEmbedItem, item, PCG_PLAIN).Cmds.push_back(stored);
    GetOrAddItemGroup(item)->Cmds.push_back(stored);
  }
  // Comes last, when the command is fully linked. The returned index is kept because RemoveCmd and
  // Clear must pass it back.
  if (CmdsClient) stored->DataNodeIndex = CmdsClient->AddCmd(stored);
  return stored;
}

TPaintCmd* TPaintCmdStorage::StoreToolCmd(const TPaintCmd& command) {
  ToolCmds.emplace_back(command);
  TPaintCmd* stored = &ToolCmds.back();
  ToolsGroup.Cmds.push_back(stored);
  return stored;
}

void TPaintCmdStorage::Clear() {
  ++Generation;
  // The client is told first, while the commands and their DataNodeIndex still exist.
  if (CmdsClient)
    for (TPaintCmd& command : Cmds) CmdsClient->RemoveCmd(command.DataNodeIndex, &command);
  ByEmbedKey.clear();
  ByOwner.clear();
  ByItem.clear();
  ByRemoteItem.clear();
  ByEmbedItem.clear();
  UnusedGroup.Cmds.clear();
  FormattedGroup.Cmds.clear();
  CompatibleGroup.Cmds.clear();
  BlinkingGroup.Cmds.clear();
  ToolsGroup.Cmds.clear();
  ToolCmds.clear();
  Cmds.clear();
}

// Meant for commands from StoreCmd. ToolsGroup is not searched, so tool commands go through
// ClearTools.
void TPaintCmdStorage::RemoveCmd(TPaintCmd* command) {
  if (!command) return;
  ++Generation;
  const auto unlink = [command](TPaintCmdsGroup& group) {
    group.Cmds.erase(std::remove(group.Cmds.begin(), group.Cmds.end(), command), group.Cmds.end());
  };
  for (TPaintCmdsMap* map : {&ByEmbedKey, &ByOwner, &ByItem, &ByRemoteItem, &ByEmbedItem})
    for (auto it = map->begin(); it != map->end();) {
      // A group left empty still stays if it is an owner group or lists item idents.
      unlink(it->second);
      // A group that only this command made goes with it.
      if (it->second.Cmds.empty() && it->second.Kind != PCG_OWNER && it->second.ItemIdents.empty())
        it = map->erase(it);
      else ++it;
    }
  for (TPaintCmdsGroup* group : {&UnusedGroup, &FormattedGroup, &CompatibleGroup, &BlinkingGroup})
    unlink(*group);
  // Has to precede the removal below, which destroys or resets DataNodeIndex.
  if (CmdsClient) CmdsClient->RemoveCmd(command->DataNodeIndex, command);
  // Only the last command is really taken out. One further forward is overwritten with a blank
  // command and keeps its place, so pointers to the others remain valid.
  if (!Cmds.empty() && &Cmds.back() == command) {
    Cmds.pop_back();
    return;
  }
  *command = TPaintCmd(std::uint32_t{0});
}

void TPaintCmdStorage::ClearTools() {
  ToolsGroup.Cmds.clear();
  ToolCmds.clear();
}

// These four lookups add no group and return null for an unknown key.
TPaintCmdsGroup* TPaintCmdStorage::FindEmbedKeyGroup(std::uint32_t key) { return Find(ByEmbedKey, key); }
TPaintCmdsGroup* TPaintCmdStorage::FindOwnerGroup(std::uint32_t key) { return Find(ByOwner, key); }
TPaintCmdsGroup* TPaintCmdStorage::FindItemGroup(std::uint32_t key) { return Find(ByItem, key); }
TPaintCmdsGroup* TPaintCmdStorage::FindRemoteItemGroup(std::uint32_t key) { return Find(ByRemoteItem, key); }

TPaintCmdsGroup* TPaintCmdStorage::GetOrAddOwnerGroup(const Mpd_ns::TUnitItemIdent& ident,
                                                      Bo_ns::IBlockObject* unit) {
  auto it = ByOwner.find(ident.GetWord());
  if (it != ByOwner.end()) {
    // StoreCmd may have made this group as a plain one. Turning it into an owner group keeps
    // RemoveCmd from erasing it when it runs empty; a unit already set is not replaced.
    it->second.Kind = PCG_OWNER;
    if (!it->second.Unit) it->second.Unit = unit;
    return &it->second;
  }
  TPaintCmdsGroup& group = GetOrAdd(ByOwner, ident.GetWord(), PCG_OWNER);
  group.ElemID = ident;
  group.Unit = unit;
  return &group;
}

TPaintCmdsGroup* TPaintCmdStorage::GetOrAddItemGroup(std::uint32_t key) {
  auto it = ByItem.find(key);
  if (it != ByItem.end()) return &it->second;
  TPaintCmdsGroup& group = GetOrAdd(ByItem, key, PCG_ITEM);
  group.ElemID.SetWord(key);
  return &group;
}

TPaintCmd* TPaintCmdStorage::FindCmd(const Mpd_ns::TUnitItemIdent& item, std::uint32_t category,
                                     const Mpd_ns::TUnitItemIdent& remote,
                                     const Mpd_ns::TUnitItemIdent& embed) {
  // Returns the first command of the item that matches in category, remote and embed ident. A miss
  // gives the shared empty command instead of null, so callers must test for its category
  // PCT_EMPTY and not write to it.
  TPaintCmdsGroup* group = FindItemGroup(item.GetWord());
  if (group)
    for (TPaintCmd* command : group->Cmds)
      if (command->Category == category && command->RemoteIdent == remote &&
          command->EmbedIdent == embed)
        return command;
  return &EmptyPaintCmd();
}

}  // namespace Unitpainter_ns
