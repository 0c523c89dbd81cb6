// One page of a TFT assistant: its label, colour, view, container type, centre view and the
// types of its two encoders. Every change is reported to the assistant, which carries it into
// the views.
#include <iterator>
#include <string_view>

#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/ColorRef.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The pointer must have been stored as a TKeyCarrierAssistantPage, as the constructor does with
// this. A pointer to one of its bases turned into void* could come back at the wrong address.
TKeyCarrierAssistantPage* PageSelf(void* self) {
  return static_cast<TKeyCarrierAssistantPage*>(self);
}

// The references that the page reports, in the order of its record of reported values.
const wchar_t* const kReportedNames[] = {L"PageView", L"ContainerTypeID", L"CenterView",
                                         L"Encoder1Type", L"Encoder2Type"};

// Nothing is stored for the encoder elements: each read asks the assistant for the present
// control. A page without an assistant or control yields a null object, and the read still counts
// as successful.
bool EncoderElemGetter(void* self, TQRBPropertyData& out, std::uint8_t encoder) {
  TKeyCarrierAssistantPage* page = PageSelf(self);
  IKeyCarrierAssistant* assistant = page->GetAssistant();
  IMPObject* control = assistant ? assistant->GetEncoderElem(page->GetID(), encoder) : nullptr;
  out = TQRBPropertyData(control ? control->AsCO() : static_cast<IQRBClass*>(nullptr));
  return true;
}

}  // namespace

// The page starts with ID 0. CreateView looks up the template by the page's ID, so the ID has to
// be set before that call.
IQRBClass* CreateKeyCarrierAssistantPage(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TKeyCarrierAssistantPage(parent, 0, 0));
}

// Option bit 2 is set whatever the caller passes.
TKeyCarrierAssistantPage::TKeyCarrierAssistantPage(IBlockObject* owner, std::uint32_t id,
                                                   std::uint16_t options)
    : TMPXMLObject(owner, id, 1, static_cast<std::uint16_t>(options | 2), L"TFT_ASSISTANT_PAGE") {
  SetClassInfo(&CLSID_TKeyCarrierAssistantPage, TQRBVarParam());
  SetUniqueNamePrefix(L"PAGE");
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  auto named = [&](const wchar_t* type) { return ttyp(type, self, manager); };
  // Only the second callback is filled in, and both handlers act on PROP_EVENT_AFTER_CHANGE alone,
  // so the assistant hears of a change when the new value can already be read from the page.
  const tacc label(TQRBChangeCallback{}, TQRBChangeCallback{&LabelAfter, this});
  const tacc reference(TQRBChangeCallback{}, TQRBChangeCallback{&ReferenceAfter, this});
  // A lambda turned into a plain function pointer cannot capture, so each encoder has a lambda
  // with its number written in. The setter is empty because the control is changed through the
  // encoder type.
  const tacc encoder1(
      TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                   return EncoderElemGetter(s, out, 0);
                 },
                 this},
      TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  const tacc encoder2(
      TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                   return EncoderElemGetter(s, out, 1);
                 },
                 this},
      TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  // PageColor has plain access and no callback here, since its changes arrive through
  // ChildPropertyChanged. The two encoder elements have no storage and are answered by their
  // getters.
  TQRBPropertyInfoTypesEx d[] = {
      {L"PageLabel", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), label,
       &tpresPlain},
      {L"PageColor", named(L"MP5_COLOR"), tstorValue, taccReadWrite, &tpresPlain},
      {L"PageView", named(L"MP5_TFT_VIEW_ASSISTANT"), tstorValue, reference, &tpresPlain},
      {L"ContainerTypeID", named(L"MP5_TFT_VIEWTYPE"), tstorValue, reference, &tpresPlain},
      {L"CenterView", named(L"MP5_TFT_VIEW_CONTAINER"), tstorValue, reference, &tpresPlain},
      {L"Encoder1Type", named(L"MP5_TFT_ASSISTANT_ENC_TYPE"), tstorValue, reference, &tpresPlain},
      {L"Encoder1Elem", named(L"MP5_TFT_ELEM"), tstorNone, encoder1, &tpresPlain},
      {L"Encoder2Type", named(L"MP5_TFT_ASSISTANT_ENC_TYPE"), tstorValue, reference, &tpresPlain},
      {L"Encoder2Elem", named(L"MP5_TFT_ELEM"), tstorNone, encoder2, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

// Takes property 0 each time, because a removal moves the others up; an index that counted on
// would skip every second one.
TKeyCarrierAssistantPage::~TKeyCarrierAssistantPage() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// Serves reading and writing alike. The list of names fixes the order of the values in the stream,
// so a changed order would no longer fit data written before.
void TKeyCarrierAssistantPage::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, L"Values", 1, 0, -1, false);
  for (const wchar_t* name : {L"PageLabel", L"PageColor", L"PageView", L"ContainerTypeID",
                              L"CenterView", L"Encoder1Type", L"Encoder1Elem", L"Encoder2Type",
                              L"Encoder2Elem"}) {
    // The colour reference goes as its byte under the property's name: as a nested block its
    // read took no byte in the binary forms and shifted every later reference.
    if (name == std::wstring_view(L"PageColor")) {
      if (auto* color = dynamic_cast<TColorRef*>(GetPropertyObject(L"PageColor"))) {
        // Starts with the present colour, which is what a write puts out; a read replaces it with
        // the stored byte, and only then is it set back into the colour object.
        std::uint8_t byte = color->GetData();
        values->DoIOUInt8(L"PageColor", &byte);
        // Read silently: the page reports no change to its assistant while it is read.
        IQRBProperty* data = color->GetProperty(L"__color_data", false);
        if (filter->GetDirection() == BF_DIR_READ && data) {
          TQRBPropertyData value(byte);
          value.SetFlag(PD_FLAG_SILENT, true);
          data->SetValue(value);
          color->RefreshCachedValues();
        }
      }
      continue;
    }
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  }
  EndIO(values);
  // A page read back (an undo puts it back so) reports its next change against what it holds.
  if (filter->GetDirection() == BF_DIR_READ)
    for (std::size_t i = 0; i < std::size(kReportedNames); ++i)
      reported_[i] = GetPropertyUInt32(kReportedNames[i]);
}

// A label "Main" gives "TFT Assistant Main"; an empty label falls back to the name made from type
// and ID.
std::wstring TKeyCarrierAssistantPage::GetName() {
  const std::wstring label = GetLabel()->GetText();
  return label.empty() ? GetDefaultName() : L"TFT Assistant " + label;
}

// Bit 0x80 in the options of the parent vector means that the ID is shown as it is; otherwise, and
// without a parent, it is shown one higher. ID 4 thus appears as 4 or as 5.
std::wstring TKeyCarrierAssistantPage::GetDefaultName() {
  IBlockObject* vector = TBlockObject::GetParent();
  const std::uint32_t offset = vector && (vector->GetOptions() & 0x80) ? 0 : 1;
  return Platform::FormatW(L"(%s %d)", GetTypeName().c_str(),
                           static_cast<int>(GetID() + offset));
}

// The direct parent is the vector of pages and the assistant is the parent of that vector. A page
// outside such a vector gets null, and its changes are then reported to nobody.
IKeyCarrierAssistant* TKeyCarrierAssistantPage::GetAssistant() {
  IBlockObject* vector = TBlockObject::GetParent();
  return dynamic_cast<IKeyCarrierAssistant*>(vector ? vector->GetParent() : nullptr);
}

void TKeyCarrierAssistantPage::LabelAfter(void* self, IQRBProperty*, const TQRBPropertyData&,
                                          TQRBPropertyData&, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  TKeyCarrierAssistantPage* page = PageSelf(self);
  if (IKeyCarrierAssistant* assistant = page->GetAssistant())
    assistant->OnPageLabelChanged(page->GetID(), page->GetLabel()->GetText());
}

// Does not pass on which property changed, since ReportReferences finds that out by comparing.
void TKeyCarrierAssistantPage::ReferenceAfter(void* self, IQRBProperty* property,
                                              const TQRBPropertyData&, TQRBPropertyData&,
                                              int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE || !property) return;
  PageSelf(self)->ReportReferences();
}

// A reference reports its change through the page's child notification, not by its name: the
// page compares each reference with the value it last reported.
void TKeyCarrierAssistantPage::ReportReferences() {
  const auto& kNames = kReportedNames;
  // Runs parallel to kReportedNames, so an entry added or moved there must be added or moved here,
  // in reported_ and in the switch below. The encoder types are looked up as control types,
  // although their properties are declared with a type of their own.
  static const wchar_t* const kTypes[] = {L"MP5_TFT_VIEW_ASSISTANT", L"MP5_TFT_VIEWTYPE",
                                          L"MP5_TFT_VIEW_CONTAINER", L"MP5_TFT_CONTROLTYPE",
                                          L"MP5_TFT_CONTROLTYPE"};
  IKeyCarrierAssistant* assistant = GetAssistant();
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    std::uint32_t value = GetPropertyUInt32(kNames[i]);
    if (value == reported_[i]) continue;
    // Recorded before the assistant is called, so a change that the assistant makes to the page in
    // answer does not report the same value again. It is recorded without an assistant too, so old
    // changes are not made up for later.
    reported_[i] = value;
    if (!assistant) continue;
    IItemIDProvider* provider = GetReferencedProvider(kNames[i]);
    IMPProject* project = GetProject();
    // The property's provider may be missing or still belong to the former value; the register is
    // then searched for the new ID. A value of 0 means that the reference was cleared and is
    // reported as a null provider.
    if ((!provider || provider->GetID() != value) && project && project->AsIR() && value != 0)
      provider = project->AsIR()->FindProviderByTypeName(kTypes[i], &value);
    if (value == 0) provider = nullptr;
    const std::uint32_t id = GetID();
    // The cases follow the order of kReportedNames; index 3 is encoder 0 and index 4 is encoder 1.
    switch (i) {
      case 0: assistant->OnPageViewChanged(id, provider); break;
      case 1: assistant->OnContainerTypeChanged(id, provider); break;
      case 2: assistant->OnCenterViewChanged(id, provider); break;
      default: assistant->OnEncoderTypeChanged(id, i == 4 ? 1 : 0, provider); break;
    }
  }
}

// The colour object names its changed value; the property names compare without regard to case,
// so the whole name is compared that way.
void TKeyCarrierAssistantPage::ChildPropertyChanged(IQRBProperty* property,
                                                    std::uint32_t changeKinds) {
  // The kinds are compared as a whole, not bit by bit, so a notification that combines this kind
  // with another is not reported here.
  if (changeKinds == static_cast<std::uint32_t>(PROP_EVENT_AFTER_CHANGE) && property) {
    if (Platform::ToUpper(property->GetName()) == L"__COLOR_IDX") {
      if (IKeyCarrierAssistant* assistant = GetAssistant())
        assistant->OnPageColorChanged(GetID(), GetPropertyUInt8(L"PageColor.__Color_idx"));
    } else {
      // Any other child change starts the full comparison, which costs little when no reference
      // differs from its last report.
      ReportReferences();
    }
  }
  // The base class is told in each case, and only after the assistant has been.
  TMPXMLObject::ChildPropertyChanged(property, changeKinds);
}

// Adds a new view for the template that has the page's ID. Template and scheme are checked first,
// so a page without a template leaves no empty view in the scheme. An earlier view of the page is
// not removed here; that is the work of DeleteViews.
void TKeyCarrierAssistantPage::CreateView() {
  auto* assistant = dynamic_cast<TKeyCarrierAssistant*>(GetAssistant());
  Hwinfo_ns::IHWViewAssistant* definition = assistant ? assistant->GetViewAssistant() : nullptr;
  IBlockObject* found = definition ? definition->GetViewTemplates()->GetByID(GetID()) : nullptr;
  auto* viewTemplate = dynamic_cast<Hwinfo_ns::IHWInfo*>(found);
  IBaseDevice* device = GetDevice();
  ITFTScheme* scheme = device ? device->GetTFTScheme() : nullptr;
  if (!viewTemplate || !scheme) return;
  ITFTView* view = AddAssistantView(scheme);
  if (!view) return;
  // The reference may be set before the view is filled, because filling keeps the ID of the view.
  if (GetProperty(L"PageView", false))
    SetPropertyUInt32(L"PageView", view->AsMPO()->AsBO()->GetID());
  TKeyCarrierAssistant::FillViewFromTemplate(view, viewTemplate, assistant);
}

void TKeyCarrierAssistantPage::DeleteViews() {
  IBaseDevice* device = GetDevice();
  ITFTScheme* scheme = device ? device->GetTFTScheme() : nullptr;
  if (!scheme) return;
  for (const wchar_t* name : {L"PageView", L"CenterView"}) {
    const std::uint32_t id = GetPropertyUInt32(name);
    // The build gives its pages the same centre view, so another page may have deleted it already;
    // the check with GetView avoids deleting an ID that is gone.
    if (id != 0 && scheme->GetView(id)) scheme->DeleteView(id);
  }
}

}  // namespace Mpd_ns
