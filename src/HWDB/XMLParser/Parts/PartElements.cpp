// The elements of a part definition in the XML sources: which object each one is valid in and
// which handler of the part or its function block it goes to.
#include <libxml/tree.h>

#include <map>

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/PartClasses.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Text.h"

namespace Hwinfo_ns {

namespace {

// The handlers that the part's handlers replaced, by element name: they get the elements
// that stand outside parts and function blocks.
std::map<std::wstring, TXMLElementHandler>& ReplacedPartHandlers() {
  static std::map<std::wstring, TXMLElementHandler> handlers;
  return handlers;
}

// Hands the element to the handler this one replaced; without one, refuses it.
TXMLElementAction PartElsewhere(const wchar_t* name, TXMLImport& import, xmlNode* element,
                                IHWInfo* current, const std::wstring& message) {
  auto it = ReplacedPartHandlers().find(name);
  if (it != ReplacedPartHandlers().end() && it->second) return it->second(import, element, current);
  return XMLElementRefused(message);
}

THWPartInfo* AsPart(IHWInfo* current) { return dynamic_cast<THWPartInfo*>(current); }
THWFctBlock* AsBlock(IHWInfo* current) { return dynamic_cast<THWFctBlock*>(current); }

std::wstring ParentName(xmlNode* element) {
  return element && element->parent ? GetXMLNodeName(element->parent) : std::wstring();
}

TXMLElementAction OnPart(TXMLImport& import, xmlNode* element, IHWInfo*) {
  import.StepPartProgress();
  auto* root = dynamic_cast<THWInfoRoot*>(import.GetDataSetRoot());
  return XMLElementInto(root ? root->AddPart(element) : nullptr);
}

TXMLElementAction OnPartInfo(TXMLImport&, xmlNode*, IHWInfo* current) {
  if (!AsPart(current)) return XMLElementRefused(L"<PARTINFO> is only valid in part definition");
  return XMLElementInto(current);
}

TXMLElementAction OnDefaultMode(TXMLImport&, xmlNode* element, IHWInfo* current) {
  if (THWPartInfo* part = AsPart(current)) {
    std::int32_t mode = 0;
    const std::wstring text = Platform::Trim(GetXMLElementText(element));
    if (!Platform::TextToInt32(text, mode)) mode = 0;
    part->SetDefaultMode(static_cast<std::uint32_t>(mode));
  }
  return TXMLElementAction();
}

// An element that only a part takes.
template <IHWInfo* (THWPartInfo::*Handler)(xmlNode*)>
TXMLElementAction InPartOnly(xmlNode* element, IHWInfo* current, const wchar_t* message) {
  THWPartInfo* part = AsPart(current);
  if (!part) return XMLElementRefused(message);
  return XMLElementInto((part->*Handler)(element));
}

TXMLElementAction OnPartMode(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return InPartOnly<&THWPartInfo::AddPartMode>(element, current,
                                               L"<PARTMODE> is only valid in part definition");
}
TXMLElementAction OnFunctionBlock(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return InPartOnly<&THWPartInfo::AddPartFctBlock>(
      element, current, L"<FUNCTIONBLOCK> is only valid in part definition");
}
TXMLElementAction OnPatch(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return InPartOnly<&THWPartInfo::AddPatch>(element, current,
                                            L"<PATCH> is only valid in part definition");
}
TXMLElementAction OnView(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return InPartOnly<&THWPartInfo::AddView>(element, current,
                                           L"<VIEW> is only valid in part definition");
}

// An element that a function block and a part both take.
template <IHWInfo* (THWFctBlock::*BlockHandler)(xmlNode*),
          IHWInfo* (THWPartInfo::*PartHandler)(xmlNode*)>
TXMLElementAction InPartOrBlock(xmlNode* element, IHWInfo* current, const wchar_t* message) {
  if (THWFctBlock* block = AsBlock(current)) return XMLElementInto((block->*BlockHandler)(element));
  if (THWPartInfo* part = AsPart(current)) return XMLElementInto((part->*PartHandler)(element));
  return XMLElementRefused(message);
}

TXMLElementAction OnInterface(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return InPartOrBlock<&THWFctBlock::AddInterface, &THWPartInfo::AddInterface>(
      element, current, L"<INTERFACE> is only valid in part definitions");
}
TXMLElementAction OnDisplay(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return InPartOrBlock<&THWFctBlock::AddDisplay, &THWPartInfo::AddDisplay>(
      element, current, L"<DISPLAY> is only valid in part definition");
}
TXMLElementAction OnEncoder(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return InPartOrBlock<&THWFctBlock::AddEncoder, &THWPartInfo::AddEncoder>(
      element, current, L"<ENCODER> is only valid in part definition");
}
TXMLElementAction OnSignal(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return InPartOrBlock<&THWFctBlock::AddSignal, &THWPartInfo::AddSignal>(
      element, current, L"<SIGNAL> is only valid in part definition");
}
TXMLElementAction OnLogic(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return InPartOrBlock<&THWFctBlock::AddLogic, &THWPartInfo::AddLogic>(
      element, current, L"<LOGIC> is only valid in part definition");
}
TXMLElementAction OnStaticRouting(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return InPartOrBlock<&THWFctBlock::AddStaticRouting, &THWPartInfo::AddStaticRouting>(
      element, current, L"<STATICROUTING> is only valid in part definition");
}

template <std::uint32_t MemberType, IHWInfo* (THWPartInfo::*PartHandler)(xmlNode*)>
TXMLElementAction OnCombination(xmlNode* element, IHWInfo* current, const wchar_t* message) {
  if (THWFctBlock* block = AsBlock(current))
    return XMLElementInto(block->AddPartCombi(element, block->GetMemberList(MemberType)));
  if (THWPartInfo* part = AsPart(current)) return XMLElementInto((part->*PartHandler)(element));
  return XMLElementRefused(message);
}

TXMLElementAction OnSubPart(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return OnCombination<HWMT_SUBPART, &THWPartInfo::AddSubPart>(
      element, current, L"<SUBPART> is only valid in <PART> or <FUNCTIONBLOCK>");
}
TXMLElementAction OnRelatedPart(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return OnCombination<HWMT_RELATEDPART, &THWPartInfo::AddRelatedPart>(
      element, current, L"<RELATEDPART> is only valid in <PART> or <FUNCTIONBLOCK>");
}
TXMLElementAction OnComponent(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return OnCombination<HWMT_COMPONENT, &THWPartInfo::AddComponent>(
      element, current, L"<COMPONENT> is only valid in <PART> or <FUNCTIONBLOCK>");
}

TXMLElementAction OnResource(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  const std::wstring parent = ParentName(element);
  if (THWFctBlock* block = AsBlock(current)) {
    if (parent == L"CONFLICTS") return XMLElementInto(block->AddRule(element));
    if (parent == L"DEFINES") return XMLElementInto(block->AddConst(element));
    return XMLElementInto(block->AddResource(element));
  }
  if (THWPartInfo* part = AsPart(current)) {
    if (parent == L"CONFLICTS") return XMLElementInto(part->AddRule(element));
    if (parent == L"DEFINES") return XMLElementInto(part->AddConst(element));
    return XMLElementInto(part->AddResource(element));
  }
  return PartElsewhere(L"RESOURCE", import, element, current,
                       L"<RESOURCE> is only valid in part definitions");
}

TXMLElementAction OnAutoConnect(TXMLImport&, xmlNode* element, IHWInfo* current) {
  if (THWFctBlock* block = AsBlock(current)) block->AddAutoConnect(element);
  else if (THWPartInfo* part = AsPart(current)) part->AddAutoConnect(element);
  return TXMLElementAction();
}

TXMLElementAction OnConfig(TXMLImport&, xmlNode* element, IHWInfo* current) {
  if (AsBlock(current)) return XMLElementInto(current);
  if (THWPartInfo* part = AsPart(current)) return XMLElementInto(part->AddConfig(element));
  return XMLElementRefused(L"<CONFIG> is only valid in part definitions");
}

TXMLElementAction OnKey(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  if (THWFctBlock* block = AsBlock(current)) return XMLElementInto(block->AddKey(element));
  if (THWPartInfo* part = AsPart(current)) return XMLElementInto(part->AddKey(element));
  return PartElsewhere(L"KEY", import, element, current, L"");
}

TXMLElementAction OnPartRelation(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  if (THWFctBlock* block = AsBlock(current)) {
    block->AddKeyValue(element);
    return TXMLElementAction();
  }
  if (THWPartInfo* part = AsPart(current)) {
    part->AddKeyValue(element);
    return TXMLElementAction();
  }
  return PartElsewhere(L"RELATION", import, element, current,
                       L"<RELATION> is only valid in part definition, view or XMLClass");
}

TXMLElementAction OnPartProperty(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  if (THWPartInfo* part = AsPart(current)) return XMLElementInto(part->AddProperty(element));
  return PartElsewhere(L"PROPERTY", import, element, current,
                       L"<PROPERTY> is only valid in part definition or XMLClass");
}

TXMLElementAction OnPartMessage(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  if (THWFctBlock* block = AsBlock(current)) return XMLElementInto(block->AddMessage(element));
  if (THWPartInfo* part = AsPart(current)) return XMLElementInto(part->AddMessage(element));
  return PartElsewhere(L"MESSAGE", import, element, current,
                       L"<MESSAGE> is only valid in <DATASET>, <PARTINFO> or <FCTBLOCK>");
}

const std::pair<const wchar_t*, TXMLElementHandler> kPartElements[] = {
    {L"PART", &OnPart},
    {L"PARTINFO", &OnPartInfo},
    {L"DEFAULTMODE", &OnDefaultMode},
    {L"PARTMODE", &OnPartMode},
    {L"FUNCTIONBLOCK", &OnFunctionBlock},
    {L"PATCH", &OnPatch},
    {L"VIEW", &OnView},
    {L"SUBPART", &OnSubPart},
    {L"RELATEDPART", &OnRelatedPart},
    {L"COMPONENT", &OnComponent},
    {L"RESOURCE", &OnResource},
    {L"INTERFACE", &OnInterface},
    {L"AUTOCONNECT", &OnAutoConnect},
    {L"CONFIG", &OnConfig},
    {L"KEY", &OnKey},
    {L"DISPLAY", &OnDisplay},
    {L"ENCODER", &OnEncoder},
    {L"SIGNAL", &OnSignal},
    {L"LOGIC", &OnLogic},
    {L"RELATION", &OnPartRelation},
    {L"PROPERTY", &OnPartProperty},
    {L"STATICROUTING", &OnStaticRouting},
    {L"MESSAGE", &OnPartMessage},
};

}  // namespace

void RegisterPartElements() {
  for (const auto& [name, handler] : kPartElements) {
    TXMLElementHandler before = TXMLImport::GetElementHandler(name);
    if (before == handler) continue;
    ReplacedPartHandlers()[name] = before;
    TXMLImport::RegisterElement(name, handler);
  }
}

TXMLElementHandler SetPartElementFallback(const std::wstring& name, TXMLElementHandler handler) {
  TXMLElementHandler& slot = ReplacedPartHandlers()[Platform::ToUpper(name)];
  TXMLElementHandler before = slot;
  slot = handler;
  return before;
}

}  // namespace Hwinfo_ns
