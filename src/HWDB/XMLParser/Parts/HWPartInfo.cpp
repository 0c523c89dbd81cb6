/*
 * Models one part: it owns the lists of function blocks, views, properties, modes and patches,
 * fills them from XML elements, streams them and answers queries about them. The Add handlers
 * store what belongs to the part itself and pass the other elements on to function block 0, which
 * is created when first needed. Several queries take a mask in which a block's bit is its ID
 * modulo 32; modes hold such masks, and the default mode supplies one where the caller gives none.
 * AfterImport belongs after the handlers, because it checks the filled lists and derives counts
 * and key addresses from them.
 */
#include "HWDB/XMLParser/Parts/HWPartInfo.h"

#include <libxml/tree.h>

#include <vector>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartMode.h"
#include "HWDB/XMLParser/Parts/HWPatch.h"
#include "HWDB/XMLParser/Parts/HWProperty.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/CallTrace.h"

namespace Hwinfo_ns {

namespace {

// Shared by all parts and set through SetInterfaceCast and SetPartViewCast. Until that has
// happened, GetInterface and GetView return null even for an entry that exists.
THWInterfaceCast partInterfaceCast = nullptr;
THWPartViewCast partViewCast = nullptr;
// A local static is constructed at the first call, so a step can be registered while other static
// objects are still being set up, whatever their order.
std::vector<THWPartImportStep>& PartImportSteps() {
  static std::vector<THWPartImportStep> steps;
  return steps;
}

// Upper limit of maxDataDWords_, applied in AddProperty.
constexpr std::uint32_t kMaxDataDWords = 16;
// Streams older than this need their key addresses computed.
constexpr std::int64_t kFirstVersionWithKeyAddresses = 0x08630000;

// Turns a list of block IDs into a mask: 0 and 2 give 5. IDs count modulo 32, so 33 sets the same
// bit as 1, and an empty list gives 0.
std::uint32_t BitsOf(const std::vector<std::int32_t>& values) {
  std::uint32_t bits = 0;
  for (std::int32_t v : values) bits |= 1u << (static_cast<std::uint32_t>(v) & 31);
  return bits;
}

}  // namespace

// The number given to each list appears again in the table at the end of DoIOObject, so the two
// have to be changed together. Description is registered as a property here, while the other
// values are members that DoIOObject names itself.
THWPartInfo::THWPartInfo(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0),
      fctBlocks_(&ClassID_THWFctBlock, this, 5, L"FctBlock"),
      views_(&ClassID_THWPartView, this, 3, L"PartView"),
      properties_(&ClassID_THWProperty, this, 4, L"Property"),
      modes_(&ClassID_THWPartMode, this, 6, L"PartMode"),
      patches_(&ClassID_THWPatch, this, 7, L"Patch"),
      name_(this),
      defaultLabel_(this),
      wizardLabel_(this) {
  Bo_ns::TQRBPropertyInfoTypesEx description(L"Description", &Bo_ns::ttypString127,
                                             &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
                                             &Bo_ns::tpresPlain);
  AddProperties(&description, 1, Bo_ns::PROP_GROUP_FIXED_NAME);
}

THWPartInfo::~THWPartInfo() {
  // The body runs while the members still exist, and it empties the lists in the reverse of the
  // order in which the constructor names them.
  patches_.ClearWithoutNotify();
  modes_.ClearWithoutNotify();
  properties_.ClearWithoutNotify();
  views_.ClearWithoutNotify();
  fctBlocks_.ClearWithoutNotify();
}

std::wstring THWPartInfo::GetClassName() { return name_.GetText(); }

void THWPartInfo::DoIOObject(Bo_ns::TBlockFilter* filter) {
  // Reading and writing share this one sequence, so the order of the calls and of the table rows
  // is the order of the fields in the stream. The child lists follow after EndIO, through the
  // filter that was passed in.
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOUInt32(L"TypeID", &typeID_);
  f->DoIOValue(L"Name", &name_);
  if (Bo_ns::IQRBProperty* description = GetProperty(L"Description", false))
    f->DoIOProperty(description);
  const std::pair<const wchar_t*, std::uint32_t*> numbers[] = {
      {L"Class", &class_},
      {L"StripCount", &stripCount_},
      {L"StripWidth", &stripWidth_},
      {L"MetaKeyCount", &metaKeyCount_},
      {L"MetaDisplayCount", &metaDisplayCount_},
      {L"MetaEncCount", &metaEncCount_},
      {L"MaxDataDWords", &maxDataDWords_},
      {L"DefaultMode", &defaultMode_}};
  for (const auto& [name, value] : numbers) f->DoIOUInt32(name, value);
  f->DoIOValue(L"DefaultLabel", &defaultLabel_);
  // Analysing passes and the like see the part without its wizard label.
  const std::int32_t direction = filter->GetDirection();
  if (direction == Bo_ns::BF_DIR_READ || direction == Bo_ns::BF_DIR_WRITE)
    f->DoIOValue(L"WizardLabel", &wizardLabel_);
  f->DoIOInt32(L"KeyAddressOffset", &keyAddressOffset_);
  f->DoIOInt32(L"KeyAddressCount", &keyAddressCount_);
  EndIO(f);
  const THWChildListRow lists[] = {{L"&Views", &views_, 3},
                                   {L"&FctBlocks", &fctBlocks_, 5},
                                   {L"&Properties", &properties_, 4},
                                   {L"&PartModes", &modes_, 6},
                                   {L"&Patches", &patches_, 7}};
  DoIOChildLists(filter, lists, std::size(lists));
}

// Gives a new part its mode 0, named (default), with all filter bits set. An element with ID 0 or
// without an ID later refills this mode instead of adding a second one.
void THWPartInfo::InitAfterInsert() { AddPartMode(nullptr); }

void THWPartInfo::DoDataUpgrade(Bo_ns::TBlockFilter* filter) {
  // Reading an older file replaces both key address values by computed ones; newer files keep what
  // was streamed.
  if (filter && filter->GetDirection() == Bo_ns::BF_DIR_READ &&
      filter->IsFileVersionLower(kFirstVersionWithKeyAddresses))
    CalcKeyAddresses();
}

// Blocks 0 and 3 give 1 + 8 = 9. Two blocks whose IDs are 32 apart share a bit and cannot be told
// apart in the mask.
std::uint32_t THWPartInfo::GetFctBlockBits() {
  std::uint32_t bits = 0;
  const std::uint32_t n = fctBlocks_.Size();
  for (std::uint32_t i = 0; i < n; ++i)
    if (IHWInfo* block = fctBlocks_.GetInfoAt(i))
      bits |= 1u << (block->GetBlockObject()->GetID() & 31);
  return bits;
}

// Falls back to the part's own name or description in three cases: no mode asked for, an unknown
// mode ID, and a mode that has no alternative text.
std::wstring THWPartInfo::ModeText(const std::uint32_t* modeID, bool name) {
  if (modeID) {
    if (auto* mode = dynamic_cast<THWPartMode*>(modes_.GetInfoByID(*modeID))) {
      std::wstring text;
      if (name ? mode->GetAltName(text) : mode->GetAltDescription(text)) return text;
    }
  }
  return name ? name_.GetText() : GetPropertyText(L"Description", nullptr, L"");
}

std::wstring THWPartInfo::GetModeName(const std::uint32_t* modeID) {
  return ModeText(modeID, true);
}

std::wstring THWPartInfo::GetModeDescription(const std::uint32_t* modeID) {
  return ModeText(modeID, false);
}

std::wstring THWPartInfo::GetDefaultLabel() {
  const std::wstring label = defaultLabel_.GetText();
  return label.empty() ? name_.GetText() : label;
}

std::wstring THWPartInfo::GetWizardLabel() {
  const std::wstring label = wizardLabel_.GetText();
  return label.empty() ? name_.GetText() : label;
}

void THWPartInfo::SetDefaultLabel(const std::wstring& text) {
  defaultLabel_.SetText(text);
  // The wizard label is filled just while it is empty, so the first text sticks: setting A and
  // then B leaves B as the default label and A as the wizard label.
  if (wizardLabel_.GetText().empty()) wizardLabel_.SetText(text);
}

std::uint32_t THWPartInfo::GetDefaultModeBits() {
  IHWInfo* mode = modes_.GetInfoByID(defaultMode_);
  // Without the default mode the mask is 1, which stands for function block 0, the one that
  // GetFctBlock creates on demand.
  return mode ? mode->GetPropertyManager()->GetPropertyUInt32(L"ActiveFctBlockBits") : 1u;
}

IHWPartMode* THWPartInfo::FindModeByBits(std::uint32_t bits) {
  const std::uint32_t n = modes_.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    auto* mode = dynamic_cast<THWPartMode*>(modes_.GetInfoAt(i));
    if (!mode) continue;
    const std::uint32_t filter = mode->GetPropertyUInt32(L"BitFilter");
    // Bits outside the mode's filter are ignored on both sides. With active bits 0011 and filter
    // 0111, a request for 1011 matches, because the top bit is masked out, while 0111 does not.
    // The first match in list order wins, so the order of the modes matters where filters overlap.
    if ((mode->GetPropertyUInt32(L"ActiveFctBlockBits") & filter) == (bits & filter)) return mode;
  }
  return nullptr;
}

IHWInterface* THWPartInfo::GetInterface(std::uint32_t interfaceID, std::uint32_t modeBits) {
  Bo_ns::TListObject entry;
  if (!GetUniqueElement(12, modeBits, interfaceID, entry)) return nullptr;
  return partInterfaceCast ? partInterfaceCast(entry.GetHWInfo()) : nullptr;
}

IHWPartView* THWPartInfo::GetView(std::uint32_t viewID) {
  IHWInfo* view = views_.GetInfoByID(viewID);
  return view && partViewCast ? partViewCast(view) : nullptr;
}

TConstValue THWPartInfo::GetConstValue(const std::wstring& name, std::uint32_t modeBits) {
  // The name is upper-cased once and the blocks are asked in list order, leaving out those whose
  // bit is missing in modeBits. The first block that yields a value ends the loop, so of two
  // active blocks with the same name the earlier one counts. If none has it, the result stays as
  // constructed.
  const std::wstring upper = Platform::ToUpper(name);
  TConstValue result;
  const std::uint32_t n = fctBlocks_.Size();
  for (std::uint32_t i = 0; i < n && !result.HasValue(); ++i) {
    IHWInfo* block = fctBlocks_.GetInfoAt(i);
    if (!block || !(modeBits & (1u << (block->GetBlockObject()->GetID() & 31)))) continue;
    result.Merge(block->GetDefineByName(upper));
  }
  return result;
}

bool THWPartInfo::HasNoInsertConnectInterface() {
  IHWInfoDB* db = GetHWDB();
  if (!db) return false;
  Bo_ns::TObjectsList types;
  db->ListKeyTerms(L"No_InsertConnect_IntfTypes", types, GetDSRoot());
  // With no type listed nothing can match, so the interfaces are not gathered at all. Otherwise
  // the interfaces of the default mode are compared by their IFType text, and one hit is enough.
  if (types.Count() == 0) return false;
  THWUniqueElems interfaces;
  GetUniqueElems(12, GetDefaultModeBits(), interfaces, true);
  for (std::uint32_t i = 0; interfaces.list && i < interfaces.list->Count(); ++i) {
    IHWInfo* interface = interfaces.list->GetItemConst(i).GetHWInfo();
    if (interface &&
        types.ContainsCaption(
            interface->GetPropertyManager()->GetPropertyText(L"IFType", nullptr, L"").c_str()))
      return true;
  }
  return false;
}

std::int32_t THWPartInfo::GetResourceValue(const std::wstring& name) {
  // Searches the blocks active in the default mode. The caller gets the bare number and does not
  // learn whether the name was found; GetConstValue tells that through HasValue.
  return GetConstValue(name, GetDefaultModeBits()).Value;
}

std::int32_t THWPartInfo::ListInterfacesOfType(const std::wstring& type, Bo_ns::TObjectsList& list,
                                               std::uint32_t) {
  IHWInfoDB* db = GetHWDB();
  // Without a database the list stays as it came in, and the result is the number of entries it
  // already had.
  return db ? db->ListInterfacesOfType(this, GetDefaultModeBits(), type, list)
            : static_cast<std::int32_t>(list.Count());
}

void THWPartInfo::SetMetaCounts(std::uint32_t keys, std::uint32_t displays,
                                std::uint32_t encoders) {
  // CalcKeyAddresses copies the key count for parts that are not key panels, so the counts have to
  // be set before it runs.
  metaKeyCount_ = keys;
  metaDisplayCount_ = displays;
  metaEncCount_ = encoders;
}

// ---- XML handlers

IHWInfo* THWPartInfo::AddPartMode(xmlNode* element) {
  // A missing element and a missing ID both stand for mode 0.
  std::int32_t id =
      element ? GetXMLAttributeInt(this, element, L"ID", HWI_UNDEFINED, L"") : HWI_UNDEFINED;
  if (id == HWI_UNDEFINED) id = 0;
  auto* mode = dynamic_cast<THWPartMode*>(modes_.GetInfoByID(static_cast<std::uint32_t>(id)));
  // A known ID gets its mode refilled, so of two elements with the same ID the later one wins. The
  // values set here serve the call without an element, which returns before any attribute is read.
  if (!mode) {
    mode = dynamic_cast<THWPartMode*>(modes_.InsertNewInfo(-1));
    if (!mode) return nullptr;
    mode->SetID(static_cast<std::uint32_t>(id), 0);
    mode->SetPropertyText(L"Name", L"(default)");
    mode->SetPropertyUInt32(L"BitFilter", 0xFFFFFFFFu);
  }
  if (!element) return mode;
  mode->SetPropertyText(L"Name", GetXMLAttributeText(this, element, L"NAME", L"", 0));
  std::vector<std::int32_t> values;
  GetXMLAttributeIntList(this, element, L"ACTIVEFCTBLOCKS", values, L",", L"");
  const std::uint32_t active = BitsOf(values);
  mode->SetPropertyUInt32(L"ActiveFctBlockBits", active);
  // Such a mode is reported but kept, with a mask of 0.
  if (active == 0)
    ReportImportMessage(Platform::FormatW(L"Part %s Mode %s has no Function Block enabled!",
                                          name_.GetText().c_str(), mode->GetClassName().c_str()),
                        element);
  GetXMLAttributeIntList(this, element, L"FILTER", values, L",", L"");
  // Without a FILTER every bit counts in FindModeByBits. BitsOf would turn the empty list into 0,
  // and a mode with filter 0 matches any request.
  mode->SetPropertyUInt32(L"BitFilter", values.empty() ? 0xFFFFFFFFu : BitsOf(values));
  mode->SetPropertyText(
      L"Condition", Platform::ToUpper(GetXMLAttributeText(this, element, L"CONDITION", L"", 0)));
  return mode;
}

IHWInfo* THWPartInfo::AddPartFctBlock(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddPartFctBlock");
  std::int32_t id = GetXMLAttributeInt(this, element, L"ID", HWI_UNDEFINED, L"");
  if (id == HWI_UNDEFINED) id = 0;
  // Block 0 may exist already, because an earlier element of the part went through GetFctBlock. It
  // is then reused with its content, and the name (default) is replaced below.
  THWFctBlock* block = FindFctBlock(static_cast<std::uint32_t>(id));
  if (!block) {
    block = dynamic_cast<THWFctBlock*>(fctBlocks_.InsertNewInfo(-1));
    if (!block) return nullptr;
    block->SetID(static_cast<std::uint32_t>(id), 0);
  }
  block->SetName(GetXMLAttributeText(this, element, L"NAME", L"", 0));
  return block;
}

IHWInfo* THWPartInfo::AddView(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddView");
  // Each call inserts a view, so a repeated ID is not merged as it is for modes and function
  // blocks. A view without an ID stays in the list under HWI_UNDEFINED and is reported at the end.
  IHWInfo* view = views_.InsertNewInfo(-1);
  if (!view) return nullptr;
  Bo_ns::TQRBPropertyManager* pm = view->GetPropertyManager();
  const std::int32_t id = GetXMLAttributeInt(this, element, L"ID", HWI_UNDEFINED, L"");
  view->GetBlockObject()->SetID(static_cast<std::uint32_t>(id), 0);
  pm->SetPropertyText(L"Name", element ? GetXMLAttributeText(this, element, L"NAME", L"", 0)
                                       : std::wstring(L"(default view)"));
  pm->SetPropertyUInt32(L"Options", static_cast<std::uint32_t>(GetXMLAttributeInt(
                                        this, element, L"Options", 0, L"PartViewOption")));
  // The attribute is a percentage and the property a factor: 150 becomes 1.5, and a missing
  // attribute counts as 100, or 1.0.
  if (auto* manager = dynamic_cast<Bo_ns::TQRBPropertyManager*>(pm))
    manager->SetPropertyDouble(
        L"Scale", GetXMLAttributeInt(this, element, L"Scale", 100, L"PartViewOption") * 0.01);
  pm->SetPropertyUInt32(L"RemoteElemType",
                        static_cast<std::uint32_t>(GetXMLAttributeInt(
                            this, element, L"remoteElemType", 0, L"RemoteControl")));
  std::vector<std::int32_t> box;
  // A value of 200;100 gives width 200 and height 100, and further numbers are ignored. With fewer
  // than two, the box properties are not set and the view is kept all the same.
  if (GetXMLAttributeIntList(this, element, L"boundingbox", box, L";", L"") >= 2) {
    pm->SetPropertyInt32(L"BBoxWidth", box[0]);
    pm->SetPropertyInt32(L"BBoxHeight", box[1]);
  } else {
    ReportImportMessage(Platform::FormatW(L"%s View %s: BoundingBox: missing parameter",
                                          name_.GetText().c_str(), view->GetClassName().c_str()),
                        element);
  }
  if (id == HWI_UNDEFINED)
    ReportImportMessage(L"View " + view->GetClassName() + L" has no ID", element);
  return view;
}

IHWInfo* THWPartInfo::AddPatch(xmlNode* element) {
  auto* patch = dynamic_cast<THWPatch*>(patches_.InsertNewInfo(-1));
  if (!patch) return nullptr;
  // A missing ID is stored as HWI_UNDEFINED, without the message that AddView gives.
  patch->SetID(
      static_cast<std::uint32_t>(GetXMLAttributeInt(this, element, L"ID", HWI_UNDEFINED, L"")), 0);
  patch->LoadFromXML(element);
  return patch;
}

IHWInfo* THWPartInfo::AddConfig(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddConfig");
  // A missing attribute counts as one strip, so the message below is for a value that really comes
  // out as 0. The width is taken over in either case, with 399 as its default.
  const auto strips =
      static_cast<std::uint32_t>(GetXMLAttributeInt(this, element, L"strips", 1, L""));
  // The strip count divides the meta counts; a part without strips keeps the ones it has.
  if (strips == 0)
    ReportImportMessage(Platform::FormatW(L"Part %s: CONFIG strips 0 is not valid, %u strips kept",
                                          name_.GetText().c_str(), stripCount_),
                        element);
  else stripCount_ = strips;
  stripWidth_ =
      static_cast<std::uint32_t>(GetXMLAttributeInt(this, element, L"stripwidth", 399, L""));
  return this;
}

IHWInfo* THWPartInfo::AddProperty(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddProperty");
  auto* property = dynamic_cast<THWProperty*>(properties_.InsertNewInfo(-1));
  // The result is the part and not the new property, also when the insertion fails, so a caller
  // cannot tell the two cases apart by it.
  if (!property) return this;
  // The ID follows from the size of the list: the first property gets 0, the second 1.
  property->SetID(properties_.Size() - 1, 0);
  const struct {
    const wchar_t* property;
    const wchar_t* attribute;
    const wchar_t* nameSpace;
  } numbers[] = {{L"Type", L"type", L"PropertyControlType"},
                 {L"PropDefault", L"PropDefault", L""},
                 {L"DWIndex", L"DWIndex", L""},
                 {L"BitOfs", L"BitOfs", L""},
                 {L"BitSize", L"BitSize", L""}};
  std::uint32_t bitSize = 0;
  std::uint32_t type = 0;
  std::uint32_t index = 0;
  for (const auto& n : numbers) {
    const auto value =
        static_cast<std::uint32_t>(GetXMLAttributeInt(this, element, n.attribute, 0, n.nameSpace));
    property->SetPropertyUInt32(n.property, value);
    // Compares pointers, not text, which works because both sides come from the same table. The
    // indices 0, 2 and 4 tie this to the row order, so moving a row means changing them too.
    if (n.property == numbers[0].property) type = value;
    if (n.property == numbers[2].property) index = value;
    if (n.property == numbers[4].property) bitSize = value;
  }
  // Number of 32-bit words for the value, at least one: 8 bits give 0 + 1 = 1, 40 bits give 1 + 1
  // = 2.
  const std::uint32_t count = (bitSize >> 5) + 1;
  property->SetPropertyUInt32(L"DWCount", count);
  const std::pair<const wchar_t*, const wchar_t*> texts[] = {{L"DataSource", L"Datasource"},
                                                             {L"PropText", L"name"},
                                                             {L"GroupName", L"Group"},
                                                             {L"GroupText", L"Groupname"},
                                                             {L"LinkCaName", L"linkca"}};
  for (const auto& [name, attribute] : texts)
    property->SetPropertyText(name, GetXMLAttributeText(this, element, attribute, L"", 0));
  const std::wstring caption = property->GetClassName();
  // Tracks the highest word that a property of this part reaches: index 3 with 2 words needs 5.
  // Beyond 16 the part's total is cut to the limit and a message names the property, whose own
  // index and word count stay as read. Since the total is cut back, a later property that fits
  // raises no message.
  maxDataDWords_ = std::max(maxDataDWords_, index + count);
  if (maxDataDWords_ > kMaxDataDWords) {
    maxDataDWords_ = kMaxDataDWords;
    ReportImportMessage(Platform::FormatW(L"%s Property %s: DWORD count is limited to %d",
                                          name_.GetText().c_str(), caption.c_str(), kMaxDataDWords),
                        element);
  }
  // Reported only: the type is already stored and stays as it was read.
  if (type > 31)
    ReportImportMessage(Platform::FormatW(L"%s Property %s: Unknown control type!",
                                          name_.GetText().c_str(), caption.c_str()),
                        element);
  property->LoadFctBitsFromXML(this, element);
  return this;
}

THWFctBlock* THWPartInfo::FindFctBlock(std::uint32_t blockID) {
  return dynamic_cast<THWFctBlock*>(fctBlocks_.GetInfoByID(blockID));
}

IHWFctBlock* THWPartInfo::GetFctBlock(std::uint32_t blockID) {
  THWFctBlock* block = FindFctBlock(blockID);
  // Looking up block 0 creates it if it is missing, so this call can change the part. Any other
  // unknown ID gives null. FindFctBlock is the lookup that adds nothing.
  if (!block && blockID == 0) {
    block = dynamic_cast<THWFctBlock*>(fctBlocks_.InsertNewInfo(-1));
    if (block) {
      block->SetID(0, 0);
      block->SetName(L"(default)");
    }
  }
  return block;
}

void THWPartInfo::ReportDefaultBlockMissing(xmlNode* element) {
  ReportImportMessage(Platform::FormatW(L"An element refers to an undefined Function block: %s",
                                        GetXMLNodeText(element).c_str()),
                      element);
}

IHWInfo* THWPartInfo::ForwardToDefaultBlock(xmlNode* element,
                                            IHWInfo* (THWFctBlock::*handler)(xmlNode*)) {
  // GetFctBlock creates block 0 when needed, so the message and the null result are left for the
  // case that no such block could be inserted. The handler is a member function of the block,
  // called with the element unchanged.
  auto* block = dynamic_cast<THWFctBlock*>(GetFctBlock(0));
  if (!block) {
    ReportDefaultBlockMissing(element);
    return nullptr;
  }
  return (block->*handler)(element);
}

IHWInfo* THWPartInfo::AddSubPart(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddSubPart");
  auto* block = dynamic_cast<THWFctBlock*>(GetFctBlock(0));
  if (!block) {
    ReportDefaultBlockMissing(element);
    return nullptr;
  }
  // AddPartCombi also needs the list to fill, which a handler called by ForwardToDefaultBlock
  // cannot be given. AddComponent and AddRelatedPart follow the same steps with their own lists.
  return block->AddPartCombi(element, block->GetMemberList(HWMT_SUBPART));
}

IHWInfo* THWPartInfo::AddComponent(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddComponent");
  auto* block = dynamic_cast<THWFctBlock*>(GetFctBlock(0));
  if (!block) {
    ReportDefaultBlockMissing(element);
    return nullptr;
  }
  return block->AddPartCombi(element, block->GetMemberList(HWMT_COMPONENT));
}

IHWInfo* THWPartInfo::AddRelatedPart(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddRelatedPart");
  auto* block = dynamic_cast<THWFctBlock*>(GetFctBlock(0));
  if (!block) {
    ReportDefaultBlockMissing(element);
    return nullptr;
  }
  return block->AddPartCombi(element, block->GetMemberList(HWMT_RELATEDPART));
}

IHWInfo* THWPartInfo::AddKey(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddKey");
  return ForwardToDefaultBlock(element, &THWFctBlock::AddKey);
}

IHWInfo* THWPartInfo::AddDisplay(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddDisplay");
  return ForwardToDefaultBlock(element, &THWFctBlock::AddDisplay);
}

IHWInfo* THWPartInfo::AddEncoder(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddEncoder");
  return ForwardToDefaultBlock(element, &THWFctBlock::AddEncoder);
}

void THWPartInfo::AddAutoConnect(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddAutoConnect");
  // This handler returns nothing, so a missing block shows in the import messages alone.
  // AddKeyValue works in the same way.
  if (auto* block = dynamic_cast<THWFctBlock*>(GetFctBlock(0))) block->AddAutoConnect(element);
  else ReportDefaultBlockMissing(element);
}

IHWInfo* THWPartInfo::AddInterface(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddInterface");
  return ForwardToDefaultBlock(element, &THWFctBlock::AddInterface);
}

IHWInfo* THWPartInfo::AddRule(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddRule");
  return ForwardToDefaultBlock(element, &THWFctBlock::AddRule);
}

IHWInfo* THWPartInfo::AddConst(xmlNode* element) {
  return ForwardToDefaultBlock(element, &THWFctBlock::AddConst);
}

IHWInfo* THWPartInfo::AddResource(xmlNode* element) {
  return ForwardToDefaultBlock(element, &THWFctBlock::AddResource);
}

IHWInfo* THWPartInfo::AddSignal(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddSignal");
  return ForwardToDefaultBlock(element, &THWFctBlock::AddSignal);
}

IHWInfo* THWPartInfo::AddLogic(xmlNode* element) {
  return ForwardToDefaultBlock(element, &THWFctBlock::AddLogic);
}

void THWPartInfo::AddKeyValue(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddKeyValue");
  if (auto* block = dynamic_cast<THWFctBlock*>(GetFctBlock(0))) block->AddKeyValue(element);
  else ReportDefaultBlockMissing(element);
}

IHWInfo* THWPartInfo::AddStaticRouting(xmlNode* element) {
  return ForwardToDefaultBlock(element, &THWFctBlock::AddStaticRouting);
}

IHWInfo* THWPartInfo::AddMessage(xmlNode* element) {
  return ForwardToDefaultBlock(element, &THWFctBlock::AddMessage);
}

// ---- after the import

void THWPartInfo::ReportImportMessage(const std::wstring& text, xmlNode* element) {
  // Without a database there is nowhere to put the message, and it is dropped.
  if (IHWInfoDB* db = GetHWInfoDB()) db->AddMessage(text, element);
}

void THWPartInfo::AfterImport() {
  Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AfterImport");
  // The order matters at the end: CalcKeyAddresses reads the key count and the key lists, so it
  // comes after CalcMetaCounts and after the registered steps, which receive the part and may
  // still change it. The steps run in the order of their registration.
  CheckModes();
  ValidateSubParts();
  ValidateAutoConnects();
  CheckSignalLists();
  CalcMetaCounts();
  AddConfigRules();
  for (THWPartImportStep step : PartImportSteps()) step(*this);
  CalcKeyAddresses();
}

void THWPartInfo::AddConfigRules() { Qrbinfo_ns::TQRBFI trace(L"THWPartInfo::AddConfigRules"); }

void THWPartInfo::CalcKeyAddresses() {
  // Parts of other classes take over the key count of the whole part, with a fixed offset of -1.
  if (class_ != kKeyPanelClass) {
    keyAddressCount_ = static_cast<std::int32_t>(metaKeyCount_);
    keyAddressOffset_ = -1;
    return;
  }
  std::uint32_t count = 0;
  std::uint32_t lowest = 1;
  const std::uint32_t n = fctBlocks_.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    auto* block = dynamic_cast<THWFctBlock*>(fctBlocks_.GetInfoAt(i));
    if (!block) continue;
    std::uint32_t blockCount = 0;
    lowest = 255;
    THWDBObjectVector* keys = block->GetMemberList(HWMT_KEY);
    const std::uint32_t k = keys ? keys->Size() : 0;
    for (std::uint32_t j = 0; j < k; ++j) {
      IHWInfo* key = keys->GetInfoAt(j);
      // Keys with the lowest bit of Flags set take no part, neither in the count nor in the search
      // for the lowest ID.
      if (!key || (key->GetPropertyManager()->GetPropertyUInt32(L"Flags") & 1u)) continue;
      ++blockCount;
      lowest = std::min(lowest, key->GetBlockObject()->GetID());
    }
    // Blocks are not added up; the largest one decides. Blocks with 8 and 12 counted keys give 12.
    count = std::max(count, blockCount);
  }
  keyAddressCount_ = static_cast<std::int32_t>(count);
  // The offset is the negated lowest key ID: a panel with one block and the keys 5, 6 and 7 gets
  // count 3 and offset -5, so that ID plus offset starts at 0. A panel without function blocks
  // gets count 0 and offset -1.
  keyAddressOffset_ = -static_cast<std::int32_t>(lowest);
}

void THWPartInfo::SetInterfaceCast(THWInterfaceCast cast) { partInterfaceCast = cast; }
void THWPartInfo::SetPartViewCast(THWPartViewCast cast) { partViewCast = cast; }
void THWPartInfo::AddImportStep(THWPartImportStep step) {
  // A null step is ignored, which lets AfterImport call the entries unchecked. A step registered
  // twice runs twice for each part.
  if (step) PartImportSteps().push_back(step);
}

}  // namespace Hwinfo_ns
