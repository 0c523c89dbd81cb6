/*
 * Shows the encoder function entries of one key as a flat grid and writes chosen functions back to
 * that key. RebuildBusLists reads the key's entries into keyFEFs_ and stores in the matching row
 * of dummyFEFs_ the index of the entry, or kFEFNoEntry. FillChildList, DoOnNotifyActionState and
 * RemoveEntry go by that mapping, so it has to be rebuilt after entries are added or removed and
 * before the grid is filled again. The grid's row number, the position in dummyFEFs_ and the bus
 * number less one are meant to be the same number.
 */
#include "QRBMPLogic/CtrlFEFunctionSet.h"

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

// The array property of the function entries on a key and on the template.
constexpr std::uint32_t kFEFDataGroup = 4;
constexpr std::uint32_t kFEFKeysSetFunction = 100;
// The action that sets a property. DoOnNotifyActionState steps in at its begin and done states
// when the property is FUNCTION.
constexpr std::uint32_t kFEFSetProperty = 58;
constexpr std::uint32_t kFEFLogWarn = 0x103;

TQRBEditControllerBase* CreateFEFunctionSet(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerFEFunctionSet(container, init);
}

// Gives 0 both without a database and for a name without a value, so a caller cannot tell these
// from a define that is 0.
std::uint32_t FEFDefine(const wchar_t* name) {
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  if (!db) return 0;
  const Hwinfo_ns::TConstValue value = db->GetDefineByName(name);
  return value.HasValue() ? static_cast<std::uint32_t>(value.Value) : 0;
}

// The cast goes across from one interface to another, so null comes back for a null object and
// also for an object that is no property manager.
Bo_ns::IQRBPropertyManager* FEFManagerOf(Bo_ns::IQRBClass* object) {
  return object ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(object) : nullptr;
}

Bo_ns::IQRBPropertyManager* FEFManagerOfElement(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(element) : nullptr;
}

// Goes through the property manager first: an object that is an edit object but no property
// manager gives null too.
Bo_ns::IQRBEditObject* FEFEditObjectOf(Bo_ns::IQRBClass* object) {
  Bo_ns::IQRBPropertyManager* manager = FEFManagerOf(object);
  return manager ? dynamic_cast<Bo_ns::IQRBEditObject*>(manager) : nullptr;
}

Mpd_ns::IKey* FEFKeyOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IKey*>(object) : nullptr;
}

}  // namespace

bool RegisterFEFunctionSetController() {
  return RegisterControllerClass(kCtrlTypeFEFunctionSet, &CreateFEFunctionSet);
}

// Builds the template once for the life of the controller. The captions collected in dummyFEFs_
// stay fixed from here on; RebuildBusLists changes just the values of the rows.
TEditControllerFEFunctionSet::TEditControllerFEFunctionSet(IQRBEC_Container* container,
                                                           TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init),
      keyFEFs_(nullptr, L"KeyFEFs"),
      dummyFEFs_(nullptr, L"DummyFEFs") {
  encFctSet_ = FEFDefine(L"$KeyFunction.EncFctSet");
  faderEncFctSet_ = FEFDefine(L"$KeyFunction.FaderEncFctSet");
  dontChange_ = FEFDefine(L"$FEF.DontChange");
  template_ = std::make_unique<Mpd_ns::TMPXMLObject>(nullptr, 0, 0, 0, L"KeyFunction.EncFctSet");
  template_->CreateElementProperties(kFEFDataGroup, kFEFEncoderBuses);
  Bo_ns::IQRBPropertyManager* manager = template_->GetPropertyManager();
  // Group number 0xFFFF means that there is no such group. dummyFEFs_ is then left empty and the
  // grid has no rows.
  if (!manager || manager->GetGroupNumber(L"data") == 0xFFFF) return;
  manager->ListGroupProperties(dummyFEFs_, L"data");
  for (std::uint32_t n = 0; n < dummyFEFs_.Count(); ++n) {
    Bo_ns::TListObject& row = dummyFEFs_.GetItem(n);
    // The row is used as a name and a number from here on; FillChildList fetches the object by
    // that name when it needs it.
    row.ReleaseObject();
    row.SetValue(kFEFNoEntry);
    // Bus numbers start at 1: row 0 gets bus 1, and with 28 entries row 27 gets bus 28. Column 0
    // of the grid shows this number.
    manager->SetPropertyUInt8(Platform::FormatW(L"%s.EncBusIdx", row.GetCaption()),
                              static_cast<std::uint8_t>(n + 1));
  }
}

TEditControllerFEFunctionSet::~TEditControllerFEFunctionSet() {
  // The lists go before the template, since dummyFEFs_ was filled from the template's properties.
  dummyFEFs_.Clear();
  keyFEFs_.Clear();
  template_.reset();
}

const std::vector<TEditControllerFEFunctionSet::TColumn>& TEditControllerFEFunctionSet::GetColumns() {
  static const std::vector<TColumn> columns{{L"Encoder", 120}, {L"Function", 120}, {L"Parameter", 100}};
  return columns;
}

// A null key and a key without a FunctionID property both count as no function-set key, so callers
// may pass the result of a failed cast.
bool TEditControllerFEFunctionSet::IsFunctionSetKey(Mpd_ns::IKey* key) const {
  Bo_ns::IQRBPropertyManager* manager = key ? key->AsMPO()->AsPM() : nullptr;
  if (!manager || !manager->HasProperty(L"FunctionID", false)) return false;
  const std::uint32_t function = manager->GetPropertyUInt32(L"FunctionID");
  return function == encFctSet_ || function == faderEncFctSet_;
}

// Maps buses to entries by the bus number stored in the entry, not by its name or place. If the
// third entry of the group (i = 2) has EncBusIdx 5, row 4 gets the value 2, and FillChildList then
// shows keyFEFs_ item 2 in the fifth row.
void TEditControllerFEFunctionSet::RebuildBusLists() {
  keyFEFs_.Clear();
  // The rows are reset before the early return below, so without a key, or with a key of another
  // function, they fall back to the template instead of keeping indexes into the cleared list.
  for (std::uint32_t n = 0; n < dummyFEFs_.Count(); ++n) dummyFEFs_.GetItem(n).SetValue(kFEFNoEntry);
  Bo_ns::IQRBPropertyManager* manager = key_ ? key_->AsMPO()->AsPM() : nullptr;
  functionID_ = manager ? manager->GetProperty(L"FunctionID", false) : nullptr;
  if (!functionID_ || !IsFunctionSetKey(key_) || manager->GetGroupNumber(L"data") == 0xFFFF) return;
  manager->ListGroupProperties(keyFEFs_, L"data");
  for (std::uint32_t i = 0; i < keyFEFs_.Count(); ++i) {
    Bo_ns::TListObject& entry = keyFEFs_.GetItem(i);
    entry.ReleaseObject();
    const std::uint32_t bus =
        manager->GetPropertyUInt8(Platform::FormatW(L"%s.%s", entry.GetCaption(), L"EncBusIdx"));
    // The range is checked before 1 is taken off: bus 0 would wrap around to a huge index, and
    // with 28 rows bus 29 has no row.
    if (bus < 1 || bus > dummyFEFs_.Count()) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          kFEFLogWarn, L"TEditControllerFEFunctionSet - entry %s names encoder bus %u, not listed",
          entry.GetCaption(), bus);
      continue;
    }
    Bo_ns::TListObject& row = dummyFEFs_.GetItem(bus - 1);
    // The first entry in group order keeps the bus. A later one with the same number stays on the
    // key and in keyFEFs_, but no row points to it.
    if (row.GetValue() != kFEFNoEntry) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          kFEFLogWarn, L"TEditControllerFEFunctionSet - entry %s repeats encoder bus %u, not listed",
          entry.GetCaption(), bus);
      continue;
    }
    row.SetValue(static_cast<std::int32_t>(i));
  }
}

bool TEditControllerFEFunctionSet::InitContext(TQRBEditControllerBase*) {
  Mpd_ns::IKey* key = FEFKeyOf(GetContext());
  const bool changed = key != key_;
  key_ = key;
  // The same key again is read again too: an undo streams its entries back under new names.
  RebuildBusLists();
  // Tells just whether the context is a different key; entries read anew from the same key do not
  // count as a change.
  return changed;
}

// Needs exactly one selected element in the master. On failure out stays null, so no context of an
// earlier selection is left in it.
bool TEditControllerFEFunctionSet::GetContextFromMaster(TQRBEditControllerBase* master, Bo_ns::IBlockObject*& out) {
  out = nullptr;
  if (!master || master->GetSelectedCount() != 1) return false;
  Bo_ns::IQRBEditObject* element = master->GetFirstSelected();
  Mpd_ns::IKey* key = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
  if (!key) {
    // The selected element need not be the key itself, so the master is asked for the object
    // behind it.
    auto* resolver = dynamic_cast<TEditControllerMPBOBase*>(master);
    Bo_ns::IBlockObject* object = resolver ? resolver->GetElementObject(element, 0) : nullptr;
    key = FEFKeyOf(object);
  }
  if (!IsFunctionSetKey(key)) return false;
  out = key->AsMPO()->AsBO();
  return true;
}

void TEditControllerFEFunctionSet::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                                 std::uint16_t level) {
  // The grid is flat: a call for a deeper level with a parent adds nothing.
  if (!list || (level != 0 && parent) || !IsFunctionSetKey(key_)) return;
  Bo_ns::IQRBPropertyManager* keyManager = key_->AsMPO()->AsPM();
  Bo_ns::IQRBPropertyManager* templateManager = template_->GetPropertyManager();
  for (std::uint32_t n = 0; n < dummyFEFs_.Count(); ++n) {
    const Bo_ns::TListObject& row = dummyFEFs_.GetItemConst(n);
    Bo_ns::IQRBClass* object = nullptr;
    // The value of the row picks the source: kFEFNoEntry takes the template's entry, another value
    // is an index into keyFEFs_, tested against its size before use.
    if (row.GetValue() == kFEFNoEntry) {
      object = templateManager ? templateManager->GetPropertyObject(row.GetCaption()) : nullptr;
    } else if (static_cast<std::uint32_t>(row.GetValue()) < keyFEFs_.Count()) {
      object = keyManager->GetPropertyObject(
          keyFEFs_.GetItemConst(static_cast<std::uint32_t>(row.GetValue())).GetCaption());
    }
    Bo_ns::IQRBEditObject* element = FEFEditObjectOf(object);
    if (!element) continue;
    // Rows are added in bus order, because DoOnNotifyActionState takes an element's index in the
    // grid as its row in dummyFEFs_.
    list->Add(Bo_ns::TListObject(element, row.GetValue(), row.GetCaption()));
  }
}

std::wstring TEditControllerFEFunctionSet::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Bo_ns::IQRBPropertyManager* entry = FEFManagerOfElement(element);
  if (!entry) return L"<NO properties>";
  switch (column) {
    case 0:
      return Platform::FormatW(L"Encoder bus %u", entry->GetPropertyUInt32(L"EncBusIdx"));
    case 1: {
      if (!entry->HasProperty(L"function", false)) return std::wstring();
      // The function's caption from the database's list of fader-encoder functions.
      const std::uint32_t value = entry->GetPropertyUInt32(L"function");
      if (Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB()) {
        Bo_ns::TObjectsList terms(nullptr, L"FEF_Terms");
        // Goes through the listed names until one has a define equal to the stored value and a
        // text that is not empty. If none fits, or there is no database, the text of the property
        // itself is shown.
        db->ListKeyTerms(L"FADER_ENCODER_FUNCTIONS", terms, nullptr);
        for (std::uint32_t i = 0; i < terms.Count(); ++i) {
          const std::wstring name = terms.GetItemConst(i).GetCaption();
          const Hwinfo_ns::TConstValue define = db->GetDefineByName(name);
          if (!define.HasValue() || static_cast<std::uint32_t>(define.Value) != value) continue;
          const std::wstring text = db->GetText(name);
          if (!text.empty()) return text;
        }
      }
      return entry->GetPropertyText(L"function", nullptr, L"");
    }
    case 2: {
      // The stored parameter counts from 0 and the shown one from 1, so 0 appears as "EQ #1".
      // Which of the three properties the entry has decides the label, tested in this order.
      const auto p = static_cast<std::uint8_t>(entry->GetPropertyUInt8(L"Parameter") + 1);
      if (entry->HasProperty(L"EQNumber", false)) return Platform::FormatW(L"EQ #%hhu", p);
      if (entry->HasProperty(L"VFFNumber", false)) return Platform::FormatW(L"VarFilter #%hhu", p);
      if (entry->HasProperty(L"AuxBusNr", false)) return Platform::FormatW(L"Aux Bus #%hhu", p);
      return std::wstring();
    }
    default: return std::wstring();
  }
}

// The number in the name is the row, counted from 0: row 4 (bus 5) gives the element name followed
// by 4. Without a usable key the name is empty.
std::wstring TEditControllerFEFunctionSet::EntryName(std::int32_t row) {
  auto* xml = key_ ? dynamic_cast<Bo_ns::IQRBXMLDefined*>(key_->AsMPO()->AsBO()) : nullptr;
  if (!xml) return std::wstring();
  return Platform::FormatW(L"%s%i", xml->GetElementName(kFEFDataGroup).c_str(), static_cast<int>(row));
}

// Adds an entry for the row to the key and returns its edit object, or null if the key takes none.
// It leaves keyFEFs_ and dummyFEFs_ as they were, so the caller must rebuild them.
Bo_ns::IQRBEditObject* TEditControllerFEFunctionSet::CreateEntry(std::int32_t row) {
  auto* xml = key_ ? dynamic_cast<Bo_ns::IQRBXMLDefined*>(key_->AsMPO()->AsBO()) : nullptr;
  if (!xml) return nullptr;
  Bo_ns::IQRBPropertyManager* keyManager = key_->AsMPO()->AsPM();
  // The row's name may be held by another bus's entry: then the first free number after the
  // buses names the new one.
  std::wstring name = EntryName(row);
  // The search starts at 28 because 0 to 27 are the names made for the rows themselves. If row 3
  // finds its name held, 28 is tried, then 29, and so on.
  for (std::int32_t n = static_cast<std::int32_t>(kFEFEncoderBuses); keyManager->HasProperty(name.c_str(), false); ++n)
    name = EntryName(n);
  // The key is saved before the entry is added, so that undo goes back to the state without it.
  if (Bo_ns::IUndoManager* undo = GetUndoManager())
    undo->SaveObject(key_->AsMPO()->AsBO(), L"Add Encoder Function Set", std::wstring(), std::wstring());
  if (!xml->AddElementProperty(kFEFDataGroup, name)) return nullptr;
  Bo_ns::IQRBPropertyManager* entry = FEFManagerOf(keyManager->GetPropertyObject(name));
  if (!entry) return nullptr;
  // This number ties the entry to its row; RebuildBusLists reads it back and ignores the name.
  entry->SetPropertyUInt32(L"EncBusIdx", static_cast<std::uint32_t>(row + 1));
  return FEFEditObjectOf(keyManager->GetPropertyObject(name));
}

// Goes from the row to the index in keyFEFs_ and from there to the name, so the mapping must still
// match the key when this is called. The caller rebuilds it afterwards.
bool TEditControllerFEFunctionSet::RemoveEntry(std::int32_t row) {
  auto* xml = key_ ? dynamic_cast<Bo_ns::IQRBXMLDefined*>(key_->AsMPO()->AsBO()) : nullptr;
  if (!xml || row < 0 || static_cast<std::uint32_t>(row) >= dummyFEFs_.Count()) return false;
  // The entry the row maps to: its name need not be the one made for the row.
  const std::int32_t index = dummyFEFs_.GetItemConst(static_cast<std::uint32_t>(row)).GetValue();
  if (index == kFEFNoEntry || static_cast<std::uint32_t>(index) >= keyFEFs_.Count()) return false;
  const std::wstring name = keyFEFs_.GetItemConst(static_cast<std::uint32_t>(index)).GetCaption();
  if (Bo_ns::IUndoManager* undo = GetUndoManager())
    undo->SaveObject(key_->AsMPO()->AsBO(), L"Delete Encoder Function Set", std::wstring(), std::wstring());
  return xml->RemoveElementProperty(kFEFDataGroup, name);
}

// The chosen value may come as an object with an ID or as a plain number; the object goes first.
std::uint32_t TEditControllerFEFunctionSet::ValueNumber(TQRBEditCtrlDragObject* parameters) {
  Bo_ns::IQRBClass* object = parameters->GetParamObj(L"PropertyValue");
  if (auto* item = object ? dynamic_cast<Bo_ns::IItemIDProvider*>(object) : nullptr) return item->GetID();
  return parameters->GetParamUInt(L"PropertyValue");
}

// Handles one function choice in two steps. At begin, a row without an entry gets one, or the
// action is refused, while a row with an entry has its parameter reset. At done, an entry that was
// given the don't-change value is removed.
void TEditControllerFEFunctionSet::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                                         TQRBEditControllerBase* sender,
                                                         std::uint32_t actionID, std::uint32_t state,
                                                         TQRBEditCtrlDragObject* parameters) {
  if (actionID == kFEFSetProperty && master == this && parameters && key_ &&
      parameters->SrcObjects().Count() == 1 && parameters->GetParamStr(L"PropertyName") == L"FUNCTION" &&
      (state == eatActionBegin || state == eatActionDone)) {
    const std::int32_t row = GetElementIndex(parameters->SrcObjects().GetItem(0).TryGetEditObject());
    const bool hasEntry = row >= 0 && static_cast<std::uint32_t>(row) < dummyFEFs_.Count() &&
                          dummyFEFs_.GetItemConst(static_cast<std::uint32_t>(row)).GetValue() != kFEFNoEntry;
    // Just the low byte counts: with a don't-change value of 0x05, 0x105 would match as well.
    const bool dontChange = (ValueNumber(parameters) & 0xFFu) == (dontChange_ & 0xFFu);
    if (row >= 0 && state == eatActionBegin && !hasEntry) {
      // A template row is never written: the value goes into an entry made on the key for the
      // row; don't-change there, or a key that takes no entry, stops the action.
      Bo_ns::IQRBEditObject* made = dontChange ? nullptr : CreateEntry(row);
      if (!made) {
        if (!dontChange)
          Qrbinfo_ns::InfoFormatter().PrintMessage(
              kFEFLogWarn, L"TEditControllerFEFunctionSet - no entry could be made for encoder bus %i",
              static_cast<int>(row + 1));
        parameters->Accept = false;
      } else {
        // The mapping is rebuilt before the grid is updated, since FillChildList reads it; only
        // then does the row stand for the new entry and can be selected.
        TECGUILockScope lock(*this);
        ClearSelection(false);
        RebuildBusLists();
        UpdateObjectsList();
        SelectByIndex(static_cast<std::uint32_t>(row));
        // The action still points to the template's element. Its source is replaced by the new
        // entry, so that the value is written to the key and not to the shared template.
        parameters->ClearSrcObjects();
        parameters->AddSrcObject(GetElementAt(nullptr, static_cast<std::uint32_t>(row)), false, nullptr);
      }
    } else if (row >= 0 && state == eatActionBegin) {
      // The old parameter was chosen for the function now being replaced, so it starts again at 0.
      if (Bo_ns::IQRBPropertyManager* first = FEFManagerOfElement(GetFirstSelected()))
        if (first->HasProperty(L"Parameter", false)) first->SetPropertyUInt8(L"Parameter", 0);
    } else if (row >= 0 && state == eatActionDone && hasEntry && dontChange) {
      // The selection, the object lists and the action's sources can refer to the entry, so they
      // are emptied before it is removed. RemoveEntry needs the old mapping and therefore runs
      // before RebuildBusLists.
      TECGUILockScope lock(*this);
      ClearSelection(false);
      ClearObjectLists();
      parameters->ClearSrcObjects();
      RemoveEntry(row);
      RebuildBusLists();
      UpdateObjectsList();
      // Selects the row above the cleared one; after row 0 nothing is selected.
      if (row > 0) SelectByIndex(static_cast<std::uint32_t>(row - 1));
    }
  }
  // The base runs last, so it sees the replaced sources and a refusal set in Accept.
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

bool TEditControllerFEFunctionSet::HibernatesOnActionState(std::uint32_t actionID, std::uint32_t state,
                                                           TQRBEditControllerBase* actionController) {
  if (actionID != kFEFKeysSetFunction || !actionController ||
      actionController->GetControllerTypeID() != kCtrlTypeKeys)
    return false;
  // Enter counts just in edit mode and done just in sleep mode, so done concerns a controller that
  // is asleep at that time.
  return (state == eatActionEnter && GetEditMode() == cmEdit) ||
         (state == eatActionDone && GetEditMode() == cmSleep);
}

}  // namespace Qrbobjedit
