// The drawing operations of the GL drawer for the picture (an image of the project's resource
// files, or a placeholder text) and the view container, which draws another view of the scheme
// inside its element. Containers do not nest: inside a sub-view a container shows its name. Each
// returns the record of the control's main element, or null.
#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBTFT/TFTRender.h"

using Mpd_ns::ITFTControl;
using Mpd_ns::ITFTView;
using Mpd_ns::TTFTRect;

namespace Qrbmpgl {

namespace {

Bo_ns::IQRBPropertyManager* TFTFramePropertiesOf(ITFTControl* control) {
  Mpd_ns::IMPObject* object = control ? control->AsMPObject() : nullptr;
  return object ? object->AsPM() : nullptr;
}

std::uint32_t TFTFrameViewID(ITFTView* view) {
  Mpd_ns::IMPObject* object = view ? view->AsMPO() : nullptr;
  return object ? object->AsBO()->GetID() : 0;
}

// The view a container shows: its container type's view when the type's "Intention" is 0, else
// the view "ViewID" names; null for neither.
ITFTView* TFTFrameSubView(ITFTControl* control) {
  Bo_ns::IQRBPropertyManager* properties = TFTFramePropertiesOf(control);
  if (!properties) return nullptr;
  Mpd_ns::ITFTScheme* scheme = control->GetScheme();
  Bo_ns::IBlockObject* type = nullptr;
  if (properties->HasProperty(L"ContainerTypeID", false)) {
    const std::uint32_t id = properties->GetPropertyUInt32(L"ContainerTypeID");
    Bo_ns::IBOBaseVector* types = scheme && id != 0 ? scheme->GetContainerTypes() : nullptr;
    type = types ? types->GetByID(id) : nullptr;
  }
  auto* containerType = dynamic_cast<Mpd_ns::ITFTContainerType*>(type);
  auto* typeProperties = dynamic_cast<Bo_ns::IQRBPropertyManager*>(type);
  if (containerType && typeProperties && typeProperties->GetPropertyUInt8(L"Intention") == 0)
    return containerType->GetFirstSubView();
  if (!properties->HasProperty(L"ViewID", false)) return nullptr;
  // The number names a view of the container's own scheme: every device numbers its views alike.
  const std::uint32_t id = properties->GetPropertyUInt32(L"ViewID");
  return scheme && id != 0 ? scheme->GetView(id) : nullptr;
}

}  // namespace

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlPicture(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  Bo_ns::IQRBPropertyManager* properties = TFTFramePropertiesOf(control);
  const std::uint32_t position =
      properties && properties->HasProperty(L"position", false) ? properties->GetPropertyUInt16(L"position") : 0;
  auto* file = properties ? dynamic_cast<Mpd_ns::IMPFileRessourceInfo*>(control->AsMPObject()->GetReferencedObject(L"Image"))
                          : nullptr;
  const std::span<const std::uint8_t> bytes = file ? file->GetStreamAdapter() : std::span<const std::uint8_t>();
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, Qrbtft::kTFTKindPicture, mode, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  Qrbtft::ITFTImageFacet* image = element->GetImageFacet();
  if (image) image->SetImagePosition(position);
  const std::uint32_t placeholder = MakeElemID(ItemOf(control), 7);
  if (!bytes.empty()) {
    if (image) image->SetImageData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    registry_->RemoveElem(placeholder);
    return info;
  }
  if (image) image->SetImageData(nullptr, 0);
  TGLElemInfo* text = registry_->CreateElem(placeholder, element, Qrbtft::kTFTKindLabel, 0);
  if (text && text->GetElement()) {
    Qrbtft::ITFTRenderElement* label = text->GetElement();
    label->SetPos(1, 1);
    label->SetSize(static_cast<float>(rect.Width() - 2), static_cast<float>(rect.Height() - 2));
    if (auto* facet = label->GetTextFacet()) facet->SetText("(No image selected)");
    if (auto* facet = label->GetColorFacet()) {
      facet->SetColor(Shown(0xFFFFFFFFu, mode), 2);
      facet->SetColor(Shown(0xFF000000u, mode), 4);
    }
  }
  return info;
}

TGLElemInfo* TTFTControlGLDrawer::DrawCtrlContainer(ITFTControl* control, const TTFTRect& rect, std::uint32_t& mode) {
  std::wstring text = control ? control->GetName() : std::wstring(L"TFT View Container");
  // Inside a sub-view a container shows only its name.
  const bool nested = HasSubViewContext();
  ITFTView* subView = nested ? nullptr : TFTFrameSubView(control);
  const bool recursive = subView && IsViewBeingDrawn(TFTFrameViewID(subView));
  if (recursive)
    text = L"!!! Can NOT RECURSIVE render SubView/" + (subView->AsMPO() ? subView->AsMPO()->GetDescriptionText() : std::wstring());
  const bool drawSubView = subView && !recursive;
  // A container that shows another view than before, or none now, drops the old view's elements.
  const std::uint32_t item = ItemOf(control);
  const std::uint32_t shownView = drawSubView ? TFTFrameViewID(subView) : 0;
  if (!nested && registry_) {
    auto last = containerViews_.find(item);
    if (last != containerViews_.end() && last->second != shownView && last->second != 0)
      registry_->RemoveElem(MakeElemID(item, 0));
    containerViews_[item] = shownView;
  }
  std::uint8_t alpha = 255;
  TGLElemInfo* info = SetupElement(control, rect, Qrbtft::kTFTKindLabel, mode, alpha);
  if (!info) return nullptr;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  if (auto* facet = element->GetColorFacet()) {
    facet->SetColor(Shown(GetPaletteColor(7, alpha), mode), 2);
    facet->SetColor(Shown(0xFF000000u, mode), 4);
  }
  Qrbtft::ITFTTextFacet* facet = element->GetTextFacet();
  if (!drawSubView) {
    if (facet) facet->SetText(Platform::ToUtf8(text).c_str());
    return info;
  }
  if (facet) facet->SetText("");
  SetSubViewContext(control, info, mode);
  struct TFTFrameContextEnd {
    TTFTControlGLDrawer* drawer;
    std::uint32_t& mode;
    const TFTSubViewContext& context;
    ~TFTFrameContextEnd() {
      mode = context.mode;
      drawer->ClearSubViewContext();
    }
  } end{this, mode, subView_};
  DrawItems(subView);
  return info;
}

}  // namespace Qrbmpgl
