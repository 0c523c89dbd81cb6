// The view-level drawing of the GL drawer: one repaint of a view, its controls, the insert
// preview, the rubber band, the hint texts, the click-order badge and the position/size hint.
#include <algorithm>
#include <cmath>
#include <exception>

#include "Components/Controls/QRBBaseControl/QRBBaseControlIntf.h"
#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderGL.h"
#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBTFT/TFTRender.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

using Mpd_ns::ITFTControl;
using Mpd_ns::ITFTView;
using Mpd_ns::TTFTRect;
using Qrbinfo_ns::InfoFormatter;

namespace Qrbmpgl {

namespace {

// A null view, or one without a project object, yields 0, so all such views share one entry in the
// set of views being drawn.
std::uint32_t TFTViewIDOf(ITFTView* view) {
  Mpd_ns::IMPObject* object = view ? view->AsMPO() : nullptr;
  return object ? object->AsBO()->GetID() : 0;
}

// An element offers its properties through facets that may be absent; without a text facet the
// call does nothing. The converted UTF-8 string is a temporary, so the pointer is valid only until
// SetText returns.
void TFTViewSetText(Qrbtft::ITFTRenderElement* element, const std::wstring& text) {
  if (auto* facet = element->GetTextFacet()) facet->SetText(Platform::ToUtf8(text).c_str());
}

// The role is handed on as it is. Callers here pass 2 for shapes and the band's body, 4 for hint
// texts and the band, and 0xFFFF for the badge text.
void TFTViewSetColor(Qrbtft::ITFTRenderElement* element, std::uint32_t argb, std::uint32_t role) {
  if (auto* facet = element->GetColorFacet()) facet->SetColor(argb, role);
}

Bo_ns::IQRBEditObject* TFTViewEditObjectOf(ITFTControl* control) {
  Mpd_ns::IMPObject* object = control ? control->AsMPObject() : nullptr;
  return object ? object->AsEO() : nullptr;
}

// Matches by identity of the edit object, not by its content. The early return also keeps a
// control without an edit object from matching a drag source whose editObject is null.
bool TFTViewIsDragged(const TTFTDragInfo& drag, ITFTControl* control) {
  Bo_ns::IQRBEditObject* edit = TFTViewEditObjectOf(control);
  if (!edit) return false;
  return std::any_of(drag.sources.begin(), drag.sources.end(),
                     [&](const TTFTDragSource& source) { return source.editObject == edit; });
}

}  // namespace

// DrawItems sets the mark before it draws the first control and takes it away through its scope
// guard, so the two calls are always paired.
void TTFTControlGLDrawer::MarkViewDrawing(std::uint32_t viewID, bool begin) {
  if (begin) viewsDrawing_.insert(viewID);
  else viewsDrawing_.erase(viewID);
}

// Describes the nested view to be drawn next. The index is the container's object ID, which the
// hint and the rubber band mix into their item numbers so that several nested views do not share
// elements; a null container gives 0.
void TTFTControlGLDrawer::SetSubViewContext(ITFTControl* container, TGLElemInfo* element, std::uint32_t mode) {
  subView_.container = container;
  subView_.element = element;
  subView_.mode = mode;
  Mpd_ns::IMPObject* object = container ? container->AsMPObject() : nullptr;
  subView_.index = object ? object->AsBO()->GetID() : 0;
}

// Returns true when no registry flag was raised during the pass. An exception is logged and not
// passed on, and the result still comes from the flags alone, so true does not prove that the
// whole view was painted.
bool TTFTControlGLDrawer::DrawView(ITFTView* view) {
  Qrbinfo_ns::TFunctionProf profile(L"TTFTControlGLDrawer::DrawView", this, 0, true);
  if (!registry_) return true;
  // Flags left by an earlier pass must go first, or they would count in the result at the end.
  registry_->ResetFlags();
  greyed_ = host_ && (host_->GetDesignMode() & 0x06) != 0;
  try {
    if (Qrbtft::ITFTRenderWindow* window = Window()) {
      if (dynamic_cast<Basecontrol::TQRBBaseControlRenderGL*>(renderer_)) {
        // The scale is relative to 900 pixels per axis: a viewport of 1800 x 450 gives 2.0 and
        // 0.5. The view box stays the same for each size.
        window->SetScale(static_cast<float>(viewportWidth_) / 900.0f, static_cast<float>(viewportHeight_) / 900.0f);
        window->SetViewBox(0, 250, 0, 250);
      }
      // A one-shot request: the flag is taken back before the registry is emptied. This happens
      // ahead of GetViewRoot so that the pass fetches its elements from the emptied registry.
      if (renderer_ && renderer_->HasRenderFlag(kTFTRenderFlagRebuild)) {
        renderer_->SetRenderFlag(kTFTRenderFlagRebuild, false);
        registry_->Clear();
      }
    }
    GetViewRoot(view);
    // The background comes before the controls, and AfterDrawView closes the pass. An exception in
    // any of these steps skips those after it.
    DrawViewBackground(view);
    DrawItems(view);
    AfterDrawView();
  } catch (const std::exception& error) {
    std::wstring message = Platform::FromUtf8(error.what());
    // The project's own exception brings a wide message, which replaces the text converted from
    // what().
    if (auto* own = dynamic_cast<const Qrbutil_ns::Exception*>(&error)) message = own->Message();
    InfoFormatter().PrintMessage(0x402, L"Exception drawing view '%s': %s",
                                 view ? view->GetViewName().c_str() : L"(none)", message.c_str());
  }
  return registry_->GetFlags() == 0;
}

// Draws the controls first, then the preview of a pending insert, then the rubber band. Elements
// stay in the registry between repaints, so whatever is no longer shown has to be removed
// explicitly.
void TTFTControlGLDrawer::DrawItems(ITFTView* view) {
  if (!view || !registry_) return;
  const std::uint32_t viewID = TFTViewIDOf(view);
  // If drawing a control leads back to a view whose drawing is still under way, the inner call
  // ends here. Without this, a view nested in itself would recurse without end.
  if (IsViewBeingDrawn(viewID)) return;
  const std::uint32_t groupMask = GetPreviewGroupMask();
  Qrbinfo_ns::TFunctionProf profile(L"TTFTControlGLDrawer::DrawItems", this, 0, true);
  MarkViewDrawing(viewID, true);
  // The destructor clears the mark on each way out, including the early return for nested views
  // and an exception. A mark left behind would block later repaints of this view.
  struct TFTViewDrawingEnd {
    TTFTControlGLDrawer* drawer;
    std::uint32_t id;
    ~TFTViewDrawingEnd() { drawer->MarkViewDrawing(id, false); }
  } end{this, viewID};
  const bool clicked = renderer_ && renderer_->HasRenderFlag(kTFTRenderFlagClicked);
  // The click counts for one repaint only. It is read before it is cleared, so selected controls
  // of this view get mode 0x282 once, while views nested in it already find the flag gone.
  if (renderer_) renderer_->SetRenderFlag(kTFTRenderFlagClicked, false);
  TTFTDragInfo drag;
  const bool dragging = host_ && host_->GetCurrentDragObject(drag);
  // Starting from a default record keeps the kind tests below from acting on values that a refused
  // call may have left.
  if (!dragging) drag = TTFTDragInfo();
  Bo_ns::IBOBaseVector* controls = view->GetControls();
  const std::uint32_t count = controls ? controls->Size() : 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* control = dynamic_cast<ITFTControl*>(controls->GetByIndex(i));
    Mpd_ns::IMPObject* object = control ? control->AsMPObject() : nullptr;
    if (!object) continue;
    // Any common bit hides the control: filter 0x5 with mask 0x4 gives 0x4 and hides it, with mask
    // 0x2 it gives 0 and the control is drawn. The element of an earlier repaint is removed, or it
    // would remain visible.
    if (object->AsPM()->GetPropertyUInt32(L"DisplayGroupFilter") & groupMask) {
      registry_->RemoveElem(MakeElemID(ItemOf(control), 0));
      continue;
    }
    TTFTRect rect = control->GetRect(0);
    std::uint32_t mode = 0;
    // Selection is marked only while both design mode bits in 0x06 are clear, the same bits that
    // set greyed_ in DrawView.
    if (host_ && !(host_->GetDesignMode() & 0x06) && host_->IsSelected(control))
      mode = clicked ? 0x282u : kTFTModeSelected;
    if (drag.kind == 4 && TFTViewIsDragged(drag, control)) mode |= kTFTModeDragged;
    // For this kind dropW and dropH are changes in size, not a size: a control from 10 to 50 with
    // dropW 8 is drawn from 10 to 58. Left and top stay put, and the control itself is not
    // changed, only the drawn rectangle.
    if (drag.kind == 5 && TFTViewIsDragged(drag, control)) {
      rect.right += drag.dropW;
      rect.bottom += drag.dropH;
      mode |= kTFTModeDragged;
    }
    Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TTFTControlGLDrawer::DrawItems", __LINE__,
                                 L"DrawControl(DrawRect, Ctrl->GetType(), Ctrl, DM)",
                                 [&] { DrawControl(rect, control->GetControlType(), control, mode); });
  }
  // A nested view ends with its controls; the insert preview and the rubber band are drawn by the
  // outer view alone.
  if (HasSubViewContext()) return;
  // Type 0 means that there is no preview. The assignment flag marks a drag that may also land on
  // an existing control, which matters once the target is known.
  std::uint32_t insertType = 0;
  bool assignment = false;
  if (dragging && drag.kind == 1 && drag.hasTemplate) {
    insertType = drag.templateType;
  } else if (dragging && drag.sources.size() == 1) {
    const TTFTDragSource& source = drag.sources.front();
    if (source.provider) {
      Bo_ns::TObjectIDSchema* schema = source.provider->GetSchema();
      // The conditional covers the whole chain: type 2 needs a schema with both this key and this
      // name, and any other provider gives 0 and so no preview.
      insertType = schema && schema->key == 85 && std::wstring(schema->name) == L"Key Function" ? 2 : 0;
      assignment = true;
    } else if (source.logicID) {
      insertType = 1;
      assignment = true;
    }
  }
  if (!dragging) {
    for (std::uint32_t part = 0; part <= 4; ++part) registry_->RemoveElem(MakeElemID(kTFTItemNoControl, part));
  } else {
    ITFTControl* target = view->GetControlAtCell(drag.dropPoint);
    // An assignable source over a control of its own type goes to that control, so no new one is
    // previewed: a logic source (type 1) over a type 1 control sets the type to 0. A template drag
    // keeps its preview there.
    if (target && target->GetControlType() == insertType && assignment) insertType = 0;
    if (insertType != 0) {
      const TTFTRect dropRect{drag.dropX, drag.dropY, drag.dropX + drag.dropW, drag.dropY + drag.dropH};
      Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TTFTControlGLDrawer::DrawItems", __LINE__,
                                   L"DrawControl(DropRect, InsertType, NULL, DM)",
                                   [&] { DrawControl(dropRect, insertType, nullptr, kTFTModeDragged); });
    }
  }
  TTFTRect band;
  if (host_ && host_->GetRubberBand(band)) {
    // The band may be pulled in any direction. Ordering the edges keeps width and height from
    // turning negative: left 80 and right 30 become 30 and 80.
    if (band.left > band.right) std::swap(band.left, band.right);
    if (band.top > band.bottom) std::swap(band.top, band.bottom);
    DrawRubberBand(band);
  } else {
    // Part 0 is the band's body and parts 1 to 4 are its edges, as DrawRubberBand creates them.
    for (std::uint32_t part = 0; part <= 4; ++part) registry_->RemoveElem(MakeElemID(kTFTItemRubberBand, part));
  }
}

void TTFTControlGLDrawer::DrawViewBackground(ITFTView* view) {
  if (!registry_) return;
  if (!view) {
    DrawViewHint(L"No TFT View selected. Please add or select one using the list control on the left side.");
    return;
  }
  Bo_ns::IBOBaseVector* controls = view->GetControls();
  const bool hasControls = controls && controls->Size() > 0;
  if (hasControls) registry_->RemoveElem(MakeElemID(kTFTItemHint, 0));
  Mpd_ns::IMPObject* object = view->AsMPO();
  auto* file = object ? dynamic_cast<Mpd_ns::IMPFileRessourceInfo*>(object->GetReferencedObject(L"BGImage")) : nullptr;
  // Without a referenced image the span is empty, and the branch below then removes a picture left
  // from an earlier repaint.
  const std::span<const std::uint8_t> bytes =
      file ? file->GetStreamAdapter() : std::span<const std::uint8_t>();
  TGLElemInfo* area = GetViewRoot(view);
  if (!bytes.empty() && area) {
    TGLElemInfo* picture = registry_->CreateElem(MakeElemID(kTFTItemBackground, 0), area->GetElement(),
                                                 Qrbtft::kTFTKindPicture, 0);
    if (picture && picture->GetElement()) {
      Qrbtft::ITFTRenderElement* element = picture->GetElement();
      element->SetPos(0, 0);
      if (auto* image = element->GetImageFacet()) image->SetImageData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      // The picture takes the size of the view, whatever the size of the image.
      element->SetSize(static_cast<float>(view->GetWidth()), static_cast<float>(view->GetHeight()));
    }
  } else {
    registry_->RemoveElem(MakeElemID(kTFTItemBackground, 0));
  }
  if (!hasControls) DrawViewHint(L"This TFT View is empty. Drag elements from the List on the right side and place them here.");
}

void TTFTControlGLDrawer::DrawViewHint(const std::wstring& text) {
  if (!registry_) return;
  // Each nested view gets its own hint element: a container with ID 7 uses kTFTItemHint + 7, the
  // outer view uses kTFTItemHint itself.
  const std::uint32_t item = kTFTItemHint + (HasSubViewContext() ? subView_.index : 0);
  Qrbtft::ITFTRenderElement* parent = ParentElement();
  TGLElemInfo* info = registry_->CreateElem(MakeElemID(item, 0), parent, Qrbtft::kTFTKindText, 0);
  if (!info || !info->GetElement() || !parent) return;
  Qrbtft::ITFTRenderElement* element = info->GetElement();
  element->SetPos(parent->GetWidth() * 0.5f, parent->GetHeight() * 0.5f);
  if (auto* facet = element->GetTextFacet()) {
    facet->SetAlign(4);
    facet->SetFontSize(9);
  }
  TFTViewSetText(element, text);
  TFTViewSetColor(element, 0xFF000000u, 4);
}

// Expects ordered edges, as DrawItems prepares them.
void TTFTControlGLDrawer::DrawRubberBand(const TTFTRect& rect) {
  if (!registry_) return;
  const std::uint32_t item = kTFTItemRubberBand + (HasSubViewContext() ? subView_.index << 16 : 0);
  TGLElemInfo* band = registry_->CreateElem(MakeElemID(item, 0), ParentElement(), Qrbtft::kTFTKindLabel, 0);
  if (!band || !band->GetElement()) return;
  Qrbtft::ITFTRenderElement* element = band->GetElement();
  element->SetDepth(999);
  std::uint32_t mode = 0;
  // Called before the new position and size are set. The mode is needed only as an argument and is
  // not read afterwards.
  MarkIfMoved(band, rect, mode);
  element->SetPos(static_cast<float>(rect.left), static_cast<float>(rect.top));
  element->SetSize(static_cast<float>(rect.Width()), static_cast<float>(rect.Height()));
  if (auto* facet = element->GetTextFacet()) {
    facet->SetFontSize(9);
    facet->SetLayout(0);
  }
  TFTViewSetColor(element, 0x806FC0FFu, 2);
  TFTViewSetColor(element, 0xFF000000u, 4);
  if (auto* shape = element->GetShapeFacet()) shape->SetRadius(0);
  if (auto* enable = element->GetColorEnableFacet()) enable->SetFlag(true);
  const float w = element->GetWidth(), h = element->GetHeight();
  // Each row holds x, y, width and height, in the order top, right, left, bottom. The strips lie
  // inside the band: at 40 x 20 the right one starts at x 39.7 and the bottom one at y 19.7.
  const float edges[4][4] = {{0, 0, w, 0.3f}, {w - 0.3f, 0, 0.3f, h}, {0, 0, 0.3f, h}, {0, h - 0.3f, w, 0.3f}};
  for (std::uint32_t part = 1; part <= 4; ++part) {
    TGLElemInfo* edge = registry_->CreateElem(MakeElemID(item, part), element, Qrbtft::kTFTKindShape, 0);
    if (!edge || !edge->GetElement()) continue;
    const float* e = edges[part - 1];
    edge->GetElement()->SetPos(e[0], e[1]);
    edge->GetElement()->SetSize(e[2], e[3]);
    TFTViewSetColor(edge->GetElement(), 0xC04080FFu, 2);
    edge->GetElement()->SetDepth(1000);
  }
}

// Sits in the top right corner of the control's main element, so the control must have been drawn
// before; without that element nothing happens.
void TTFTControlGLDrawer::DrawClickOrderBadge(ITFTControl* control, const TTFTRect&, std::uint32_t) {
  if (!registry_ || !control) return;
  const std::uint32_t item = ItemOf(control);
  TGLElemInfo* main = registry_->FindElem(MakeElemID(item, 0));
  if (!main || !main->GetElement()) return;
  Qrbtft::ITFTRenderElement* parent = main->GetElement();
  const float w = parent->GetWidth(), h = parent->GetHeight();
  // The diameter follows the shorter side, rounded, but is at least 4: 30.4 x 12.6 gives 13, and 3
  // x 20 gives 4, which then sticks out 1 to the left of the control.
  const float d = std::max(4.0f, std::round(std::min(w, h)));
  if (TGLElemInfo* disc = registry_->CreateElem(MakeElemID(item, 10), parent, Qrbtft::kTFTKindShape, 0);
      disc && disc->GetElement()) {
    Qrbtft::ITFTRenderElement* element = disc->GetElement();
    element->SetPos(w - d, 0);
    element->SetSize(d, d);
    TFTViewSetColor(element, Qrbpaint_ns::ColorToARGB(255), 2);
    if (auto* shape = element->GetShapeFacet()) shape->SetRadius(d * 0.5f);
    element->SetDepth(1.0f);
  }
  if (TGLElemInfo* text = registry_->CreateElem(MakeElemID(item, 11), parent, Qrbtft::kTFTKindText, 0);
      text && text->GetElement()) {
    Qrbtft::ITFTRenderElement* element = text->GetElement();
    // The anchor is the centre of the disc: with w 50 and d 13 it lies at 43.5, 6.5.
    element->SetPos(w - d * 0.5f, d * 0.5f);
    if (auto* facet = element->GetTextFacet()) {
      facet->SetAlign(4);
      facet->SetFontSize(9);
    }
    element->SetDepth(2.0f);
    Bo_ns::IQRBPropertyManager* properties = control->AsMPObject()->AsPM();
    // A control without the property shows a dash, which tells it from one whose order is merely
    // empty.
    TFTViewSetText(element, properties->HasProperty(L"ClickOrderID", false)
                                ? properties->GetPropertyText(L"ClickOrderID", nullptr, L"")
                                : std::wstring(L"-"));
    TFTViewSetColor(element, Qrbpaint_ns::ColorToARGB(0), 0xFFFF);
  }
}

// Draws four guide lines through the control's edges and a frame with a text over the control. All
// sizes come from the control's main element, which must exist already.
void TTFTControlGLDrawer::DrawPosSizeHint(std::uint32_t item, std::uint32_t) {
  if (!registry_) return;
  TGLElemInfo* main = registry_->FindElem(MakeElemID(item, 0));
  if (!main || !main->GetElement()) return;
  TGLElemInfo* area = GetViewRoot(nullptr);
  if (!area || !area->GetElement()) return;
  // One tick serves all three fade values, so lines, text and frame belong to the same moment.
  const std::uint32_t tick = registry_->GetTickCount();
  const std::uint32_t guide = main->GetFadeValue(0, tick);
  const std::uint32_t text = main->GetFadeValue(1, tick);
  const std::uint32_t box = main->GetFadeValue(2, tick);
  Qrbtft::ITFTRenderElement* element = main->GetElement();
  const float x = element->GetX(), y = element->GetY(), w = element->GetWidth(), h = element->GetHeight();
  // The lines run the viewport's length so that they cross the whole visible display.
  const float vw = static_cast<float>(viewportWidth_), vh = static_cast<float>(viewportHeight_);
  // Top, bottom, left and right line as x, y, width and height. The far lines are moved in by
  // their thickness: y 20 and h 10 put the bottom one at 29.7, inside the control's edge.
  const float lines[4][4] = {{0, y, vw, 0.3f}, {0, y + h - 0.3f, vw, 0.3f}, {x, 0, 0.3f, vh}, {x + w - 0.3f, 0, 0.3f, vh}};
  for (std::uint32_t part = 1; part <= 4; ++part) {
    TGLElemInfo* line = registry_->CreateElem(MakeElemID(item, part), area->GetElement(), Qrbtft::kTFTKindShape, 0);
    if (!line || !line->GetElement()) continue;
    const float* l = lines[part - 1];
    line->GetElement()->SetPos(l[0], l[1]);
    line->GetElement()->SetSize(l[2], l[3]);
    TFTViewSetColor(line->GetElement(), guide, 2);
    line->GetElement()->SetDepth(1000);
  }
  TGLElemInfo* frame = registry_->CreateElem(MakeElemID(item, 8), element, Qrbtft::kTFTKindShape, 0);
  if (!frame || !frame->GetElement()) return;
  frame->GetElement()->SetPos(0, 0);
  frame->GetElement()->SetSize(w, h);
  frame->GetElement()->SetDepth(1000);
  TFTViewSetColor(frame->GetElement(), box, 2);
  // The label is a child of the frame, so its position is relative to the frame and it cannot
  // exist without it.
  TGLElemInfo* label = registry_->CreateElem(MakeElemID(item, 9), frame->GetElement(), Qrbtft::kTFTKindText, 0);
  if (!label || !label->GetElement()) return;
  Qrbtft::ITFTRenderElement* hint = label->GetElement();
  if (auto* facet = hint->GetTextFacet()) facet->SetAlign(4);
  hint->SetPos(w * 0.5f, h * 0.5f);
  hint->SetSize(w, h);
  if (auto* facet = hint->GetTextFacet()) facet->SetFontSize(9);
  TFTViewSetColor(hint, text, 4);
  // The top byte is the alpha value: 0x00FFFFFF is fully faded and hides the label, 0x01FFFFFF
  // still shows it.
  hint->SetVisible((text >> 24) != 0);
  auto whole = [](float value) { return static_cast<int>(std::round(value)); };
  // Rounding avoids showing 19.7 as 19. The doubled backslash is a single one in the text, as in
  // "Pos.: 12 x 20\Size: 40 x 10".
  TFTViewSetText(hint, Platform::FormatW(L"Pos.: %d x %d\\Size: %d x %d", whole(x), whole(y), whole(w), whole(h)));
}

}  // namespace Qrbmpgl
