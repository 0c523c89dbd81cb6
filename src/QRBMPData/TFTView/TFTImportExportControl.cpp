/*
 * Keeps the record of what is to happen, and then what did happen, to each item of an import.
 * Entries lie in a map under a key made of kind and ID. SetElem enters the wanted action, and
 * SetResult or RessourceMerged later replaces the entry with the outcome and the new ID. Queries
 * and counts read the same entries, so their answers depend on whether the import areas have
 * already run.
 */
#include "QRBMPData/TFTView/TFTImportExportControl.h"

#include <string>

#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

namespace {

constexpr std::uint32_t kControlLogLevel = 0x2005;

}  // namespace

// The numbers are the return values of TTFTExportData::Analyse. Code 1, for a missing device or
// control, has no text of its own and gets the general one.
const wchar_t* AnalyseResultMessage(std::int32_t result) {
  switch (result) {
    case 0: return TFT_ANALYSE_TEXT_OK;
    case 2: return TFT_ANALYSE_TEXT_VIEWS;
    case 3: return TFT_ANALYSE_TEXT_BUTTONS;
    case 4: return TFT_ANALYSE_TEXT_ENCODERS;
    case 5: return TFT_ANALYSE_TEXT_COLORS;
    case 6: return TFT_ANALYSE_TEXT_FILES;
    case 7: return TFT_ANALYSE_TEXT_DATA;
    case 8: return TFT_ANALYSE_TEXT_FONTS;
    case 9: return TFT_ANALYSE_TEXT_PALETTES;
    case 10: return TFT_ANALYSE_TEXT_VIEW_TYPES;
    default: return TFT_ANALYSE_TEXT_OTHER;
  }
}

// The kind serves as index, so the order of the names has to follow the constants. Numbers past
// the end give a question mark instead of reading beyond the table.
const wchar_t* TFTRefTypeName(std::uint32_t kind) {
  static const wchar_t* const names[] = {L"TFTView", L"Color", L"File",    L"Logic",
                                         L"Encoder", L"Font",  L"Palette", L"None"};
  return kind < std::size(names) ? names[kind] : L"?";
}

const wchar_t* TFTImportActionName(std::uint32_t action) {
  static const wchar_t* const names[] = {L"None", L"Export", L"Import", L"Merge", L"Keep"};
  return action < std::size(names) ? names[action] : L"?";
}

TTFTImportExportControl::TTFTImportExportControl()
    : data_(std::make_unique<TTFTImportExportControlData>()) {}

TTFTImportExportControl::~TTFTImportExportControl() = default;

// The arguments are passed in a fixed order: mode, kind, ID, action, extra. A format must use them
// in this order but may stop early, as those of SetElem do before extra.
void TTFTImportExportControl::Log(const wchar_t* format, std::uint32_t kind, std::uint32_t id,
                                  std::uint32_t action, const wchar_t* extra) {
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kControlLogLevel, format, mode_ == TFT_MODE_ANALYSE ? L"ANALYSE" : L"IMPORT",
      TFTRefTypeName(kind), static_cast<unsigned>(id), TFTImportActionName(action), extra);
}

// Returns true if an entry was added or removed and false if only its action changed. In the last
// case a result recorded earlier stays in the entry.
bool TTFTImportExportControl::SetElem(std::uint32_t kind, std::uint32_t id, std::uint32_t action) {
  auto& elems = data_->elems;
  const std::uint32_t key = TTFTImportExportControlData::MakeElemKey(kind, id);
  auto found = elems.find(key);
  if (found != elems.end()) {
    // TFT_ACTION_NONE for a known item means removal, so afterwards lookups fail for it.
    if (action != TFT_ACTION_NONE) {
      found->second.action = action;
      return false;
    }
    elems.erase(found);
    Log(L"TFTImport::SetElem/Erase %s Elem RefType(%s) RefID(%u) processed(%s)", kind, id, action,
        L"");
    return true;
  }
  // An unknown item is added even with TFT_ACTION_NONE. Lookups then succeed with that action, and
  // FixReferences clears references to the item instead of leaving them alone.
  elems.emplace(key, TTFTImportExportControlData::TCfg{action, nullptr, 0, false});
  Log(L"TFTImport::SetElem/Insert %s Elem RefType(%s) RefID(%u) processed(%s)", kind, id, action,
      L"");
  return true;
}

bool TTFTImportExportControl::GetElem(std::uint32_t kind, std::uint32_t id, std::uint32_t& action) {
  const TTFTImportExportControlData::TCfg* entry = FindElem(kind, id);
  if (!entry) return false;
  action = entry->action;
  return true;
}

// Records an outcome only for an item that SetElem has entered before. The log line comes first,
// so a refused outcome shows up there too.
bool TTFTImportExportControl::SetResult(std::uint32_t kind, std::uint32_t id,
                                        std::uint32_t action, IMPObject* object) {
  Bo_ns::IBlockObject* block = object ? object->AsBO() : nullptr;
  const std::wstring newID = block ? std::to_wstring(block->GetID()) : std::wstring(L"none");
  Log(L"TFTImport::SetResult %s Elem RefType(%s) RefID(%u) processed(%s) NewRefID(%s)", kind, id,
      action, newID.c_str());
  auto found = data_->elems.find(TTFTImportExportControlData::MakeElemKey(kind, id));
  if (found == data_->elems.end()) return false;
  // Replaces the whole entry, including the wanted action. Without an object the new ID is 0 and
  // the flag tells that there is none.
  found->second = TTFTImportExportControlData::TCfg{action, object, block ? block->GetID() : 0,
                                                    block != nullptr};
  return true;
}

// True means only that an entry exists; the object is null until a result has been set.
bool TTFTImportExportControl::GetResult(std::uint32_t kind, std::uint32_t id,
                                        std::uint32_t& action, IMPObject*& object) {
  const TTFTImportExportControlData::TCfg* entry = FindElem(kind, id);
  if (!entry) return false;
  action = entry->action;
  object = entry->result;
  return true;
}

std::uint32_t TTFTImportExportControl::CountElems(std::uint32_t kind, std::uint32_t action) {
  // The keys of one kind are adjacent in the map.
  auto& elems = data_->elems;
  std::uint32_t count = 0;
  // Starts at the smallest key of the kind and stops at the next kind. For kind 2 that covers the
  // keys 131072 to 196607.
  for (auto it = elems.lower_bound(kind << 16); it != elems.end() && it->first >> 16 == kind; ++it)
    if (it->second.action == action) ++count;
  return count;
}

// The pointer leads into the map and becomes invalid once SetElem removes the entry.
const TTFTImportExportControlData::TCfg* TTFTImportExportControl::FindElem(std::uint32_t kind,
                                                                         std::uint32_t id) const {
  auto found = data_->elems.find(TTFTImportExportControlData::MakeElemKey(kind, id));
  return found == data_->elems.end() ? nullptr : &found->second;
}

bool TTFTImportExportControl::AcceptRessource(std::int32_t kind, std::uint32_t sourceID,
                                              std::int32_t& decision) {
  std::uint32_t action = 0;
  if (kind != static_cast<std::int32_t>(TFT_REF_FILE) ||
      !GetElem(TFT_REF_FILE, sourceID, action))
    return false;
  // Files with another action are refused, and decision keeps its value. An accepted action is
  // passed on as the same number, which RessourceMerged turns back into an action.
  if (action != TFT_ACTION_IMPORT && action != TFT_ACTION_MERGE) return false;
  decision = static_cast<std::int32_t>(action);
  return true;
}

void TTFTImportExportControl::RessourceMerged(std::int32_t kind, std::uint32_t sourceID,
                                              std::int32_t decision,
                                              TMPFileRessourceInfo* target) {
  if (kind != static_cast<std::int32_t>(TFT_REF_FILE)) return;
  const std::uint32_t action = static_cast<std::uint32_t>(decision);
  const std::wstring newID = target ? std::to_wstring(target->GetID()) : std::wstring(L"none");
  Log(L"TFTImport::SetResult %s Elem RefType(%s) RefID(%u) processed(%s) NewRefID(%s)",
      TFT_REF_FILE, sourceID, action, newID.c_str());
  auto found = data_->elems.find(TTFTImportExportControlData::MakeElemKey(TFT_REF_FILE, sourceID));
  if (found == data_->elems.end()) return;
  // A file is recorded by its ID alone, with a null object. GetResult therefore yields no object
  // for it, and the new ID has to be read from the entry through FindElem.
  found->second = TTFTImportExportControlData::TCfg{action, nullptr, target ? target->GetID() : 0,
                                                    target != nullptr};
}

}  // namespace Mpd_ns
