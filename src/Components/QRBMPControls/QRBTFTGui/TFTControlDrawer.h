#pragma once
// The drawers of the TFT view designer: they turn a TFT view of the model into elements of the
// TFT renderer, element by element, once per rendered frame. ITFTControlDrawer is what the
// designer control drives; TTFTControlDrawerBase keeps the state every drawer shares (colours,
// palette, display-group mask, sizes, flags); TTFTControlGLDrawer draws through the renderer
// window of the control's GL renderer, keeps its elements in the element registry and draws
// each TFT control by its type code. Every operation runs on the thread that renders the
// designer control, under its render lock; the drawer holds no lock of its own.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Basecontrol {
class IQRBBaseControlRender;
}
namespace Bo_ns {
class IItemIDProvider;
class IItemIDRefBase;
class IQRBEditObject;
class IQRBPropertyManager;
class IBOBaseVector;
}  // namespace Bo_ns
namespace Mpd_ns {
class IGlobalData;
class IMPObject;
class ILogicID;
class IPotID;
}  // namespace Mpd_ns
namespace Qrbtft {
class ITFTRenderElement;
class ITFTRenderWindow;
}  // namespace Qrbtft
namespace Platform {
struct LocalDateTime;
}

namespace Qrbmpgl {

class TGLElemInfo;
class TQRBMPGLElemManager;
struct TTFTMeterColors;

// Screen colours 0x00BBGGRR (system colours have the sign bit).
using TTFTColor = std::int32_t;

// Indexes of the seven designer colours in front of the colour-code colours.
enum : std::uint32_t {
  kTFTColorBG = 0,
  kTFTColorGrid = 1,
  kTFTColorSelect = 2,
  kTFTColorDrop = 3,
  kTFTColorTrack = 4,
  kTFTColorDeny = 5,
  kTFTColorAllow = 6,
};

// The designer's colours: ColorBG, ColorGrid, ColorSelect, ColorDrop, ColorTrack, ColorDeny,
// ColorAllow, then one colour per colour-code ID below 128 (0 where there is no code).
struct TTFTDrawColors {
  TTFTColor colors[7] = {};
  TTFTColor codes[128] = {};
};

// Reserved items of the elements of a view.
enum : std::uint32_t {
  kTFTItemDisplayRoot = 4096,
  kTFTItemViewArea = 4097,
  kTFTItemBackground = 4098,
  kTFTItemHint = 4099,
  kTFTItemNoControl = 4102,
  kTFTItemRubberBand = 4103,
};

// Bits of the mode word of a drawn control.
enum : std::uint32_t {
  kTFTModeSelected = 0x002,
  kTFTModeAuthOverlay = 0x020,
  kTFTModeNavy = 0x040,
  kTFTModeDrop = 0x080,
  kTFTModeDragged = 0x280,
  kTFTModeHalfAlpha = 0x200,
  kTFTModeClickOrder = 0x400,
};

// Renderer flags the drawer reads: 1 the designer asks for a rebuild, 8 a left click happened.
enum : std::uint32_t { kTFTRenderFlagRebuild = 1, kTFTRenderFlagClicked = 8 };

// One dragged object of a drag: the edit object, and where it is one, the item-ID provider
// or the logic ID it is.
struct TTFTDragSource {
  Bo_ns::IQRBEditObject* editObject = nullptr;
  Bo_ns::IItemIDProvider* provider = nullptr;
  Mpd_ns::ILogicID* logicID = nullptr;
};

// The designer's current drag as the view drawing reads it: kind 1 new element, 4 move,
// 5 resize; the dragged objects ("DragSrcObjs"); the element type being inserted; the drop
// point in cells and the "DROPRECT_X"/"DROPRECT_Y"/"DROPRECT_W"/"DROPRECT_H" parameters.
struct TTFTDragInfo {
  std::uint32_t kind = 0;
  std::vector<TTFTDragSource> sources;
  bool hasTemplate = false;
  std::uint16_t templateType = 0;
  Mpd_ns::TTFTPoint dropPoint;
  std::int32_t dropX = 0;
  std::int32_t dropY = 0;
  std::int32_t dropW = 0;
  std::int32_t dropH = 0;
};

// What a drawer reads of the designer control that owns it. The control answers the drag
// under its drag lock, as a copy.
class ITFTDrawerHost {
 public:
  // Bits 0x06 mean click-order mode.
  virtual std::uint8_t GetDesignMode() = 0;
  virtual bool IsSelected(Mpd_ns::ITFTControl* control) = 0;
  // false without a drag or drop.
  virtual bool GetCurrentDragObject(TTFTDragInfo& drag) = 0;
  // The rubber band in cells, not normalised; false while none is tracked.
  virtual bool GetRubberBand(Mpd_ns::TTFTRect& rect) = 0;

 protected:
  ~ITFTDrawerHost() = default;
};

class ITFTControlDrawer {
 public:
  virtual void BeginDraw() = 0;
  virtual void EndDraw() = 0;
  // true when the frame is complete; false when a fade still runs and another frame is needed.
  virtual bool DrawView(Mpd_ns::ITFTView* view) = 0;
  // Event 1: the control's renderer has been set up.
  virtual void RendererChanged(std::int32_t event, Basecontrol::IQRBBaseControlRender* renderer) = 0;
  virtual void SetColors(const TTFTDrawColors& colors) = 0;
  virtual void SetPalette(Mpd_ns::IGlobalData* globalData, std::uint32_t paletteID) = 0;
  // 255 gives the mask 0, any other group 1 << (group & 31).
  virtual void SetPreviewGroup(std::uint32_t group) = 0;
  virtual std::uint32_t GetPreviewGroupMask() = 0;
  virtual void SetBackgroundColor(std::uint32_t argb) = 0;
  virtual void SetZoom(float zoom) = 0;
  // Keeps the zoom as a float; the double stays 1.0.
  virtual void SetZoomFixed(float zoom) = 0;
  virtual void SetCellSize(std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t third) = 0;
  virtual void SetShowZ(bool showZ) = 0;
  virtual void SetViewportSize(std::int32_t width, std::int32_t height) = 0;
  virtual void SetPaintMode(std::int32_t mode) = 0;
  virtual std::int32_t* GetPaintMode() = 0;
  virtual ~ITFTControlDrawer() = default;
};

class TTFTControlDrawerBase : public ITFTControlDrawer {
 public:
  TTFTControlDrawerBase(ITFTDrawerHost* host, Basecontrol::IQRBBaseControlRender* renderer);
  ~TTFTControlDrawerBase() override;
  TTFTControlDrawerBase(const TTFTControlDrawerBase&) = delete;
  TTFTControlDrawerBase& operator=(const TTFTControlDrawerBase&) = delete;
  virtual bool GetShowZ() { return showZ_; }

  void BeginDraw() override {}
  void EndDraw() override {}
  bool DrawView(Mpd_ns::ITFTView*) override { return true; }
  void RendererChanged(std::int32_t, Basecontrol::IQRBBaseControlRender*) override {}
  void SetColors(const TTFTDrawColors& colors) override { colors_ = colors; }
  // The palette's colour codes into the palette map; entries are replaced, never removed.
  void SetPalette(Mpd_ns::IGlobalData* globalData, std::uint32_t paletteID) override;
  void SetPreviewGroup(std::uint32_t group) override;
  std::uint32_t GetPreviewGroupMask() override { return groupMask_; }
  void SetBackgroundColor(std::uint32_t argb) override { background_ = argb; }
  void SetZoom(float zoom) override;
  void SetZoomFixed(float zoom) override;
  void SetCellSize(std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t third) override;
  void SetShowZ(bool showZ) override { showZ_ = showZ; }
  void SetViewportSize(std::int32_t width, std::int32_t height) override;
  void SetPaintMode(std::int32_t mode) override { paintMode_ = mode; }
  std::int32_t* GetPaintMode() override { return &paintMode_; }

  // Read by the tests and the drawing operations.
  const std::map<std::uint32_t, std::uint32_t>& GetPaletteMap() const { return palette_; }
  const TTFTDrawColors& GetColors() const { return colors_; }
  float GetZoom() const { return zoom_; }
  double GetZoomDouble() const { return zoomDouble_; }
  std::int32_t GetCellWidth() const { return cellWidth_; }
  std::int32_t GetCellHeight() const { return cellHeight_; }
  std::int32_t GetCellThird() const { return cellThird_; }
  std::uint32_t GetBackgroundColor() const { return background_; }
  std::uint8_t GetAlpha() const { return alpha_; }
  std::uint32_t GetFrameColor() const { return frameColor_; }
  std::uint32_t GetFrameLight() const { return frameLight_; }
  std::uint32_t GetFrameDark() const { return frameDark_; }

  // The palette entry of the index, 0xFFFFCCCC without one; with ShowZ an alpha other than
  // 255 replaces the entry's.
  std::uint32_t GetPaletteColor(std::uint32_t index, std::uint8_t alpha);
  // Grey of the mean of the brightest and darkest channel, at half the alpha.
  static std::uint32_t GreyedColor(std::uint32_t argb);
  // Alpha, frame colour and its two shades of a control about to be drawn.
  void SetupFrameColors(std::uint32_t mode, std::uint32_t typeCode);
  // Slots of the colour codes below 128 from "RGBValue"; the others 0.
  static void FillColorCodeTable(TTFTDrawColors& colors, Bo_ns::IBOBaseVector* colorCodes);

 protected:
  ITFTDrawerHost* host_;
  Basecontrol::IQRBBaseControlRender* renderer_;
  std::map<std::uint32_t, std::uint32_t> palette_;
  std::set<std::uint32_t> viewsDrawing_;
  float zoom_ = 1.0f;
  double zoomDouble_ = 1.0;
  std::int32_t viewportWidth_ = 0;
  std::int32_t viewportHeight_ = 0;
  std::int32_t cellWidth_ = 4;
  std::int32_t cellHeight_ = 4;
  std::int32_t cellThird_ = 5;
  TTFTDrawColors colors_;
  std::uint8_t alpha_ = 255;
  std::uint32_t frameColor_ = 0;
  std::uint32_t frameLight_ = 0;
  std::uint32_t frameDark_ = 0;
  std::uint32_t background_ = 0;
  std::int32_t paintMode_ = 0;
  bool showZ_ = false;
  std::uint32_t groupMask_ = 0;
};

// The container whose sub-view is being drawn; inside a container means container is set.
struct TFTSubViewContext {
  Mpd_ns::ITFTControl* container = nullptr;
  TGLElemInfo* element = nullptr;
  std::uint32_t mode = 0;
  std::uint32_t index = 0;
};

class TTFTControlGLDrawer : public TTFTControlDrawerBase {
 public:
  // The registry exists only when the renderer is the GL renderer with a window.
  TTFTControlGLDrawer(ITFTDrawerHost* host, Basecontrol::IQRBBaseControlRender* renderer);
  ~TTFTControlGLDrawer() override;

  bool DrawView(Mpd_ns::ITFTView* view) override;
  void RendererChanged(std::int32_t event, Basecontrol::IQRBBaseControlRender* renderer) override;
  // After the base: the colours into the renderer window (greyed in click-order mode), then
  // the TFT font of the project's resource files.
  void SetPalette(Mpd_ns::IGlobalData* globalData, std::uint32_t paletteID) override;

  // Draws one control (none: the insert preview) at the rectangle in cells by its type code.
  void DrawControl(const Mpd_ns::TTFTRect& rect, std::uint32_t typeCode, Mpd_ns::ITFTControl* control,
                   std::uint32_t mode);
  // The view area element (4097), made with the display root (4096) when missing.
  TGLElemInfo* GetViewRoot(Mpd_ns::ITFTView* view);
  void DrawSelectionFrame(std::uint32_t item, std::uint32_t mode);
  // Sets 0x080 when a sized element is not where the rectangle puts it.
  void MarkIfMoved(TGLElemInfo* info, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  static Mpd_ns::IPotID* GetPropAsPotID(Bo_ns::IQRBPropertyManager* properties, const std::wstring& name);
  static Bo_ns::IItemIDRefBase* GetPropAsItemIDRef(Bo_ns::IQRBPropertyManager* properties,
                                                    const std::wstring& name);

  // The view drawing.
  void DrawItems(Mpd_ns::ITFTView* view);
  void DrawViewBackground(Mpd_ns::ITFTView* view);
  void DrawViewHint(const std::wstring& text);
  void DrawRubberBand(const Mpd_ns::TTFTRect& rect);
  void DrawClickOrderBadge(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t mode);
  void DrawPosSizeHint(std::uint32_t item, std::uint32_t mode);
  void AfterDrawView() {}
  bool IsViewBeingDrawn(std::uint32_t viewID) const { return viewsDrawing_.count(viewID) != 0; }
  void MarkViewDrawing(std::uint32_t viewID, bool begin);
  void SetSubViewContext(Mpd_ns::ITFTControl* container, TGLElemInfo* element, std::uint32_t mode);
  void ClearSubViewContext() { subView_ = TFTSubViewContext(); }
  bool HasSubViewContext() const { return subView_.container != nullptr; }

  // The text elements.
  TGLElemInfo* DrawUnknownControl(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlLabel(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode,
                             const std::wstring& defaultText);
  TGLElemInfo* DrawCtrlDisplayAuto(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlTimer8800(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlUpDown(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);

  // The buttons: a key's button, the button of a button list, the display button and the
  // button grid.
  TGLElemInfo* DrawCtrlButton(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode,
                              const std::wstring& defaultText);
  TGLElemInfo* DrawCtrlBtnListBtn(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlDisplayBtn(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlBtnList2(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);

  // The level meters and the analogue clock.
  TGLElemInfo* DrawCtrlPPM(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlVUMeter(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlPPM51(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlPPMLU(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlAnalogClock(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);

  // The processing displays: equaliser and dynamics graphs, parameter displays, compressor.
  TGLElemInfo* DrawCtrlFilterGraph(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlDynGraph(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlParamDisplay(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlParamDisplayTouch(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect,
                                         std::uint32_t& mode);
  TGLElemInfo* DrawCtrlCompressor(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);

  // Knobs and bars: encoder, aux, slider (each also in a touch form) and fader.
  TGLElemInfo* DrawCtrlEncoder(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlEncoderTouch(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlAux(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlAuxTouch(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlSlider(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlFader(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);

  // The picture of a resource file and the view container, which draws another view inside it.
  TGLElemInfo* DrawCtrlPicture(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);
  TGLElemInfo* DrawCtrlContainer(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode);

  // Where the clock element takes the local date and time from: the wall clock, or the source
  // set here (null gives the wall clock back). Shared by every drawer of the process.
  using TLocalTimeSource = Platform::LocalDateTime (*)();
  static void SetLocalTimeSource(TLocalTimeSource source);

  TQRBMPGLElemManager* GetElemManager() const { return registry_.get(); }
  bool IsGreyed() const { return greyed_; }
  std::uint32_t GetFontHandle() const { return fontHandle_; }

 private:
  Qrbtft::ITFTRenderWindow* Window() const;
  // The standard element set-up of every drawing operation: alpha by "ZLevel", item, parent,
  // the element, its geometry. Null when the registry makes no element.
  TGLElemInfo* SetupElement(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t kind,
                            std::uint32_t& mode, std::uint8_t& alpha);
  std::uint32_t ItemOf(Mpd_ns::ITFTControl* control) const;
  Qrbtft::ITFTRenderElement* ParentElement();
  // The colour as handed to the renderer: greyed in click-order mode for a control outside it.
  std::uint32_t Shown(std::uint32_t argb, std::uint32_t mode) const;
  // The set-up of the graphs, parameter displays and knobs: the element and its main colour in
  // role 2, from "__color" or the index without a control.
  TGLElemInfo* SetupMainColor(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t kind,
                              std::uint32_t& mode, std::uint32_t withoutControl, std::uint8_t& alpha);
  TGLElemInfo* DrawParamDisplay(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t& mode,
                                std::int32_t touch);
  // The set-up every level meter shares: the element, the name as text and its three colours.
  TGLElemInfo* SetupMeter(Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect, std::uint32_t kind,
                          std::uint32_t& mode, const TTFTMeterColors& colors);
  std::uint8_t FontSizeOf(Mpd_ns::ITFTControl* control);
  // The size of the font the object's "FontOptions" names; 9 without one.
  static std::uint8_t FontSizeOfObject(Mpd_ns::IMPObject* object);
  void UpdateFont(Mpd_ns::IGlobalData* globalData);
  TGLElemInfo* CallDrawing(std::uint32_t typeCode, Mpd_ns::ITFTControl* control, const Mpd_ns::TTFTRect& rect,
                           std::uint32_t& mode);

  std::unique_ptr<TQRBMPGLElemManager> registry_;
  bool greyed_ = false;
  TFTSubViewContext subView_;
  std::uint32_t fontHandle_ = 0;
  const void* fontIdentity_ = nullptr;
  std::set<std::uint32_t> loggedHighIDs_;
  // The sub-view each container item showed when it was drawn last (0: none).
  std::map<std::uint32_t, std::uint32_t> containerViews_;
};

// The alpha of a control by its "ZLevel" (above 4 the last entry).
std::uint8_t AlphaByZLevel(std::uint32_t zLevel);

}  // namespace Qrbmpgl
