// The elements of a part definition in the XML sources: which object each one is valid in and
// which handler of the part or its function block it goes to, as rows of the import's table.
#include <libxml/tree.h>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/PartClasses.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Text.h"

namespace Hwinfo_ns {

namespace {

// Null if the current object is of another class. The handlers below use the result without a
// check, so a table row must pair them with the matching test, kIsPart or kIsBlock.
THWPartInfo* AsPart(IHWInfo* current) { return dynamic_cast<THWPartInfo*>(current); }
THWFctBlock* AsBlock(IHWInfo* current) { return dynamic_cast<THWFctBlock*>(current); }

// Name of the enclosing XML element, which can differ from the current object: a grouping element
// such as DEFINES has a name but need not have an object of its own. Empty for a null element or
// one without a parent.
std::wstring ParentName(xmlNode* element) {
  return element && element->parent ? GetXMLNodeName(element->parent) : std::wstring();
}

// A part belongs to the data set's root whatever object is current, which is why the third
// parameter is ignored. The progress step comes first, so it counts parts that cannot be added as
// well. Without a root the action is built from null.
TXMLElementAction OnPart(TXMLImport& import, xmlNode* element, IHWInfo*) {
  import.StepPartProgress();
  auto* root = dynamic_cast<THWInfoRoot*>(import.GetDataSetRoot());
  return XMLElementInto(root ? root->AddPart(element) : nullptr);
}

// For elements that only group others: the object that is current stays current, so the children
// are added directly to the part or block.
TXMLElementAction IntoCurrent(TXMLImport&, xmlNode*, IHWInfo* current) {
  return XMLElementInto(current);
}

// Reads the mode number from the element's text, not from an attribute. Surrounding blanks are
// trimmed first, so a text of 3 between line breaks gives mode 3.
TXMLElementAction OnDefaultMode(TXMLImport&, xmlNode* element, IHWInfo* current) {
  std::int32_t mode = 0;
  const std::wstring text = Platform::Trim(GetXMLElementText(element));
  // Text that is not a number, or an empty element, selects mode 0; the reset also covers a
  // conversion that fails after it has changed the variable.
  if (!Platform::TextToInt32(text, mode)) mode = 0;
  AsPart(current)->SetDefaultMode(static_cast<std::uint32_t>(mode));
  // The default action names no object, as this element only sets a value on the part.
  return TXMLElementAction();
}

// The element goes to the part's (or the block's) handler, whose result holds its children.
template <IHWInfo* (THWPartInfo::*Handler)(xmlNode*)>
TXMLElementAction IntoPart(TXMLImport&, xmlNode* element, IHWInfo* current) {
  // The handler is a template argument, so each instance is an ordinary function with the
  // signature that the table's handler column requires. The part must already have been confirmed
  // by the row's test.
  return XMLElementInto((AsPart(current)->*Handler)(element));
}
// Counterpart of IntoPart for function blocks; the same element name can thus lead to a part
// method or a block method, depending on the current object.
template <IHWInfo* (THWFctBlock::*Handler)(xmlNode*)>
TXMLElementAction IntoBlock(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return XMLElementInto((AsBlock(current)->*Handler)(element));
}

// Sub-parts, related parts and components of a block share one handler, AddPartCombi, and differ
// in the list they go into. The member type picks that list: the SUBPART row uses HWMT_SUBPART, so
// its combination lands in the block's sub-part list. A part has a separate method for each of the
// three instead.
template <std::uint32_t MemberType>
TXMLElementAction OnBlockCombination(TXMLImport&, xmlNode* element, IHWInfo* current) {
  THWFctBlock* block = AsBlock(current);
  return XMLElementInto(block->AddPartCombi(element, block->GetMemberList(MemberType)));
}

// A RESOURCE is a rule in CONFLICTS, a constant in DEFINES and a resource elsewhere.
template <class T>
TXMLElementAction OnResource(TXMLImport&, xmlNode* element, IHWInfo* current) {
  // T is the part or the function block, and both offer AddRule, AddConst and AddResource. The
  // cast must succeed here, so the row's test has to name the same class as T.
  T* owner = dynamic_cast<T*>(current);
  // The current object is the same part or block in all three cases, so only the XML parent can
  // tell them apart. A RESOURCE directly inside DEFINES goes to AddConst; one inside any other
  // element than CONFLICTS and DEFINES, or without a parent, goes to AddResource. Only the direct
  // parent counts, not elements further out.
  const std::wstring parent = ParentName(element);
  if (parent == L"CONFLICTS") return XMLElementInto(owner->AddRule(element));
  if (parent == L"DEFINES") return XMLElementInto(owner->AddConst(element));
  return XMLElementInto(owner->AddResource(element));
}

// AddAutoConnect gives no object back to the import, so the default action is returned. As in
// OnResource, T must match the row's test.
template <class T>
TXMLElementAction OnAutoConnect(TXMLImport&, xmlNode* element, IHWInfo* current) {
  dynamic_cast<T*>(current)->AddAutoConnect(element);
  return TXMLElementAction();
}

// A relation becomes a key value of the part or block itself, so there is no new object for
// children to go into.
template <class T>
TXMLElementAction OnRelation(TXMLImport&, xmlNode* element, IHWInfo* current) {
  dynamic_cast<T*>(current)->AddKeyValue(element);
  return TXMLElementAction();
}

// These labels fill the table's second column and say in words where a row applies; the decision
// itself is made by the test in the third column. Label and test therefore have to be changed
// together.
constexpr const wchar_t* kPart = L"THWPartInfo";
constexpr const wchar_t* kBlock = L"THWFctBlock";
constexpr const wchar_t* kElsewhere = L"(elsewhere)";
// The tests are named once so that each row can state its condition briefly. They establish the
// class that AsPart, AsBlock and the casts to T rely on.
constexpr TXMLCurrentTest kIsPart = &XMLCurrentIs<THWPartInfo>;
constexpr TXMLCurrentTest kIsBlock = &XMLCurrentIs<THWFctBlock>;

// Each row holds the element name, the place as a label, the test of the current object, the
// handler, and a text. Where the handler is null, the text is the message for a misplaced element;
// otherwise it describes the target. Within an element's group the untested row follows the tested
// ones and covers what they leave over. DEFAULTMODE and AUTOCONNECT use XMLElementPassed there
// instead of a message, and KEY, RELATION, PROPERTY and MESSAGE have no such row. A handler
// written for parts must never stand beside kIsBlock, or the other way round.
const TXMLElementRow kPartElements[] = {
    {L"PART", L"(any)", nullptr, &OnPart, L"THWInfoRoot::AddPart"},
    {L"PARTINFO", kPart, kIsPart, &IntoCurrent, L"the part holds the children"},
    {L"PARTINFO", kElsewhere, nullptr, nullptr, L"<PARTINFO> is only valid in part definition"},
    {L"DEFAULTMODE", kPart, kIsPart, &OnDefaultMode, L"THWPartInfo::SetDefaultMode"},
    {L"DEFAULTMODE", kElsewhere, nullptr, &XMLElementPassed, L"nothing"},
    {L"PARTMODE", kPart, kIsPart, &IntoPart<&THWPartInfo::AddPartMode>,
     L"THWPartInfo::AddPartMode"},
    {L"PARTMODE", kElsewhere, nullptr, nullptr, L"<PARTMODE> is only valid in part definition"},
    {L"FUNCTIONBLOCK", kPart, kIsPart, &IntoPart<&THWPartInfo::AddPartFctBlock>,
     L"THWPartInfo::AddPartFctBlock"},
    {L"FUNCTIONBLOCK", kElsewhere, nullptr, nullptr,
     L"<FUNCTIONBLOCK> is only valid in part definition"},
    {L"PATCH", kPart, kIsPart, &IntoPart<&THWPartInfo::AddPatch>, L"THWPartInfo::AddPatch"},
    {L"PATCH", kElsewhere, nullptr, nullptr, L"<PATCH> is only valid in part definition"},
    {L"VIEW", kPart, kIsPart, &IntoPart<&THWPartInfo::AddView>, L"THWPartInfo::AddView"},
    {L"VIEW", kElsewhere, nullptr, nullptr, L"<VIEW> is only valid in part definition"},
    {L"SUBPART", kBlock, kIsBlock, &OnBlockCombination<HWMT_SUBPART>,
     L"THWFctBlock::AddPartCombi (sub-parts)"},
    {L"SUBPART", kPart, kIsPart, &IntoPart<&THWPartInfo::AddSubPart>, L"THWPartInfo::AddSubPart"},
    {L"SUBPART", kElsewhere, nullptr, nullptr,
     L"<SUBPART> is only valid in <PART> or <FUNCTIONBLOCK>"},
    {L"RELATEDPART", kBlock, kIsBlock, &OnBlockCombination<HWMT_RELATEDPART>,
     L"THWFctBlock::AddPartCombi (related parts)"},
    {L"RELATEDPART", kPart, kIsPart, &IntoPart<&THWPartInfo::AddRelatedPart>,
     L"THWPartInfo::AddRelatedPart"},
    {L"RELATEDPART", kElsewhere, nullptr, nullptr,
     L"<RELATEDPART> is only valid in <PART> or <FUNCTIONBLOCK>"},
    {L"COMPONENT", kBlock, kIsBlock, &OnBlockCombination<HWMT_COMPONENT>,
     L"THWFctBlock::AddPartCombi (components)"},
    {L"COMPONENT", kPart, kIsPart, &IntoPart<&THWPartInfo::AddComponent>,
     L"THWPartInfo::AddComponent"},
    {L"COMPONENT", kElsewhere, nullptr, nullptr,
     L"<COMPONENT> is only valid in <PART> or <FUNCTIONBLOCK>"},
    {L"RESOURCE", kBlock, kIsBlock, &OnResource<THWFctBlock>,
     L"THWFctBlock::AddRule in CONFLICTS, AddConst in DEFINES, else AddResource"},
    {L"RESOURCE", kPart, kIsPart, &OnResource<THWPartInfo>,
     L"THWPartInfo::AddRule in CONFLICTS, AddConst in DEFINES, else AddResource"},
    {L"RESOURCE", kElsewhere, nullptr, nullptr, L"<RESOURCE> is only valid in part definitions"},
    {L"INTERFACE", kBlock, kIsBlock, &IntoBlock<&THWFctBlock::AddInterface>,
     L"THWFctBlock::AddInterface"},
    {L"INTERFACE", kPart, kIsPart, &IntoPart<&THWPartInfo::AddInterface>,
     L"THWPartInfo::AddInterface"},
    {L"INTERFACE", kElsewhere, nullptr, nullptr, L"<INTERFACE> is only valid in part definitions"},
    {L"AUTOCONNECT", kBlock, kIsBlock, &OnAutoConnect<THWFctBlock>,
     L"THWFctBlock::AddAutoConnect"},
    {L"AUTOCONNECT", kPart, kIsPart, &OnAutoConnect<THWPartInfo>, L"THWPartInfo::AddAutoConnect"},
    {L"AUTOCONNECT", kElsewhere, nullptr, &XMLElementPassed, L"nothing"},
    {L"CONFIG", kBlock, kIsBlock, &IntoCurrent, L"the block holds the children"},
    {L"CONFIG", kPart, kIsPart, &IntoPart<&THWPartInfo::AddConfig>, L"THWPartInfo::AddConfig"},
    {L"CONFIG", kElsewhere, nullptr, nullptr, L"<CONFIG> is only valid in part definitions"},
    {L"KEY", kBlock, kIsBlock, &IntoBlock<&THWFctBlock::AddKey>, L"THWFctBlock::AddKey"},
    {L"KEY", kPart, kIsPart, &IntoPart<&THWPartInfo::AddKey>, L"THWPartInfo::AddKey"},
    {L"DISPLAY", kBlock, kIsBlock, &IntoBlock<&THWFctBlock::AddDisplay>,
     L"THWFctBlock::AddDisplay"},
    {L"DISPLAY", kPart, kIsPart, &IntoPart<&THWPartInfo::AddDisplay>, L"THWPartInfo::AddDisplay"},
    {L"DISPLAY", kElsewhere, nullptr, nullptr, L"<DISPLAY> is only valid in part definition"},
    {L"ENCODER", kBlock, kIsBlock, &IntoBlock<&THWFctBlock::AddEncoder>,
     L"THWFctBlock::AddEncoder"},
    {L"ENCODER", kPart, kIsPart, &IntoPart<&THWPartInfo::AddEncoder>, L"THWPartInfo::AddEncoder"},
    {L"ENCODER", kElsewhere, nullptr, nullptr, L"<ENCODER> is only valid in part definition"},
    {L"SIGNAL", kBlock, kIsBlock, &IntoBlock<&THWFctBlock::AddSignal>, L"THWFctBlock::AddSignal"},
    {L"SIGNAL", kPart, kIsPart, &IntoPart<&THWPartInfo::AddSignal>, L"THWPartInfo::AddSignal"},
    {L"SIGNAL", kElsewhere, nullptr, nullptr, L"<SIGNAL> is only valid in part definition"},
    {L"LOGIC", kBlock, kIsBlock, &IntoBlock<&THWFctBlock::AddLogic>, L"THWFctBlock::AddLogic"},
    {L"LOGIC", kPart, kIsPart, &IntoPart<&THWPartInfo::AddLogic>, L"THWPartInfo::AddLogic"},
    {L"LOGIC", kElsewhere, nullptr, nullptr, L"<LOGIC> is only valid in part definition"},
    {L"RELATION", kBlock, kIsBlock, &OnRelation<THWFctBlock>, L"THWFctBlock::AddKeyValue"},
    {L"RELATION", kPart, kIsPart, &OnRelation<THWPartInfo>, L"THWPartInfo::AddKeyValue"},
    {L"PROPERTY", kPart, kIsPart, &IntoPart<&THWPartInfo::AddProperty>,
     L"THWPartInfo::AddProperty"},
    {L"STATICROUTING", kBlock, kIsBlock, &IntoBlock<&THWFctBlock::AddStaticRouting>,
     L"THWFctBlock::AddStaticRouting"},
    {L"STATICROUTING", kPart, kIsPart, &IntoPart<&THWPartInfo::AddStaticRouting>,
     L"THWPartInfo::AddStaticRouting"},
    {L"STATICROUTING", kElsewhere, nullptr, nullptr,
     L"<STATICROUTING> is only valid in part definition"},
    {L"MESSAGE", kBlock, kIsBlock, &IntoBlock<&THWFctBlock::AddMessage>,
     L"THWFctBlock::AddMessage"},
    {L"MESSAGE", kPart, kIsPart, &IntoPart<&THWPartInfo::AddMessage>, L"THWPartInfo::AddMessage"},
};

}  // namespace

// The table has static storage, so its rows stay valid after this call. RegisterPartClasses calls
// this once the classes have been registered.
void RegisterPartElements() { TXMLImport::RegisterElements(kPartElements); }

}  // namespace Hwinfo_ns
