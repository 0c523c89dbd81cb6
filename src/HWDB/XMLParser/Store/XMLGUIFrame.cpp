/*
 * Builds the editor frames of an XML class from their elements and hands them out by name.
 * TXMLClass::AddGUIFrame puts a frame into the class's list, and the frame's AddControl then fills
 * one flat list with editors, where nesting survives as the ID of the enclosing control. The
 * getters of TXMLClass find a frame through the hash of its name. A frame's own hash is made from
 * its controls and then kept, so it has to be asked for after the last control is in.
 */
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"

#include <libxml/tree.h>

#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "HWDB/XMLParser/Store/XMLClass.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBUtil/Crc32.h"

namespace Hwinfo_ns {

namespace {

// The order counts: GetClassName reads the label as FieldText(1), so Label has to stay in second
// place.
const THWPlainFields& ControlFields() {
  static const THWPlainFields fields{
      {L"Parent", &Bo_ns::ttypUInt32},       {L"Label", &Bo_ns::ttypString127},
      {L"Control", &Bo_ns::ttypString127},   {L"Property", &Bo_ns::ttypString127},
      {L"EDHash", &Bo_ns::ttypUInt32},       {L"Visible", &Bo_ns::ttypString32767},
      {L"Enabled", &Bo_ns::ttypString32767}, {L"Options", &Bo_ns::ttypString32767},
      {L"Align", &Bo_ns::ttypInt8},          {L"Margins", &Bo_ns::ttypString32767},
      {L"ChildID", &Bo_ns::ttypUInt32},      {L"UniqueID", &Bo_ns::ttypUInt32}};
  return fields;
}

// AddGUIFrame stores a frame under this ID and FindGUIFrame searches by it, so a change to the
// hash has to reach both.
std::uint32_t FrameID(const std::wstring& frameName) {
  IHWInfoDB* db = GetHWInfoDB();
  return db ? db->GetStringHash(frameName) : HWNameID(frameName);
}

// alNone .. alClient; anything else is alTop.
std::int8_t AlignValue(const std::wstring& text) {
  static const wchar_t* const kNames[] = {L"ALNONE", L"ALTOP",   L"ALBOTTOM",
                                          L"ALLEFT", L"ALRIGHT", L"ALCLIENT"};
  // Case does not matter: "alLeft" becomes "ALLEFT", the fourth name, and gives 3. An empty text
  // matches no name and gives 1.
  const std::wstring upper = Platform::ToUpper(text);
  for (std::int8_t i = 0; i < 6; ++i)
    if (upper == kNames[i]) return i;
  return 1;
}

}  // namespace

// ---- TXMLGUIControlDef

// A class's frames hold many controls, whose fields a load reads without their property table.
TXMLGUIControlDef::TXMLGUIControlDef(Bo_ns::IBlockObject* parent)
    : THWFieldsInfo(parent, 0, ControlFields()) {}

std::wstring TXMLGUIControlDef::GetClassName() { return FieldText(1); }

void TXMLGUIControlDef::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  StreamOwnFields(f);
  EndIO(f);
}

// ---- TXMLGUIFrameDef

TXMLGUIFrameDef::TXMLGUIFrameDef(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0),
      controls_(std::make_unique<THWDBObjectVector>(&ClassID_TXMLGUIControlDef, this, 2,
                                                    L"XMLGUICntrlDef")) {
  AddNewPlainField(L"Label", &Bo_ns::ttypString127);
}

// The list is emptied while the frame, which it has as its parent, is still whole; the list itself
// is destroyed after this body.
TXMLGUIFrameDef::~TXMLGUIFrameDef() { controls_->ClearWithoutNotify(); }

std::wstring TXMLGUIFrameDef::GetClassName() { return GetPropertyText(L"Label", nullptr, L""); }

void TXMLGUIFrameDef::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOProperty(FieldAt(0, L"Label"));
  EndIO(f);
  // The controls follow the closed Values block as a named child, unless the filter asks to skip
  // such children. The hash is not streamed, so a loaded frame computes it at the first GetHash.
  if (!(filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN)) {
    Bo_ns::IBlockObject* list = controls_.get();
    filter->DoIONamedBO(L"&Controls", &list, 2);
  }
}

std::uint32_t* TXMLGUIFrameDef::GetHash() {
  // A hash of 0 means not yet computed. For a class named ABC whose two controls hash to 5 and 7,
  // the text is ABC__5__7_, so the order of the controls counts too.
  if (hash_ == 0 && controls_->Size() > 0) {
    Bo_ns::IQRBPropertyManager* owner = GetParentManager();
    std::string text = owner ? Platform::ToUtf8(owner->GetPropertyText(L"ClassName", nullptr, L""))
                             : std::string("<NO ClassName>");
    text += '_';
    for (std::uint32_t i = 0; i < controls_->Size(); ++i)
      if (IHWInfo* control = controls_->GetInfoAt(i))
        text += "_" + std::to_string(control->GetPropertyManager()->GetHash(2)) + "_";
    hash_ = Qrbutil_ns::CalcCrc32(text.data(), text.size());
  }
  return &hash_;
}

TXMLGUIControlDef* TXMLGUIFrameDef::AddControl(xmlNode* element, TXMLGUIControlDef* enclosing) {
  // The new control's ID is taken before it joins the list, where it would count with ID 0.
  const std::uint32_t id = controls_->GetHighestUniqueID(1, 65535);
  auto* control = dynamic_cast<TXMLGUIControlDef*>(controls_->InsertNewInfo(-1));
  if (!control) return nullptr;
  control->SetID(id, 0);
  // Control IDs start at 1, which leaves 0 free to mean that the control stands directly in the
  // frame.
  const std::uint32_t parent = enclosing ? enclosing->GetID() : 0;
  control->SetPropertyUInt32(L"Parent", parent);
  auto attr = [&](const wchar_t* name) { return GetXMLAttributeText(this, element, name, L"", 0); };
  const std::wstring label = attr(L"Label");
  const std::wstring type = attr(L"Control");
  const std::wstring data = attr(L"Data");
  const std::wstring visible = Platform::ToUpper(attr(L"Visible"));
  const std::wstring enabled = Platform::ToUpper(attr(L"Enabled"));
  const std::wstring options = attr(L"Options");
  const std::wstring align = attr(L"Align");
  control->SetPropertyText(L"Label", label);
  control->SetPropertyText(L"Control", type);
  control->SetPropertyText(L"Property", data);
  control->SetPropertyText(L"Visible", visible);
  control->SetPropertyText(L"Enabled", enabled);
  control->SetPropertyText(L"Options", options);
  control->SetPropertyInt8(L"Align", AlignValue(align));
  control->SetPropertyText(L"Margins", attr(L"Margins"));
  // A nested control is numbered from its enclosing one: ID 5 inside ID 3 gives 2. A control
  // directly in the frame takes the list size, which already includes it and any nested controls
  // before it.
  const std::uint32_t childID = enclosing ? control->GetID() - parent : controls_->Size();
  control->SetPropertyUInt32(L"ChildID", childID);
  // Align and Margins are left out, so editors that differ in these alone share one EDHash.
  const std::uint32_t edHash =
      HWTextCRC(Platform::FormatW(L"%s_%s_%s_%s_%s_%s", label.c_str(), type.c_str(), data.c_str(),
                                  visible.c_str(), enabled.c_str(), options.c_str()));
  control->SetPropertyUInt32(L"EDHash", edHash);
  // GetID() is the frame's ID here, which brings the frame into the text that is hashed.
  control->SetPropertyUInt32(L"UniqueID",
                             HWTextCRC(Platform::FormatW(L"%x_%x_%x", edHash, GetID(), childID)));
  return control;
}

// ---- the frame operations of the class

TXMLGUIFrameDef* TXMLClass::FindGUIFrame(const std::wstring& frameName) {
  return dynamic_cast<TXMLGUIFrameDef*>(frames_->GetInfoByID(FrameID(frameName)));
}

TXMLGUIFrameDef* TXMLClass::AddGUIFrame(xmlNode* element) {
  const std::wstring name = Platform::ToUpper(GetXMLAttributeText(this, element, L"name", L"", 0));
  const std::wstring label = GetXMLAttributeText(this, element, L"label", L"", 0);
  auto* frame = dynamic_cast<TXMLGUIFrameDef*>(frames_->InsertNewInfo(-1));
  if (!frame) return nullptr;
  frame->SetID(FrameID(name), 0);
  frame->SetPropertyText(L"Label", label);
  return frame;
}

void TXMLClass::ListGUIFrameControls(const std::wstring& frameName, Bo_ns::TObjectsList* list) {
  // A null list or an unknown frame ends the call with nothing added.
  TXMLGUIFrameDef* frame = list ? FindGUIFrame(frameName) : nullptr;
  if (!frame) return;
  THWDBObjectVector& controls = frame->GetControls();
  for (std::uint32_t i = 0; i < controls.Size(); ++i)
    if (IHWInfo* control = controls.GetInfoAt(i))
      list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(control->GetInfoObject()),
                                   static_cast<std::int32_t>(control->GetBlockObject()->GetID()),
                                   L""));
}

// The result is 0 both for an unknown frame and for a frame without controls.
std::uint32_t TXMLClass::GetGUIFrameHash(const std::wstring& frameName) {
  TXMLGUIFrameDef* frame = FindGUIFrame(frameName);
  return frame ? *frame->GetHash() : 0;
}

std::wstring TXMLClass::GetGUIFrameLabel(const std::wstring& frameName) {
  TXMLGUIFrameDef* frame = FindGUIFrame(frameName);
  // A frame the class does not have is captioned with its own name.
  return frame ? frame->GetPropertyText(L"label", nullptr, L"") : frameName;
}

}  // namespace Hwinfo_ns
