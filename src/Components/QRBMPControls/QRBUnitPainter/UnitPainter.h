#pragma once
// TQRBUnitPainter: the owner-drawn control that shows the drawing of one hardware part (an I/O
// unit, a console module or a panel) from the paint commands of the part's view, with the
// unit's keys, displays, encoders, connectors and the embedded views of its sub-units. This
// unit holds the control as a whole (properties, events, modes, life cycle, the database and
// the commands client); UnitPainterView.cpp builds the part view.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmdStorage.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitsEditViewIntf.h"
#include "QRBUtil/SyncObject.h"

class QPainter;
class QScrollBar;

namespace Bo_ns {
class IBlockObject;
}
namespace Hwinfo_ns {
class IHWInfoDB;
class IHWPartInfo;
class IHWPaintCmd;
}  // namespace Hwinfo_ns
namespace Mpd_ns {
class IIOUnit;
class ITFTView;
}
namespace Qrbapp {
class MessageWindow;
}

namespace Unitpainter_ns {

struct TPaintCmdListContext;
class TUPGraphics;

// Painter modes: single bits, the same in the enabled and the active set.
enum TUPainterEditMode : std::uint32_t {
  upeOff = 0,
  upeMoveCmds = 0x1,
  upePan = 0x2,
  upeZoom = 0x4,
  upeNetConnect = 0x8,
  upeAutoFit = 0x10,
  upeAutoCenter = 0x20,
  upeSetViewPos = 0x40,
  upeMoveCmdsInten = 0x80,
  upePanOnKey = 0x100,
  upeMounting = 0x200,
  upeZoomClipRect = 0x400,
  upeAuthorizedKey = 0x800,
  upeShowCmdInfo = 0x1000,
};
// Active-mode bits without enumerator.
constexpr std::uint32_t UPM_MULTISELECT = 0x2000;
constexpr std::uint32_t UPM_PANNING = 0x4000;
constexpr std::uint32_t UPM_TEMPMOUNTING = 0x8000;
constexpr std::uint32_t UPM_APPSTATE = 0x10000;
// What the active set may take of the enabled set at the start.
constexpr std::uint32_t UPM_ACTIVE_AT_START = 0x19074;

// Show kinds.
constexpr std::int32_t UPSK_NOTHING = 1;
constexpr std::int32_t UPSK_PART = 2;
constexpr std::int32_t UPSK_UNIT = 4;

// Messages of the painter.
constexpr std::uint32_t QRB_WM_UPDATE_SCROLLBARS = 0x5803;
constexpr std::uint32_t QRB_WM_APPSTATE = 1034;

// The record that message 1034's first parameter points to.
struct TQRBAppStateMsg {
  std::uint32_t Value1 = 0;
  std::uint16_t State = 0;
  std::uint32_t Value2 = 0;
};

// "Off" ... "ShowCmdInfo"; "UP_EDITMODE_UNKNOWN(0x%08X)" for any other value.
std::wstring EditModeToStr(std::uint32_t mode);
// The enumerator names of the bits 0x1 to 0x1000, joined by ", "; "upeOff" for 0.
std::wstring PainterModesToStr(std::uint32_t modes);
// "Unknown", "SingleCmdMove", ... "UserGrpCmdMove"; "INVALID" outside 0..5.
const wchar_t* CmdMoveKindToStr(std::int32_t kind);

// A formatter selector: the commands of the item whose category is in the mask take the
// formatter's colours.
struct TUPFormatterIS {
  Mpd_ns::TUnitItemIdent Ident;
  std::uint32_t CategoryMask = 0;
  std::int16_t FormatterIndex = -2;
};

// One hit area of a rendering pass, in drawing units.
struct TUPCellAction {
  enum : std::uint32_t { Click = 1, DblClick = 2, RClick = 4, DragOver = 8 };
  Qrbpaint_ns::TQRBRect Rect;
  TPaintCmd* Command = nullptr;
  std::uint32_t Kinds = 0;
  bool DragOverEnabled = true;
};

class TQRBUnitPainter : public Basecontrol::TQRBBaseControl,
                        public TQRBUnitsEditViewInterf,
                        public IQRBUnitPainterCmdsClient {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TQRBUnitPainter* sender)>;

  // designing: built as the form designer builds it (no scroll bars, fit-to-view on).
  explicit TQRBUnitPainter(QWidget* owner = nullptr, bool designing = false);
  ~TQRBUnitPainter() override;

  void AfterConstruction() override;
  void InitPainter();

  // ---- the database and the commands client
  void SetDataBase(Hwinfo_ns::IHWInfoDB* db);
  Hwinfo_ns::IHWInfoDB* GetDataBase();
  void SetCommandsClient(IQRBUnitPainterCmdsClient* client);
  IQRBUnitPainterCmdsClient* GetCommandsClient();

  // ---- the part view
  bool SetPartView(Bo_ns::IBlockObject* unit, Hwinfo_ns::IHWPartInfo* part, bool autoFit,
                   const Qrbpaint_ns::TQRBPointF& viewPos, float zoom, std::uint32_t viewTypeID);
  void EmbedView(TEmbedViewContext& context, Bo_ns::IBlockObject* unit,
                 Hwinfo_ns::IHWPartInfo* part, const TEmbedOffsets* offsets,
                 const Mpd_ns::TUnitItemIdent& embedIdent, std::uint16_t embedPort,
                 const Mpd_ns::TUnitItemIdent& ownIdent, std::int32_t x, std::int32_t y);
  bool EmbedSubUnit(TEmbedViewContext& context, TPaintCmd& command, Hwinfo_ns::IHWPartInfo* part,
                    std::int32_t x, std::int32_t y, Bo_ns::IBlockObject* unit);
  bool CheckPortFilter(TEmbedViewContext& context, std::uint32_t port, Bo_ns::IBlockObject* unit);
  void AddStdKeys(TEmbedViewContext& context, Hwinfo_ns::IHWPartInfo* part,
                  Bo_ns::IBlockObject* unit, const TEmbedOffsets* offsets, std::uint32_t& counter,
                  std::int32_t x, std::int32_t y, const Mpd_ns::TUnitItemIdent& embedIdent,
                  const Mpd_ns::TUnitItemIdent& ownIdent);
  void AddStdDisplays(TEmbedViewContext& context, Hwinfo_ns::IHWPartInfo* part,
                      Bo_ns::IBlockObject* unit, const TEmbedOffsets* offsets,
                      std::uint32_t& counter, std::int32_t x, std::int32_t y,
                      const Mpd_ns::TUnitItemIdent& embedIdent,
                      const Mpd_ns::TUnitItemIdent& ownIdent);
  void AddStdEncoders(TEmbedViewContext& context, Hwinfo_ns::IHWPartInfo* part,
                      Bo_ns::IBlockObject* unit, const TEmbedOffsets* offsets,
                      std::uint32_t& counter, std::int32_t x, std::int32_t y,
                      const Mpd_ns::TUnitItemIdent& embedIdent,
                      const Mpd_ns::TUnitItemIdent& ownIdent);
  TPaintCmd* AddRectCmd(TPaintCmdStorage& storage, const Qrbpaint_ns::TQRBRect& rect,
                        std::uint32_t fillColor, const Qrbpaint_ns::TQRBPointF& rotationCenter,
                        float angle, std::int32_t storageKind, std::int32_t drawOrder,
                        const Mpd_ns::TUnitItemIdent& item, std::uint32_t category,
                        std::uint32_t penColor);
  // Logs the commands filed by embedding key.
  void DumpPaintCmdsMap();

  // ---- accessors
  Bo_ns::IBlockObject* GetDrawUnit();
  Hwinfo_ns::IHWPartInfo* GetDrawPartInfo();
  std::uint32_t GetViewTypeID();
  void* GetDragImages() { return nullptr; }
  TPaintCmdStorage& GetStorage() { return FStorage; }
  Qrbutil_ns::TQRBSyncObject& GetLock() { return FLock; }
  std::int32_t GetShowKind();
  Qrbpaint_ns::TQRBRect GetDiagramRect();
  std::int32_t GetCmdMoveKind() { return FCmdMoveKind; }
  std::int32_t GetDefaultCmdMoveKind() { return FDefaultCmdMoveKind; }
  std::uint32_t GetConCircleWidth() { return FConCircleWidth; }
  std::uint32_t GetConSensOffset() { return FConSensOffset; }
  TUPCmdFormatters& GetFormatters() { return FFormatters; }
  bool IsInitialized() const { return FInitialized; }
  bool IsDesigning() const { return FDesigning; }
  QScrollBar* GetHScrollBar() const { return FHScrollBar; }
  QScrollBar* GetVScrollBar() const { return FVScrollBar; }
  bool IsAppMsgRegistered() const { return FAppMsgRegistered; }

  // ---- published properties
  std::wstring IFTypeFilter;
  bool CacheWMFBitmaps = true;
  bool ScrollbarsEnabled = true;
  bool GetFitToView();
  void SetFitToView(bool on);
  bool GetCenterViewOn();
  void SetCenterViewOn(bool on);
  float GetZoom();
  float GetScreenScale();
  void SetScreenScale(float scale);
  std::uint32_t GetSelectableTypes();
  void SetSelectableTypes(std::uint32_t types);
  std::uint32_t GetEnabledPainterModes();
  void SetEnabledPainterModes(std::uint32_t modes);
  std::uint32_t GetActivePainterModes();
  void SetActivePainterModes(std::uint32_t modes);
  // Switches one active bit; the event fires after the lock when notify is set.
  void SetActivePainterMode(std::uint32_t mode, bool on, bool notify);
  std::uint32_t GetEditMode();
  void SetEditmode(std::uint32_t mode);
  bool GetDragDestCmdChanged() { return FDragDestCmdChanged; }
  std::uint32_t GetBackgroundColor() { return FBackgroundColor; }
  // A VCL colour.
  void SetBackgroundColor(std::uint32_t color);

  // ---- selection kept by the part view
  void SetSelectedCmd(TPaintCmd* command);
  void SetDestDragged(TPaintCmd* command);
  // True when the value changed.
  bool SetSrcDraggedPart(std::int32_t part);
  TPaintCmd* GetSelectedCmd() { return FSelectedCmd; }
  void SetMouseDownPos(std::int32_t x, std::int32_t y) { FMouseDownPos = {x, y}; }

  // ---- published events
  TNotifyEvent OnClick, OnSelect, OnHighlight, OnDblClick, OnRClick, OnAutoFitChanged,
      OnAutoCenterChanged, OnEnabledModesChanged, OnActiveModesChanged, OnModified, OnDelete,
      OnInsert, OnSelectableTypesChanged;
  std::function<void(float x, float y)> OnDiagramPosChanged;
  std::function<void(TQRBUnitPainter* sender, QObject* source, Basecontrol::TDragState state,
                     Basecontrol::TShiftState shift, bool& accept)>
      OnDragOver;

  // ---- TQRBUnitsEditViewInterf
  bool SetEditController(TQRBUnitsEditViewCBInterf* controller) override;
  void OnEditControllerShutdown() override;
  void OnSelectedUnitPortChanged(const Mpd_ns::TUnitItemIdent& ident) override;
  void GetSelectedIdent(std::uint16_t& unit, std::uint16_t& item) override;
  std::uint32_t GetSelectedType() override;
  Mpd_ns::TUnitItemIdent GetDestDraggedID() override;
  std::uint32_t GetDestDraggedType() override;
  void UpdateView() override;
  void BeginDeleteUnit() override;
  void EndDeleteUnit() override;

  // ---- IQRBUnitPainterCmdsClient: the painter is its own default client
  std::int32_t QueryInterface(const Platform::Guid& iid, void** object) override;
  std::int32_t AddRef() override { return 1; }
  std::int32_t Release() override { return 1; }
  void AttachPainter(TQRBUnitPainter*) override {}
  void DetachPainter(TQRBUnitPainter*) override {}
  void BeginCmdsUpdate(TQRBUnitPainter*) override {}
  void ClearCmds(TQRBUnitPainter*) override {}
  void EndCmdsUpdate(TQRBUnitPainter*) override {}
  std::int32_t AddCmd(TPaintCmd*) override { return -1; }
  void RemoveCmd(std::int32_t, TPaintCmd*) override {}

  // ---- TQRBBaseControl
  std::wstring GetControlName() override;
  bool DoHandleMessage(std::uint32_t message, Platform::WParam wParam,
                       Platform::LParam lParam) override;
  bool MouseLeave() override;
  // Places the scroll bars after a rendering, on the GUI thread.
  virtual void UpdateScrollBars(Platform::WParam renderBuffer);
  void OnScrollBarChange(QScrollBar* bar);

  // ---- rendering
  // One on-screen pass into the graphics of a paint area of width x height pixels; DoRender
  // runs it on the renderer's back buffer.
  void RenderPass(TUPGraphics& graphics, std::int32_t width, std::int32_t height);
  // Draws the current unit's view at pixel offset (x, y); out gets the drawing bounds in pixels.
  void PaintTo(std::int32_t x, std::int32_t y, Qrbpaint_ns::TQRBRect* out, QPainter* canvas);
  void PaintTo(std::int32_t x, std::int32_t y, Qrbpaint_ns::TQRBRect* out, TUPGraphics& graphics);
  void PaintCmdList(TPaintCmdListContext& context, std::uint32_t key, TUPGraphics& graphics,
                    float yOffset, float xOffset);
  void PaintCmdListDrawTools(TPaintCmdListContext& context, TUPGraphics& graphics);
  void PaintCommand(TPaintCmdListContext& context, TPaintCmd& command, TUPGraphics& graphics,
                    std::uint32_t flags, float yOffset, float xOffset);
  void PrepareCmdPaint(TPaintCmdListContext& context, TPaintCmd& command, TUPGraphics& graphics,
                       std::uint32_t flags, float yOffset, float xOffset);
  static void UpdateScrollInfos(TQRBUnitPainter& painter, TPaintCmdListContext& context);
  static void ApplyFormatterSelectors(TQRBUnitPainter& painter, TPaintCmdListContext& context);
  static void ApplyCompatibleIdents(TQRBUnitPainter& painter, TPaintCmdListContext& context);
  static void ForgetCmdGdiObjects(TPaintCmdStorage& storage);
  // The context of the on-screen passes (read it under the painter lock).
  TPaintCmdListContext& GetListContext() { return *FListContext; }
  const std::vector<TUPCellAction>* GetCellActions() const { return FCellActions.get(); }
  void SetFormatterSelectors(const std::vector<TUPFormatterIS>& selectors);
  void SetCompatibleIdents(const std::vector<Mpd_ns::TUnitItemIdent>& idents);
  // Zoom (0.01 to 3.0) and view position in drawing units; both ask for new hit areas.
  void SetZoom(float zoom);
  void MoveViewTo(const Qrbpaint_ns::TQRBPointF& position);
  Qrbpaint_ns::TQRBPointF GetViewPos();
  void SetHighlightedCmd(TPaintCmd* command);
  // The screen of a TFT view is drawn by the TFT designer control on the GUI thread.
  void RequestTFTViewCaching(Mpd_ns::ITFTView* view);
  TPaintCmd* GetHighlightedCmd() { return FHighlightedCmd; }
  void SetShowCmdPopupMenu(QMenu* menu) { FCmdPopupMenu = menu; }

  // ---- drawing of the command kinds
  void DrawSens(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawRect(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawLine(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawElipse(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawSlot(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawHole(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawScrew(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawBnc(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawRJ45(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawMadi(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawKey(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawDisplay(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawSpeaker(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawText(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawEncoder(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawXLR3(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawXLR4(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawConnector(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawTFT(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawToolLine(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawToolText(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void DrawImage(TPaintCmdListContext& context, TUPGraphics& graphics, TPaintCmd& command, float ox, float oy);
  void AddCmdInfoTip(TPaintCmdListContext& context);
  void RegisterCmdActions(TPaintCmdListContext& context, TPaintCmd& command, std::int32_t left,
                          std::int32_t top, std::int32_t right, std::int32_t bottom);
  void RegisterCmdClickActions(TPaintCmdListContext& context, TPaintCmd& command,
                               std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom);

  // ---- cell-action and key handlers
  bool DoHighlight(TPaintCmd* command);
  bool DoCmdDblClick(TPaintCmd* command, std::int32_t parameter);
  bool DoCmdRClick(TPaintCmd* command, std::int32_t parameter);
  bool DoUnitDragOver(TPaintCmd* command, std::int32_t parameter);
  bool DoDeleteKey();
  bool DoInsertKey();

  // How deep views embed into each other; a deeper level is logged and not built.
  static constexpr std::uint32_t kMaxEmbedDepth = 8;

 protected:
  void DoRender(Basecontrol::IQRBBaseControlRender* renderer) override;
  // A painter that gets its parent after it was made registers for the application message.
  bool event(QEvent* event) override;

 private:
  void ClearPainter();
  void changeEvent(QEvent* event) override;
  void RegisterAppMessage(bool on);

  std::uint32_t FEnabledPainterModes = 0x30;
  std::uint32_t FBaseEnabledModes = 0x30;
  std::uint32_t FActivePainterModes = 0x30 & UPM_ACTIVE_AT_START;
  bool FTransparentMode = false;
  std::int32_t FViewWidth = 0;
  std::int32_t FViewHeight = 0;
  QScrollBar* FHScrollBar = nullptr;
  QScrollBar* FVScrollBar = nullptr;
  std::int32_t FVScrollWidth = 0;
  std::int32_t FHScrollHeight = 0;
  Hwinfo_ns::IHWInfoDB* FDataBase = nullptr;
  std::uint32_t FViewTypeID = 0;
  std::int32_t FSrcDraggedPart = 0;
  TPaintCmd* FMovingCmd = nullptr;
  TPaintCmd* FSelectedCmd = nullptr;
  std::set<TPaintCmd*> FSelectedCmds;
  TPaintCmd* FDestDraggedCmd = nullptr;
  bool FDragDestCmdChanged = false;
  TPaintCmd* FHighlightedCmd = nullptr;
  float FScreenScale = 0;
  float FZoom = 1.0f;
  Qrbpaint_ns::TQRBPointF FViewPos;
  Qrbpaint_ns::TQRBRect FDiagramRect;
  TPaintCmdStorage FStorage;
  Qrbutil_ns::TQRBSyncObject FLock;
  TEmbedViewContext FRootEmbedView;
  // The unit and part the list context draws.
  Bo_ns::IBlockObject* FListUnit = nullptr;
  Hwinfo_ns::IHWPartInfo* FListPart = nullptr;
  bool FListReapplyFormatters = false;
  std::int32_t FCmdMoveKind = 0;
  std::int32_t FDefaultCmdMoveKind = 0;
  std::uint32_t FEditMode = upeOff;
  std::uint32_t FConCircleWidth = 200;
  std::uint32_t FConSensOffset = 0;
  std::uint32_t FSelectableTypes = 127;
  std::int32_t FShowKind = UPSK_NOTHING;
  std::uint32_t FBackgroundColor = 0;
  TQRBUnitsEditViewCBInterf* FEditController = nullptr;
  bool FDeletingUnit = false;
  bool FRegisterAction = false;
  TUPCmdFormatters FFormatters;
  IQRBUnitPainterCmdsClient* FCmdsClient = nullptr;
  bool FAppMsgRegistered = false;
  bool FInitialized = false;
  bool FDesigning = false;
  bool FDeleteLockHeld = false;
  std::unique_ptr<Qrbapp::MessageWindow> FAppWindow;
  std::unique_ptr<TPaintCmdListContext> FListContext;
  std::unique_ptr<std::vector<TUPCellAction>> FCellActions;
  std::vector<TUPFormatterIS> FFormatterSelectors;
  // Scroll-bar needs of the view size; none until the view geometry asks for bars.
  bool FHScrollNeeded = false;
  bool FVScrollNeeded = false;
  bool FDragging = false;
  QMenu* FCmdPopupMenu = nullptr;
  Qrbpaint_ns::TQRBPoint FMouseDownPos;
  // The enabled state as the render thread reads it.
  std::atomic<bool> FEnabledShared{true};
};

}  // namespace Unitpainter_ns
