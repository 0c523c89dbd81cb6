// A view that a TFT assistant shows as a page: the assistant is found through the references of
// the assistant-view kind that point at the view, and the page gives the view its name.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Parts/HWViewTemplate.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/RegisteredValues.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Project/MPObjectFilters.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// References whose type filters for assistant views: a page's "PageView", an assistant's
// "ActiveView".
class TAssistantViewReferences : public IItemIDRefFilter {
 public:
  bool Accept(IItemIDRefBase* reference) override {
    IQRBItemIDDef* definition = reference ? reference->GetDefinition() : nullptr;
    return definition && definition->GetFilter() == &MPObjectFilters().assistantTFTViews;
  }
};

IKeyCarrierAssistant* AssistantOfOwner(IBlockObject* owner) {
  if (!owner) return nullptr;
  if (auto* unit = dynamic_cast<IIOUnit*>(owner))
    return unit->GetKeyCarrierAssistant();
  if (auto* page = dynamic_cast<IKeyCarrierAssistantPage*>(owner)) return page->GetAssistant();
  if (auto* assistant = dynamic_cast<IKeyCarrierAssistant*>(owner)) return assistant;
  return dynamic_cast<IKeyCarrierAssistant*>(owner->GetParent());
}

}  // namespace

IKeyCarrierAssistant* TTFTView::GetAssistant(Hwinfo_ns::IHWViewTemplate** viewTemplate,
                                             std::int32_t* index) {
  if (viewTemplate) *viewTemplate = nullptr;
  if (index) *index = -1;
  IKeyCarrierAssistant* assistant = nullptr;
  if (IItemIDProvider* provider = GetItemIDProvider()) {
    TAssistantViewReferences filter;
    TRegisteredValues references;
    provider->GetReferences(references, &filter);
    for (IRegisteredValue* reference : references) {
      assistant = AssistantOfOwner(reference ? reference->GetOwner() : nullptr);
      if (assistant) break;
    }
  }
  if (!assistant || !viewTemplate) return assistant;
  const std::int32_t position = assistant->GetPageIndexOfView(this);
  if (index) *index = position;
  // A page's view is built from the template with the page's ID.
  Hwinfo_ns::IHWViewAssistant* definition = assistant->GetViewAssistant();
  IBlockObject* page =
      position >= 0 ? assistant->GetPages()->GetByIndex(static_cast<std::uint32_t>(position))
                    : nullptr;
  if (definition && page)
    *viewTemplate =
        dynamic_cast<Hwinfo_ns::IHWViewTemplate*>(definition->GetViewTemplates()->GetByID(page->GetID()));
  return assistant;
}

bool TTFTView::IsAssistantView() {
  IItemIDProvider* provider = GetItemIDProvider();
  if (!provider) return false;
  TAssistantViewReferences filter;
  TRegisteredValues references;
  provider->GetReferences(references, &filter);
  return !references.empty();
}

// A view's name is asked while the scheme's views list is held (its stream, an undo's copy of
// the list), and a unit's assistant pages come before that list. So the page is found through its
// "PageView" reference to the view, which takes neither the pages list nor the views list; only a
// view that several pages show goes the long way, which names the first of them by position.
std::wstring TTFTView::GetName() {
  if (IItemIDProvider* provider = GetItemIDProvider()) {
    TAssistantViewReferences filter;
    TRegisteredValues references;
    provider->GetReferences(references, &filter);
    TKeyCarrierAssistantPage* shown = nullptr;
    int pages = 0;
    for (IRegisteredValue* reference : references) {
      auto* page =
          dynamic_cast<TKeyCarrierAssistantPage*>(reference ? reference->GetOwner() : nullptr);
      if (page && page->GetAssistant()) {
        shown = page;
        ++pages;
      }
    }
    if (pages == 0) return TKeyCarrier::GetName();
    if (pages == 1) return shown->GetName();
  }
  Hwinfo_ns::IHWViewTemplate* viewTemplate = nullptr;
  std::int32_t index = -1;
  IKeyCarrierAssistant* assistant = GetAssistant(&viewTemplate, &index);
  if (assistant && index >= 0) return assistant->GetPageLabel(static_cast<std::uint32_t>(index));
  return TKeyCarrier::GetName();
}

}  // namespace Mpd_ns
