// Building a TFT assistant from a view assistant of the hardware database: the container type,
// the container views, the pages, their views with controls and flexible key positions, the
// own keys of the key elements and the encoder controls of a page.
#include <string>

#include "HWDB/XMLParser/Parts/HWAssistedKey.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Parts/HWViewElem.h"
#include "HWDB/XMLParser/Parts/HWViewTemplate.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/SyncObject.h"
#include "services/QRBParser.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Values compared with the elemtype that a template element states: keys and containers get extra
// treatment in FillViewFromTemplate, while EncoderElement searches a template by the encoder
// value.
constexpr std::uint32_t kBuildElemKey = 2;
constexpr std::uint32_t kElemEncoder = 11;
constexpr std::uint32_t kElemContainer = 28;
// MakeControl passes this one rectangle for each control, so controls of one view start on top of
// each other until something else, such as the configstr run by the callers, places them.
const TTFTRect kNewControlRect{1, 1, 10, 10};

// A dynamic_cast of null is null, so the result of a failed GetByID can be passed in directly and
// comes out as null.
Hwinfo_ns::IHWInfo* BuildInfoOf(IBlockObject* object) {
  return dynamic_cast<Hwinfo_ns::IHWInfo*>(object);
}

// A missing info reads as 0 and cannot be told from a property that holds 0.
std::uint32_t Value(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  return info ? info->GetPropertyManager()->GetPropertyUInt32(name) : 0;
}

std::wstring Text(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  return info ? info->GetPropertyManager()->GetPropertyValueText(name, 0, L"") : std::wstring();
}

// 0 stands for no ID; MakeControl then leaves the new control the ID it was created with.
std::uint32_t IDOf(Hwinfo_ns::IHWInfo* info) {
  IBlockObject* object = info ? info->GetBlockObject() : nullptr;
  return object ? object->GetID() : 0;
}

// Runs a text from the database as parser statements with the given object as their context; an
// empty text or a null context does nothing.
void Apply(const std::wstring& text, IQRBClass* context) {
  if (!text.empty() && context) Qrbparser::ExecuteText(text.c_str(), context);
}

// The numbers of a value list; a term that is no number counts by its caption.
std::vector<std::uint32_t> ListNumbers(Hwinfo_ns::IHWViewAssistant* definition,
                                       const wchar_t* name) {
  std::vector<std::uint32_t> numbers;
  TObjectsList list(nullptr, name);
  definition->ListTerms(name, list);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const TListObject& item = list.GetItemConst(i);
    std::uint32_t value = static_cast<std::uint32_t>(item.GetValue());
    const std::wstring caption = item.GetCaption();
    // A caption made up only of digits wins over the value of the item: value 3 with caption "12"
    // counts as 12, while an empty caption or one such as "Page A" leaves 3.
    if (!caption.empty() && caption.find_first_not_of(L"0123456789") == std::wstring::npos)
      value = static_cast<std::uint32_t>(std::stoul(caption));
    numbers.push_back(value);
  }
  return numbers;
}

// Joins the captions in list order, so "A" and "B" give "A, B". An empty list gives an empty text,
// which Apply skips.
std::wstring JoinedCaptions(Hwinfo_ns::IHWViewAssistant* definition, const wchar_t* name) {
  TObjectsList list(nullptr, name);
  definition->ListTerms(name, list);
  std::wstring text;
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    if (i) text += L", ";
    text += list.GetItemConst(i).GetCaption();
  }
  return text;
}

// A break anywhere in the chain from view to project gives null, which MakeControl and
// FillViewFromTemplate take as a reason to stop before they change the view.
IItemRegister* ItemsOf(ITFTView* view) {
  IMPProject* project = view && view->AsMPO() ? view->AsMPO()->GetProject() : nullptr;
  return project ? project->AsIR() : nullptr;
}

// Null means that the object offers no provider; GiveID then sets the block ID directly.
IItemIDProvider* ProviderOf(IMPObject* object) {
  auto* providing = dynamic_cast<IItemIDProviding*>(object);
  return providing ? providing->GetItemIDProvider() : nullptr;
}

// The ID through the object's item-ID provider where it has one: references to the object find
// it by the provider's registered ID, which a plain change of the block ID leaves behind.
void GiveID(IMPObject* object, IItemIDProvider* provider, std::uint32_t id) {
  if (provider) provider->ChangeID(id);
  // Covers both an object without a provider and a block ID that still differs after ChangeID; an
  // ID that is already right is not set a second time.
  if (object->AsBO()->GetID() != id) object->AsBO()->SetID(id, 0);
}

// A control of the element type in the standard rectangle, carrying the element's ID; null
// when the project knows no control class of that type.
ITFTControl* MakeControl(ITFTView* view, std::uint32_t type, std::uint32_t elementID) {
  IItemRegister* items = ItemsOf(view);
  auto* tftView = dynamic_cast<TTFTView*>(view);
  // The type is looked up before AddControl runs, so an unknown type leaves the view without a
  // half-made control.
  if (!items || !tftView || !items->FindProviderByTypeName(L"MP5_TFT_CONTROLTYPE", &type))
    return nullptr;
  ITFTControl* control = tftView->AddControl(static_cast<std::uint16_t>(type), kNewControlRect, -1);
  IMPObject* object = control ? control->AsMPObject() : nullptr;
  // The element's ID is given only while no control of the view holds it. Later lookups find the
  // control of an element by that ID, so a control that is to be replaced must be removed before
  // its successor is made.
  if (object && elementID != 0 && !view->GetControl(elementID))
    GiveID(object, ProviderOf(object), elementID);
  return control;
}

// The flexible key position of the element's link ID, bound to the control.
void BindFlexKey(ITFTView* view, Hwinfo_ns::IHWInfo* element, ITFTControl* control) {
  auto* positions = dynamic_cast<TMPObjectVec*>(view->GetFlexKeyPosInfos());
  IMPObject* object = control ? control->AsMPObject() : nullptr;
  if (!positions || !object) return;
  const std::uint32_t link = Value(element, L"LinkID");
  // A position that already has the link ID is bound again to the new control instead of a second
  // one being added for the same link.
  auto* position = dynamic_cast<IMPObject*>(static_cast<IBOBaseVector*>(positions)->GetByID(link));
  if (!position) position = positions->InsertNewObject(-1);
  if (!position) return;
  position->AsBO()->SetID(link, 0);
  // The position stores the control's block ID as a number, so the binding has to follow
  // MakeControl, which may still change that ID.
  position->AsPM()->SetPropertyUInt32(L"TftElemID", object->AsBO()->GetID());
}

}  // namespace

// The scheme's own append leaves a new view without an ID of its own; the pages and the
// container elements refer to their views by ID, so each gets a free one.
ITFTView* AddAssistantView(ITFTScheme* scheme) {
  IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  if (!views) return nullptr;
  // Takes the lowest free ID from 1 to 254: with 1, 2 and 4 in use the new view gets 3. When none
  // is free the search ends at 255 and the result is null, so callers must test it.
  std::uint32_t id = 1;
  while (id < 255 && views->GetByID(id)) ++id;
  ITFTView* view = id < 255 ? scheme->AddView(id) : nullptr;
  // The ID is compared again after AddView, because the new view may not carry the requested one;
  // GiveID then also brings its provider into line.
  if (view && view->AsMPO() && view->AsMPO()->AsBO()->GetID() != id)
    GiveID(view->AsMPO(), ProviderOf(view->AsMPO()), id);
  return view;
}

// Rebuilds the view from the template: the old controls go, type, design and label are set, and
// each enabled element becomes a control with its own key or binding where its type asks for one.
// The view keeps its ID. Without an assistant the controls are still made, but no own keys are
// looked up or added.
void TKeyCarrierAssistant::FillViewFromTemplate(ITFTView* view, Hwinfo_ns::IHWInfo* viewTemplate,
                                                TKeyCarrierAssistant* assistant) {
  IItemRegister* items = ItemsOf(view);
  auto* tftView = dynamic_cast<TTFTView*>(view);
  auto* elements = dynamic_cast<Hwinfo_ns::IHWViewTemplate*>(viewTemplate);
  if (!items || !tftView || !elements) return;
  std::uint32_t viewType = Value(viewTemplate, L"viewtype");
  std::uint32_t design = Value(viewTemplate, L"designtype");
  IItemIDProvider* typeItem = items->FindProviderByTypeName(L"MP5_TFT_VIEWTYPE", &viewType);
  IItemIDProvider* designItem = items->FindProviderByTypeName(L"MP5_TFT_PREVIEW", &design);
  IIOUnit* unit = assistant ? assistant->GetIOUnit() : nullptr;
  const std::uint8_t group = unit ? unit->AsMPO()->AsPM()->GetPropertyUInt8(L"TFTGroup") : 0;
  // This is the last check that can refuse the template, and it stands before the controls are
  // cleared, so a view type unknown to the project leaves the view as it was. An unknown design is
  // no reason to refuse; the view just keeps its present one.
  if (!typeItem) return;
  // The view's own ClearControls also gives up the view's ID, which its page refers to.
  if (auto* controls = dynamic_cast<TMPObjectVec*>(view->GetControls())) controls->Clear();
  tftView->SetPropertyUInt32(L"viewtype", typeItem->GetID());
  if (designItem) tftView->SetPropertyUInt32(L"DesignType", designItem->GetID());
  tftView->SetLabel(Text(viewTemplate, L"viewname"));
  const std::uint32_t viewID = tftView->GetID();
  IBOBaseVector* list = elements->GetElements();
  for (std::uint32_t i = 0; i < list->Size(); ++i) {
    Hwinfo_ns::IHWInfo* element = BuildInfoOf(list->GetByIndex(i));
    // Bit 0 of options decides whether an element is built: 1 and 3 give a control, 0 and 2 are
    // passed over.
    if (!element || !(Value(element, L"options") & 1)) continue;
    const std::uint32_t type = Value(element, L"elemtype");
    if (type == kBuildElemKey && assistant) {
      // The key element names its assisted key by linkid. An own key found under the ID of that
      // key is used again, and one is appended only when none is found, so filling a further view
      // need not add the key twice.
      Hwinfo_ns::IHWViewAssistant* definition = assistant->GetViewAssistant();
      Hwinfo_ns::IHWAssistedKey* assisted =
          definition ? definition->FindKey(Value(element, L"linkid")) : nullptr;
      Hwinfo_ns::IHWInfo* keyInfo = assisted ? assisted->GetHWInfo() : nullptr;
      if (keyInfo) {
        IKey* own = assistant->FindOwnKey(IDOf(keyInfo));
        if (!own) own = assistant->AppendAssistedKey(keyInfo, nullptr);
        auto* object = own ? const_cast<IMPObject*>(own->AsMPO()) : nullptr;
        // Only a key that has the property takes the group, which is that of the assistant's IO
        // unit, or 0 when there is no unit.
        if (object && object->AsPM()->GetProperty(L"TFTGroup", false))
          object->AsPM()->SetPropertyUInt8(L"TFTGroup", group);
      }
    }
    // The control does not depend on the key step above: a key element whose assisted key was not
    // found still gets its control. An element that yields no control is skipped and the rest go
    // on.
    ITFTControl* control = MakeControl(view, type, IDOf(element));
    if (!control) continue;
    IMPObject* object = control->AsMPObject();
    // Packs the view ID into the upper 16 bits and the element ID into the lower 16: view 3 and
    // element 5 give 0x30005, or 196613. An element ID above 65535 would run into the view's half.
    if (type == kElemContainer)
      object->AsPM()->SetPropertyUInt32(L"ContainerIDProvider", (viewID << 16) | IDOf(element));
    if (type == kBuildElemKey) BindFlexKey(view, element, control);
    // Runs last here, so the statements meet a control that already has its ID, its container
    // number or its key position, and they have the final say on its properties.
    Apply(Text(element, L"configstr"), object->AsCO());
  }
}

// Builds in the order of dependence: the container type, the container views that use it, the
// pages, then their views and references. False is returned only when the definition's info or the
// scheme is missing; a template that is not found or a view that cannot be added is skipped, and
// the result is still true.
bool TKeyCarrierAssistant::BuildFromTemplate(Hwinfo_ns::IHWViewAssistant* definition) {
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetHWInfo() : nullptr;
  IBaseDevice* device = GetDevice();
  ITFTScheme* scheme = device ? device->GetTFTScheme() : nullptr;
  if (!info || !scheme) return false;
  assistantID_ = IDOf(info);
  // The scheme records its new views itself, not its new container type.
  if (IQRBUndoRecorder* undo = GetUndoManager())
    if (auto* types = dynamic_cast<IBlockObject*>(scheme->GetContainerTypes()))
      undo->SaveObject(types, L"Add TFT Container Type", L"", L"");
  ITFTContainerType* containerType = scheme->FindOrAddContainerType(0, 0, true);
  IMPObject* typeObject = containerType ? containerType->AsMPObject() : nullptr;
  // The captions form one text that is run on the container type itself. If no type could be had,
  // typeID stays 0, and the container views and pages below are given 0.
  if (typeObject) Apply(JoinedCaptions(definition, L"container_viewtype"), typeObject->AsCO());
  const std::uint32_t typeID = typeObject ? typeObject->AsBO()->GetID() : 0;

  IBOBaseVector* templates = definition->GetViewTemplates();
  ITFTView* centerView = nullptr;
  for (std::uint32_t id : ListNumbers(definition, L"container_templates")) {
    Hwinfo_ns::IHWInfo* viewTemplate = BuildInfoOf(templates->GetByID(id));
    if (!viewTemplate) continue;
    ITFTView* view = AddAssistantView(scheme);
    if (!view) continue;
    FillViewFromTemplate(view, viewTemplate, this);
    // Must follow FillViewFromTemplate, which sets viewtype from the template and would overwrite
    // the container type.
    view->AsMPO()->AsPM()->SetPropertyUInt32(L"viewtype", typeID);
    // The last view built wins: with container templates 4 and 7 both views are made, and the one
    // from 7 becomes the centre view of the pages.
    centerView = view;
  }

  // A page takes the number of its template as its ID, and the next loop, CreateView and
  // EncoderElement all find the template through it: page 5 is built from template 5.
  for (std::uint32_t id : ListNumbers(definition, L"page_templates")) {
    IBlockObject* page = pages_.InsertNew(-1);
    if (page) page->SetID(id, 0);
  }
  for (std::uint32_t i = 0; i < pages_.Size(); ++i) {
    auto* page = dynamic_cast<TKeyCarrierAssistantPage*>(pages_.GetByIndex(i));
    if (!page) continue;
    Hwinfo_ns::IHWInfo* viewTemplate = BuildInfoOf(templates->GetByID(page->GetID()));
    if (!viewTemplate) continue;
    page->CreateView();
    // CreateView sets PageView before it fills the view, so a report raised by that change comes
    // while the view has no controls yet. This call reports the view once they exist.
    OnPageViewChanged(page->GetID(), page->GetReferencedProvider(L"PageView"));
    page->SetPropertyText(L"PageLabel", Text(viewTemplate, L"viewname"));
    page->SetPropertyUInt8(L"PageColor.__color_idx",
                           static_cast<std::uint8_t>(Value(viewTemplate, L"Color")));
    page->SetPropertyUInt32(L"ContainerTypeID", typeID);
    if (centerView)
      page->SetPropertyUInt32(L"CenterView", centerView->AsMPO()->AsBO()->GetID());
  }
  // Comes after the loop, when the pages have received their views.
  SelectDefaultView(true);
  return true;
}

// The page's template is the one its views are built from: the template with the page's ID.
Hwinfo_ns::IHWInfo* TKeyCarrierAssistant::EncoderElement(std::uint32_t pageID,
                                                        std::uint8_t encoder, ITFTView** view) {
  TKeyCarrierAssistantPage* page = FindPage(pageID);
  Hwinfo_ns::IHWViewAssistant* definition = GetViewAssistant();
  // The view is handed out before the template is searched, so it can be set although the result
  // is null; InsertEncoder therefore tests both.
  if (view) *view = ViewOfPage(page);
  auto* viewTemplate = page && definition
                           ? dynamic_cast<Hwinfo_ns::IHWViewTemplate*>(
                                 BuildInfoOf(definition->GetViewTemplates()->GetByID(pageID)))
                           : nullptr;
  // The encoder number counts from 0: the page asks with 0 for Encoder1Elem and with 1 for
  // Encoder2Elem.
  Hwinfo_ns::IHWViewElem* element = viewTemplate ? viewTemplate->FindElem(kElemEncoder, encoder) : nullptr;
  return element ? element->GetHWInfo() : nullptr;
}

// Replaces the control of an encoder. The old control is removed first and a new one is made only
// for a type with an ID other than 0, so a null type just clears the encoder and returns null.
IMPObject* TKeyCarrierAssistant::InsertEncoder(std::uint32_t pageID, std::uint8_t encoder,
                                               IItemIDProvider* type) {
  Qrbutil_ns::TBAutoLock lock(this, true,
                              QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent InsertEncoder"));
  ITFTView* view = nullptr;
  Hwinfo_ns::IHWInfo* element = EncoderElement(pageID, encoder, &view);
  if (!view || !element) return nullptr;
  // The old control has to go before MakeControl runs, since that gives the element's ID only when
  // no control holds it.
  if (ITFTControl* existing = FindElementControl(view, IDOf(element)))
    if (IMPObject* object = existing->AsMPObject())
      if (auto* controls = dynamic_cast<TMPObjectVec*>(view->GetControls()))
        controls->DeleteObject(object->AsBO());
  if (!type || type->GetID() == 0) return nullptr;
  ITFTControl* control = MakeControl(view, type->GetID(), IDOf(element));
  IMPObject* object = control ? control->AsMPObject() : nullptr;
  if (object) Apply(Text(element, L"configstr"), object->AsCO());
  return object;
}

// Finds the control as InsertEncoder does and removes it; a page without that encoder, or an
// encoder without a control, leaves nothing to do.
void TKeyCarrierAssistant::DeleteEncoder(std::uint32_t pageID, std::uint8_t encoder) {
  Qrbutil_ns::TBAutoLock lock(this, true,
                              QRB_LOCK_SITE("QRBMPData/KeyCarrierAssistent DeleteEncoder"));
  ITFTView* view = nullptr;
  Hwinfo_ns::IHWInfo* element = EncoderElement(pageID, encoder, &view);
  ITFTControl* control = element ? FindElementControl(view, IDOf(element)) : nullptr;
  auto* controls = view ? dynamic_cast<TMPObjectVec*>(view->GetControls()) : nullptr;
  if (control && control->AsMPObject() && controls)
    controls->DeleteObject(control->AsMPObject()->AsBO());
}

// Searches by the element's ID at each call and keeps no pointer, so the answer is still right
// after InsertEncoder has exchanged the control.
IMPObject* TKeyCarrierAssistant::GetEncoderElem(std::uint32_t pageID, std::uint8_t encoder) {
  ITFTView* view = nullptr;
  Hwinfo_ns::IHWInfo* element = EncoderElement(pageID, encoder, &view);
  ITFTControl* control = element ? FindElementControl(view, IDOf(element)) : nullptr;
  return control ? control->AsMPObject() : nullptr;
}

IKey* TKeyCarrierAssistant::GetOrCreateElementControl(Hwinfo_ns::IHWInfo* element) {
  ITFTView* view = GetActiveView();
  if (!view || !element) return nullptr;
  ITFTControl* control = FindElementControl(view, IDOf(element));
  // Only a new control gets the configstr and the key position; one that already exists is
  // returned with whatever settings it has by now.
  if (!control) {
    control = MakeControl(view, Value(element, L"elemtype"), IDOf(element));
    if (!control) return nullptr;
    Apply(Text(element, L"configstr"), control->AsMPObject()->AsCO());
    BindFlexKey(view, element, control);
  }
  return control->GetKey();
}

// Works on the active view only, as GetOrCreateElementControl does, so controls for the same
// element in other views stay.
void TKeyCarrierAssistant::DeleteElementControl(Hwinfo_ns::IHWInfo* element) {
  ITFTView* view = GetActiveView();
  ITFTControl* control = element ? FindElementControl(view, IDOf(element)) : nullptr;
  auto* controls = view ? dynamic_cast<TMPObjectVec*>(view->GetControls()) : nullptr;
  if (control && control->AsMPObject() && controls)
    controls->DeleteObject(control->AsMPObject()->AsBO());
}

}  // namespace Mpd_ns
