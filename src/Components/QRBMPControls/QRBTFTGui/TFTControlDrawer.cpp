/*
 * Turns the elements of a TFT view into elements of a GL render window, which stay registered
 * between calls under an item number and a part number. DrawControl is the entry for each control:
 * it settles the mode bits, sets the frame colours, lets CallDrawing pick the drawing by type
 * code, then adds depth, selection frame and hints. The base class holds the colours, zoom and
 * sizes which the drawings share; the GL class adds the window, its registry and the font. Palette
 * and renderer have to be set before drawing, since without a registry the drawing methods return
 * at once.
 */
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"

#include <algorithm>
#include <cmath>

#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderGL.h"
#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPFileRessourceContainer.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBTFT/TFTRender.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/Colors.h"
#include "QRBUtil/InfoFormatter.h"

using Mpd_ns::ITFTControl;
using Mpd_ns::ITFTView;
using Mpd_ns::TTFTRect;
using Qrbinfo_ns::InfoFormatter;

namespace Qrbmpgl {

namespace {

// Indexed by Z level 0 to 4: the higher the level, the more transparent the element.
constexpr std::uint8_t kTFTDrawerZAlpha[5] = {255, 125, 62, 31, 20};

// Scales the three colour channels and leaves the alpha byte alone. Each channel is rounded and
// capped at 255, so it can't spill into its neighbour: 0xC0 (192) times 1.30 is 249.6 and gives
// 250, while 0xF0 (240) times 1.30 is 312 and gives 255.
std::uint32_t TFTDrawerShade(std::uint32_t argb, double factor) {
  auto channel = [&](int shift) {
    const double value = std::round(static_cast<double>((argb >> shift) & 0xFF) * factor);
    return static_cast<std::uint32_t>(std::min(255.0, value)) << shift;
  };
  return (argb & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

// Null when there is no control or its type definition has no property interface; callers have to
// test the result.
Bo_ns::IQRBPropertyManager* TFTDrawerTypeDefOf(ITFTControl* control) {
  return control ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(control->GetElemTypeDef()) : nullptr;
}

}  // namespace

// Levels above 4 share the last entry, so level 7 reads index 4 and gives 20, and no level can
// read past the table.
std::uint8_t AlphaByZLevel(std::uint32_t zLevel) { return kTFTDrawerZAlpha[std::min<std::uint32_t>(zLevel, 4)]; }

// ---- the shared state

TTFTControlDrawerBase::TTFTControlDrawerBase(ITFTDrawerHost* host, Basecontrol::IQRBBaseControlRender* renderer)
    : host_(host), renderer_(renderer) {
  // Entries 0 and 16 exist before a palette is loaded. Entry 16 is the default frame colour in
  // SetupFrameColors and the view's background in GetViewRoot; without it both would get the
  // fallback colour of GetPaletteColor.
  palette_[0] = 0xFF8D9194u;
  palette_[16] = Qrbpaint_ns::ColorToARGB(0x808080);
}

TTFTControlDrawerBase::~TTFTControlDrawerBase() = default;

void TTFTControlDrawerBase::SetPreviewGroup(std::uint32_t group) {
  // 255 stands for no group and gives an empty mask. Other numbers set one bit, chosen by their
  // low five bits so that the shift stays below 32: group 3 gives 8, and group 33 gives 2.
  groupMask_ = group == 255 ? 0u : 1u << (group & 31);
}

void TTFTControlDrawerBase::SetZoom(float zoom) {
  zoom_ = zoom;
  zoomDouble_ = zoom;
}

// Unlike SetZoom this holds the double factor at 1.0, so the two zoom members differ on purpose
// afterwards; code that reads them must choose the right one.
void TTFTControlDrawerBase::SetZoomFixed(float zoom) {
  zoom_ = zoom;
  zoomDouble_ = 1.0;
}

void TTFTControlDrawerBase::SetCellSize(std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t third) {
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  cellThird_ = third;
}

void TTFTControlDrawerBase::SetViewportSize(std::int32_t width, std::int32_t height) {
  viewportWidth_ = width;
  viewportHeight_ = height;
}

namespace {

// Null when the global data, its palette list or the palette with this ID is missing, or when the
// object found is no colour palette.
Mpd_ns::IColorPalette* TFTDrawerFindPalette(Mpd_ns::IGlobalData* globalData, std::uint32_t paletteID) {
  Bo_ns::IBOBaseVector* palettes = globalData ? globalData->GetColorPalettes() : nullptr;
  if (!palettes) return nullptr;
  return dynamic_cast<Mpd_ns::IColorPalette*>(palettes->GetByID(paletteID));
}

// Calls the body with the ID and the RGBValue of each colour code. A missing list is an empty one,
// and entries that lack either the colour code or the property interface are skipped.
template <class F>
void TFTDrawerEachCode(Bo_ns::IBOBaseVector* codes, F&& body) {
  if (!codes) return;
  for (std::uint32_t i = 0; i < codes->Size(); ++i) {
    Bo_ns::IBlockObject* element = codes->GetByIndex(i);
    auto* code = dynamic_cast<Mpd_ns::IColorCode*>(element);
    auto* properties = dynamic_cast<Bo_ns::IQRBPropertyManager*>(element);
    if (code && properties) body(element->GetID(), properties->GetPropertyUInt32(L"RGBValue"));
  }
}

}  // namespace

// Merges the palette into the map instead of replacing it: an index the new palette doesn't define
// keeps its earlier colour, the two preset entries included. An unknown palette ID changes
// nothing.
void TTFTControlDrawerBase::SetPalette(Mpd_ns::IGlobalData* globalData, std::uint32_t paletteID) {
  Mpd_ns::IColorPalette* palette = TFTDrawerFindPalette(globalData, paletteID);
  if (!palette) return;
  TFTDrawerEachCode(palette->GetColorCodes(), [&](std::uint32_t id, std::uint32_t value) { palette_[id] = value; });
}

void TTFTControlDrawerBase::FillColorCodeTable(TTFTDrawColors& colors, Bo_ns::IBOBaseVector* colorCodes) {
  // Clearing comes first, so codes missing from the list read 0 rather than a colour of the
  // previous list; a null list leaves the whole table at 0.
  std::fill(std::begin(colors.codes), std::end(colors.codes), 0);
  TFTDrawerEachCode(colorCodes, [&](std::uint32_t id, std::uint32_t value) {
    // The ID is used directly as the array index, so the bound has to hold before the write. Codes
    // with an ID of 128 or more are left out.
    if (id < 128) colors.codes[id] = Qrbpaint_ns::ARGBToColor(value);
  });
}

// An index without an entry gives the fixed fallback colour, opaque whatever alpha was asked for.
// The alpha replaces the colour's own only while Z levels are shown, and 255 means to leave the
// colour as it is stored.
std::uint32_t TTFTControlDrawerBase::GetPaletteColor(std::uint32_t index, std::uint8_t alpha) {
  const auto found = palette_.find(index);
  std::uint32_t color = found == palette_.end() ? 0xFFFFCCCCu : found->second;
  if (found != palette_.end() && showZ_ && alpha != 255) color = (color & 0x00FFFFFFu) | std::uint32_t(alpha) << 24;
  return color;
}

// The grey is the midpoint of the strongest and the weakest channel, and the alpha is halved. For
// 0xFF204080 that is (0x80 + 0x20) / 2 = 0x50 with alpha 127.5 rounded to 0x80, giving 0x80505050.
// The multiplication copies the grey byte into all three channels.
std::uint32_t TTFTControlDrawerBase::GreyedColor(std::uint32_t argb) {
  const std::uint32_t r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
  const std::uint32_t grey = (std::max({r, g, b}) + std::min({r, g, b})) >> 1;
  const auto alpha = static_cast<std::uint32_t>(std::round((argb >> 24) * 0.5));
  return alpha << 24 | grey * 0x010101u;
}

// Sets alpha_ and the three frame colours for one control, overwriting those of the control
// before, so it has to run anew for each control. The first match wins: selected, then navy, then
// drop, then the fixed colour of type 2, then palette entry 16. A selected element that is also
// marked as dropped therefore shows the selection colour.
void TTFTControlDrawerBase::SetupFrameColors(std::uint32_t mode, std::uint32_t typeCode) {
  alpha_ = (mode & kTFTModeHalfAlpha) ? 196 : 255;
  std::uint32_t frame;
  if (mode & kTFTModeSelected) frame = Qrbpaint_ns::ColorToARGB(colors_.colors[kTFTColorSelect]);
  else if (mode & kTFTModeNavy) frame = Qrbpaint_ns::ColorToARGB(0x800000);
  else if (mode & kTFTModeDrop) frame = Qrbpaint_ns::ColorToARGB(colors_.colors[kTFTColorDrop]);
  else if (typeCode == 2) frame = Qrbpaint_ns::ColorToARGB(0xC0C0C0);
  else frame = GetPaletteColor(16, 255);
  // A frame colour of pure black is raised to 0x010101 for the shading, since a zero channel stays
  // zero under any factor. frameColor_ below still uses the unraised colour.
  const std::uint32_t shaded = (frame & 0x00FFFFFFu) == 0 ? frame | 0x010101u : frame;
  // For the default grey 0x808080 (128 per channel) the light edge is 166 and the dark edge 90.
  // Both keep the alpha of the frame colour; only frameColor_ takes alpha_.
  frameLight_ = TFTDrawerShade(shaded, 1.30);
  frameDark_ = TFTDrawerShade(shaded, 0.70);
  frameColor_ = (frame & 0x00FFFFFFu) | std::uint32_t(alpha_) << 24;
}

// ---- the GL drawer

namespace {

// Null for a renderer that isn't the GL one, and for no renderer at all.
Qrbtft::ITFTRenderWindow* TFTDrawerWindowOf(Basecontrol::IQRBBaseControlRender* renderer) {
  auto* gl = dynamic_cast<Basecontrol::TQRBBaseControlRenderGL*>(renderer);
  return gl ? gl->GetWindow() : nullptr;
}

}  // namespace

TTFTControlGLDrawer::TTFTControlGLDrawer(ITFTDrawerHost* host, Basecontrol::IQRBBaseControlRender* renderer)
    : TTFTControlDrawerBase(host, renderer) {
  // Without a GL window the registry stays null and the drawer draws nothing; RendererChanged can
  // make the registry later, once a window arrives.
  if (Qrbtft::ITFTRenderWindow* window = TFTDrawerWindowOf(renderer))
    registry_ = std::make_unique<TQRBMPGLElemManager>(window);
}

TTFTControlGLDrawer::~TTFTControlGLDrawer() {
  // The font goes first, while the handle can still be returned to the window it came from;
  // renderer_ is kept current by RendererChanged for this.
  if (fontHandle_ != 0)
    if (Qrbtft::ITFTRenderWindow* window = TFTDrawerWindowOf(renderer_)) window->RemoveFont(fontHandle_);
  registry_.reset();
}

// The registry is the one source for the current window, so a drawer without a registry has no
// window either.
Qrbtft::ITFTRenderWindow* TTFTControlGLDrawer::Window() const {
  return registry_ ? registry_->GetRenderer() : nullptr;
}

void TTFTControlGLDrawer::RendererChanged(std::int32_t event, Basecontrol::IQRBBaseControlRender* renderer) {
  // Only event 1 brings a new renderer into use here; other events just pass through to the base
  // class. The comparison with Window() has to come before SetRenderer, because afterwards the
  // registry would already answer with the new window and the old font handle would seem valid.
  if (event == 1) {
    Qrbtft::ITFTRenderWindow* window = TFTDrawerWindowOf(renderer);
    // A font handle names a font of the window it was added to, and a window removes its own
    // fonts when it goes: another window, or none, starts without one.
    if (window != Window()) {
      fontHandle_ = 0;
      fontIdentity_ = nullptr;
    }
    renderer_ = renderer;
    // An existing registry is told about a null window too, while a new one is made only for a
    // real window.
    if (registry_) registry_->SetRenderer(window);
    else if (window) registry_ = std::make_unique<TQRBMPGLElemManager>(window);
  }
  TTFTControlDrawerBase::RendererChanged(event, renderer);
}

// Loads the colours twice: the base map keeps the true values, and the window's table gets them
// greyed when the design mode has bit 2 or 4 set. The greying is decided by the mode at the time
// of this call. Without a window or a palette only the base step counts, and the font isn't
// touched.
void TTFTControlGLDrawer::SetPalette(Mpd_ns::IGlobalData* globalData, std::uint32_t paletteID) {
  TTFTControlDrawerBase::SetPalette(globalData, paletteID);
  Qrbtft::ITFTRenderWindow* window = Window();
  Mpd_ns::IColorPalette* palette = TFTDrawerFindPalette(globalData, paletteID);
  if (!window || !palette) return;
  const bool greyed = host_ && (host_->GetDesignMode() & 0x06) != 0;
  TFTDrawerEachCode(palette->GetColorCodes(), [&](std::uint32_t id, std::uint32_t value) {
    window->DefineColor(greyed ? GreyedColor(value) : value, id);
  });
  // Committed once after the loop, so the window takes over the palette as a whole and not colour
  // by colour.
  window->CommitColors();
  UpdateFont(globalData);
}

namespace {

// The font file: ID 1000 of the first resource set of the project's resource files.
Mpd_ns::TMPFileRessourceStream* TFTDrawerFontFile(Mpd_ns::IGlobalData* globalData) {
  auto* object = globalData ? dynamic_cast<Mpd_ns::IMPObject*>(globalData->AsBO()) : nullptr;
  Mpd_ns::IMPProject* project = object ? object->GetProject() : nullptr;
  Mpd_ns::IExtraData* extra = project ? project->GetExtraData() : nullptr;
  Mpd_ns::IMPFileManager* files = extra ? extra->GetFileManager() : nullptr;
  auto* set = files ? dynamic_cast<Mpd_ns::TMPFileSet*>(files->FindFileSet(0)) : nullptr;
  return set ? set->GetStreamByID(1000) : nullptr;
}

}  // namespace

void TTFTControlGLDrawer::UpdateFont(Mpd_ns::IGlobalData* globalData) {
  Qrbtft::ITFTRenderWindow* window = Window();
  Mpd_ns::TMPFileRessourceStream* file = TFTDrawerFontFile(globalData);
  const std::uint32_t size = file ? file->GetSize() : 0;
  if (fontHandle_ != 0) {
    // The font is recognised by its resource stream object and not by its bytes: as long as the
    // same object is found and isn't empty, the loaded font stays and repeated palette calls cost
    // no reload.
    if (file && file == fontIdentity_ && size > 0) return;
    window->RemoveFont(fontHandle_);
    InfoFormatter().PrintMessage(0x405, L"Font removed from OGL Renderer");
    fontHandle_ = 0;
    fontIdentity_ = nullptr;
    return;
  }
  if (!file || size == 0) return;
  Bo_ns::TQRBMemoryStream* bytes = file->GetStream() ? file->GetStream()->GetStream() : nullptr;
  if (!bytes || !bytes->Memory()) return;
  const std::uint32_t handle = window->AddFont(bytes->Memory(), size);
  // A handle of 0 means failure. Handle and identity then stay unset, so the next call tries to
  // add the font again.
  if (handle != 0) {
    fontHandle_ = handle;
    fontIdentity_ = file;
    InfoFormatter().PrintMessage(0x405, L"Font added to OGL Renderer");
  } else {
    InfoFormatter().PrintMessage(0x405, L"Font could not be added to OGL Renderer");
  }
}

// Builds the registry number of a control: its ID in the low 16 bits and, inside a sub view, the
// sub view's index above them. ID 5 in the sub view with index 2 gives 0x20005, so equal IDs in
// different sub views don't share elements. Index 0 adds nothing.
std::uint32_t TTFTControlGLDrawer::ItemOf(ITFTControl* control) const {
  std::uint32_t item = kTFTItemNoControl;
  if (control && control->AsMPObject()) item = control->AsMPObject()->AsBO()->GetID();
  if (subView_.container) item += subView_.index << 16;
  return item;
}

// New elements hang below the container's element while a sub view is drawn, otherwise below the
// view area, which is made here if it doesn't exist yet.
Qrbtft::ITFTRenderElement* TTFTControlGLDrawer::ParentElement() {
  if (subView_.container && subView_.element) return subView_.element->GetElement();
  TGLElemInfo* area = GetViewRoot(nullptr);
  return area ? area->GetElement() : nullptr;
}

// Elements that take part in the click order keep their true colours while the rest of the view is
// greyed, which makes them stand out.
std::uint32_t TTFTControlGLDrawer::Shown(std::uint32_t argb, std::uint32_t mode) const {
  return greyed_ && !(mode & kTFTModeClickOrder) ? GreyedColor(argb) : argb;
}

// Finds or makes the two fixed elements: the display root and, inside it, the area of the view,
// which is returned. The view matters only when the area is first made; later calls don't resize
// it. Without a view the area takes the root's 250 x 250, so the call that passes the view should
// come before ParentElement makes the area with null.
TGLElemInfo* TTFTControlGLDrawer::GetViewRoot(ITFTView* view) {
  if (!registry_) return nullptr;
  TGLElemInfo* root = registry_->FindElem(MakeElemID(kTFTItemDisplayRoot, 0));
  if (!root) {
    root = registry_->CreateElem(MakeElemID(kTFTItemDisplayRoot, 0), nullptr, Qrbtft::kTFTKindShape, 0);
    if (!root || !root->GetElement()) return nullptr;
    Qrbtft::ITFTRenderElement* element = root->GetElement();
    element->SetPos(0, 0);
    element->SetDepth(0);
    element->SetSize(250, 250);
    if (auto* color = element->GetColorFacet()) color->SetColor(Qrbpaint_ns::ColorToARGB(0x808080), 2);
  }
  TGLElemInfo* area = registry_->FindElem(MakeElemID(kTFTItemViewArea, 0));
  if (!area) {
    area = registry_->CreateElem(MakeElemID(kTFTItemViewArea, 0), root->GetElement(), Qrbtft::kTFTKindShape, 0);
    if (!area || !area->GetElement()) return nullptr;
    Qrbtft::ITFTRenderElement* element = area->GetElement();
    element->SetPos(0, 0);
    element->SetDepth(1.0f);
    if (view) element->SetSize(static_cast<float>(view->GetWidth()), static_cast<float>(view->GetHeight()));
    else element->SetSize(root->GetElement()->GetWidth(), root->GetElement()->GetHeight());
  }
  // Set on every call and not just at creation, so an area that already exists follows a change of
  // palette entry 16.
  if (auto* color = area->GetElement()->GetColorFacet()) color->SetColor(GetPaletteColor(16, 255), 2);
  return area;
}

// Adds or removes the two marks of an item as children of its main element, part 0: the selection
// frame is part 6, the overlay part 5. The main element must exist already, because the sizes come
// from it; otherwise nothing happens.
void TTFTControlGLDrawer::DrawSelectionFrame(std::uint32_t item, std::uint32_t mode) {
  if (!registry_) return;
  TGLElemInfo* main = registry_->FindElem(MakeElemID(item, 0));
  if (!main || !main->GetElement()) return;
  Qrbtft::ITFTRenderElement* parent = main->GetElement();
  if (mode & kTFTModeSelected) {
    TGLElemInfo* frame = registry_->CreateElem(MakeElemID(item, 6), parent, Qrbtft::kTFTKindShape, 0);
    if (frame && frame->GetElement()) {
      Qrbtft::ITFTRenderElement* element = frame->GetElement();
      // Child positions count from the parent's corner. One cell more on each side lets the frame
      // show around the element: a 20 x 10 element gets a 22 x 12 frame at (-1, -1).
      element->SetPos(-1, -1);
      element->SetSize(parent->GetWidth() + 2, parent->GetHeight() + 2);
      std::uint32_t color = Qrbpaint_ns::ColorToARGB(colors_.colors[kTFTColorSelect]);
      // With Z levels shown the frame is half transparent.
      if (showZ_) color = (color & 0x00FFFFFFu) | 0x80000000u;
      if (auto* facet = element->GetColorFacet()) facet->SetColor(color, 2);
      element->SetDepth(-1.0f);
    }
  } else {
    // Elements outlive the call that made them, so a mark whose mode bit is gone has to be taken
    // away explicitly or it would stay on screen.
    registry_->RemoveElem(MakeElemID(item, 6));
  }
  if (mode & kTFTModeAuthOverlay) {
    TGLElemInfo* overlay = registry_->CreateElem(MakeElemID(item, 5), parent, Qrbtft::kTFTKindShape, 0);
    if (overlay && overlay->GetElement()) {
      Qrbtft::ITFTRenderElement* element = overlay->GetElement();
      // The overlay lies one cell inside the element, 18 x 8 for a 20 x 10 element, and its alpha
      // of 0x40 lets the drawing show through.
      element->SetPos(1, 1);
      element->SetSize(parent->GetWidth() - 2, parent->GetHeight() - 2);
      if (auto* facet = element->GetColorFacet()) facet->SetColor(0x40FF0000u, 2);
      element->SetDepth(2.0f);
    }
  } else {
    registry_->RemoveElem(MakeElemID(item, 5));
  }
}

// Compares the place the element still has with the one it is about to get and sets the drop bit
// if they differ. An element without a size hasn't been laid out yet and isn't marked. The mode is
// a reference, so the bit reaches the caller and the later steps of DrawControl.
void TTFTControlGLDrawer::MarkIfMoved(TGLElemInfo* info, const TTFTRect& rect, std::uint32_t& mode) {
  Qrbtft::ITFTRenderElement* element = info ? info->GetElement() : nullptr;
  if (!element || element->GetWidth() <= 0 || element->GetHeight() <= 0) return;
  if (element->GetX() != static_cast<float>(rect.left) || element->GetY() != static_cast<float>(rect.top) ||
      element->GetWidth() != static_cast<float>(rect.Width()) ||
      element->GetHeight() != static_cast<float>(rect.Height()))
    mode |= kTFTModeDrop;
}

// Null both when the property is missing and when its object is of another kind, so callers need a
// single test.
Mpd_ns::IPotID* TTFTControlGLDrawer::GetPropAsPotID(Bo_ns::IQRBPropertyManager* properties,
                                                    const std::wstring& name) {
  if (!properties || !properties->HasProperty(name.c_str(), false)) return nullptr;
  return dynamic_cast<Mpd_ns::IPotID*>(properties->GetPropertyObject(name, false));
}

Bo_ns::IItemIDRefBase* TTFTControlGLDrawer::GetPropAsItemIDRef(Bo_ns::IQRBPropertyManager* properties,
                                                               const std::wstring& name) {
  if (!properties || !properties->HasProperty(name.c_str(), false)) return nullptr;
  return dynamic_cast<Bo_ns::IItemIDRefBase*>(properties->GetPropertyObject(name, false));
}

// Common start of a drawing: reads the Z level into the alpha, gets part 0 of the control below
// the current parent and places it in the rectangle. Without a control the level counts as 0,
// which gives alpha 255. It can return null, and callers must check that before they add parts.
TGLElemInfo* TTFTControlGLDrawer::SetupElement(ITFTControl* control, const TTFTRect& rect, std::uint32_t kind,
                                               std::uint32_t& mode, std::uint8_t& alpha) {
  if (!registry_) return nullptr;
  Bo_ns::IQRBPropertyManager* properties = control && control->AsMPObject() ? control->AsMPObject()->AsPM() : nullptr;
  alpha = AlphaByZLevel(properties ? properties->GetPropertyUInt32(L"ZLevel") : 0);
  Qrbtft::ITFTRenderElement* parent = ParentElement();
  TGLElemInfo* info = registry_->CreateElem(MakeElemID(ItemOf(control), 0), parent, kind, mode);
  if (!info || !info->GetElement()) return nullptr;
  // Has to come before SetPos and SetSize; after them the old place is lost and no move would be
  // found.
  MarkIfMoved(info, rect, mode);
  info->GetElement()->SetPos(static_cast<float>(rect.left), static_cast<float>(rect.top));
  info->GetElement()->SetSize(static_cast<float>(rect.Width()), static_cast<float>(rect.Height()));
  return info;
}

std::uint8_t TTFTControlGLDrawer::FontSizeOf(ITFTControl* control) {
  return FontSizeOfObject(control ? control->AsMPObject() : nullptr);
}

// Falls back to 9 points when there is no object, no FontOptions property, or the reference leads
// to no font with properties.
std::uint8_t TTFTControlGLDrawer::FontSizeOfObject(Mpd_ns::IMPObject* object) {
  if (!object || !object->AsPM()->HasProperty(L"FontOptions", false)) return 9;
  Bo_ns::IItemIDProvider* font = object->GetReferencedProvider(L"FontOptions");
  Bo_ns::IQRBPropertyManager* fontProperties = font ? font->GetPropertyManager() : nullptr;
  if (!fontProperties) return 9;
  return static_cast<std::uint8_t>(fontProperties->GetPropertyInt32(L"Points"));
}

// Picks the drawing method for a type code and runs it under one exception guard. Some codes share
// a method, such as 8 and 32 or 11, 30 and 31; a code without a method of its own ends in
// DrawUnknownControl. The text goes into the error report, so it has to be kept in step with the
// method chosen.
TGLElemInfo* TTFTControlGLDrawer::CallDrawing(std::uint32_t typeCode, ITFTControl* control, const TTFTRect& rect,
                                              std::uint32_t& mode) {
  const wchar_t* text = L"NewElem = DrawUnknownControl(Ctrl, aRect, aMode)";
  TGLElemInfo* (TTFTControlGLDrawer::*draw)(ITFTControl*, const TTFTRect&, std::uint32_t&) =
      &TTFTControlGLDrawer::DrawUnknownControl;
  // Label and button drawings take an extra text argument and don't fit the member pointer, so
  // flags select them instead.
  bool label = false;
  bool button = false;
  switch (typeCode) {
    case 1: text = L"NewElem = DrawCtrlLabel(Ctrl, aRect, aMode)"; label = true; break;
    case 2: text = L"NewElem = DrawCtrlButton(Ctrl, aRect, aMode, L\"Button\")"; button = true; break;
    case 3: text = L"NewElem = DrawCtrlAnalogClock(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlAnalogClock; break;
    case 4: text = L"NewElem = DrawCtrlPPM(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlPPM; break;
    case 20: text = L"NewElem = DrawCtrlBtnListBtn(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlBtnListBtn; break;
    case 21: text = L"NewElem = DrawCtrlDisplayBtn(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlDisplayBtn; break;
    case 22: text = L"NewElem = DrawCtrlPPMLU(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlPPMLU; break;
    case 23: text = L"NewElem = DrawCtrlPPM51(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlPPM51; break;
    case 24: text = L"NewElem = DrawCtrlBtnList2(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlBtnList2; break;
    case 29: text = L"NewElem = DrawCtrlVUMeter(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlVUMeter; break;
    case 5: text = L"NewElem = DrawCtrlTimer8800(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlTimer8800; break;
    // Type 6 has no drawing: null makes DrawControl skip mode and depth for it.
    case 6: return nullptr;
    case 7: text = L"NewElem = DrawCtrlDisplayAuto(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlDisplayAuto; break;
    case 14: text = L"NewElem = DrawCtrlUpDown(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlUpDown; break;
    // The other types keep their call texts; they draw as an element of unknown type.
    case 8: case 32: text = L"NewElem = DrawCtrlFilterGraph(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlFilterGraph; break;
    case 9: case 33: text = L"NewElem = DrawCtrlDynGraph(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlDynGraph; break;
    case 10: text = L"NewElem = DrawCtrlParamDisplay(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlParamDisplay; break;
    case 11: case 30: case 31: text = L"NewElem = DrawCtrlEncoder(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlEncoder; break;
    case 12: text = L"NewElem = DrawCtrlAux(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlAux; break;
    case 13: text = L"NewElem = DrawCtrlCompressor(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlCompressor; break;
    case 16: text = L"NewElem = DrawCtrlParamDisplayTouch(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlParamDisplayTouch; break;
    case 17: text = L"NewElem = DrawCtrlEncoderTouch(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlEncoderTouch; break;
    case 18: text = L"NewElem = DrawCtrlAuxTouch(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlAuxTouch; break;
    case 19: text = L"NewElem = DrawCtrlBtnList(Ctrl, aRect, aMode)"; break;
    case 25: text = L"NewElem = DrawCtrlFader(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlFader; break;
    case 26: text = L"NewElem = DrawCtrlSlider(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlSlider; break;
    case 27: text = L"NewElem = DrawCtrlPicture(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlPicture; break;
    case 28: text = L"NewElem = DrawCtrlContainer(Ctrl, aRect, aMode)"; draw = &TTFTControlGLDrawer::DrawCtrlContainer; break;
    default: break;
  }
  // Built before the try block so that the handler can still use it.
  Qrbutil_ns::TQRBExceptionStruct report(__FILE__, "TTFTControlGLDrawer::DrawControl", __LINE__, text);
  try {
    if (label) return DrawCtrlLabel(control, rect, mode, L"");
    if (button) return DrawCtrlButton(control, rect, mode, L"Button");
    return (this->*draw)(control, rect, mode);
  } catch (...) {
    // The original exception is reported here, while it is still current; the caller then gets a
    // new one that carries only the call text.
    Qrbutil_ns::QRBDebug_ReportCurrentException(&report);
    throw Qrbutil_ns::Exception(text);
  }
}

void TTFTControlGLDrawer::DrawControl(const TTFTRect& rect, std::uint32_t typeCode, ITFTControl* control,
                                      std::uint32_t mode) {
  if (control) {
    // The control's own type overrides the argument, which therefore counts only for drawings
    // without a control.
    typeCode = control->GetControlType();
    Bo_ns::IQRBPropertyManager* type = TFTDrawerTypeDefOf(control);
    // The click order bit needs both a design mode with bit 2 or 4 and a type that has the
    // ClickOrderAllowed property.
    if (host_ && (host_->GetDesignMode() & 0x06) && type && type->HasProperty(L"ClickOrderAllowed", false))
      mode |= kTFTModeClickOrder;
  }
  const std::uint32_t item = ItemOf(control);
  // The sub view index in the upper bits is masked off so that the bare ID is compared. Drawing
  // such an ID would overwrite elements like the display root or the view area.
  if (control && (item & 0xFFFF) >= kTFTItemDisplayRoot) {
    // Its elements would be the view's own reserved ones.
    if (loggedHighIDs_.insert(item).second)
      InfoFormatter().PrintMessage(0x402, L"TFT element ID %u is not drawn: IDs from 4096 are the view's own",
                                   item & 0xFFFF);
    return;
  }
  // Controls inside a sub view are never shown as selected: the bit is cleared before the frame
  // colours are chosen, and the frame, hint and badge steps at the end are skipped for them.
  if (subView_.container) mode &= ~kTFTModeSelected;
  SetupFrameColors(mode, typeCode);
  TGLElemInfo* info = CallDrawing(typeCode, control, rect, mode);
  Mpd_ns::IMPObject* object = control ? control->AsMPObject() : nullptr;
  // Depth is the Z level plus 100, so level 3 gives 103; a drawing without an object gets 999.
  const float depth = object ? static_cast<float>(object->AsPM()->GetPropertyUInt32(L"ZLevel")) + 100.0f : 999.0f;
  if (info && info->GetElement()) {
    // The mode is stored after the drawing because CallDrawing may have added bits to it, such as
    // the drop bit of MarkIfMoved.
    info->SetMode(mode);
    info->GetElement()->SetDepth(depth);
  }
  if (!subView_.container) {
    // Comes after CallDrawing, since the frame looks up the control's main element and takes its
    // size.
    DrawSelectionFrame(item, mode);
    DrawPosSizeHint(item, mode);
    if (mode & kTFTModeClickOrder) DrawClickOrderBadge(control, rect, mode);
  }
}

}  // namespace Qrbmpgl
