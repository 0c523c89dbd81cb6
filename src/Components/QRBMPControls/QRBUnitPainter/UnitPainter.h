#pragma once
// TQRBUnitPainter: the owner-drawn control that shows the drawing of one hardware part (an I/O
// unit, a console module or a panel) from the paint commands of the part's view, with the
// unit's keys, displays, encoders, connectors and the embedded views of its sub-units. This
// unit holds the control as a whole (properties, events, modes, life cycle, the database and
// the commands client); UnitPainterView.cpp builds the part view.
#include <atomic>
#include <deque>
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

class QImage;
class QPainter;
class QScrollBar;
class QTimer;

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
namespace Qrbobjedit {
class TQRBEditCtrlDragObject;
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

class TQRBUnitPainter;

// What a click, double-click, right-click or drag-over on a hit area does.
enum TUPCellActionType : std::int32_t {
  caUndefined = 0,
  caClick = 1,
  caDblClick = 2,
  caDragOver = 3,
  caRClick = 4,
  caMove = 5,
  caUp = 6,
  caDown = 7,
};
// "caUndefined" ... "caDown"; "UNKNOWN" for any other value.
const wchar_t* CellActionTypeToStr(std::int32_t type);

// The trigger of every hit area the painter registers.
constexpr std::uint16_t UP_CELLACTION_TRIGGER = 0xFFEB;

// What a hit area runs: (painter, command, sub-element, flag); true when it acted.
using TUPCellActionProc = bool (*)(TQRBUnitPainter* painter, TPaintCmd* command,
                                   std::int32_t param1, bool flag);

// One hit area of a rendering pass, in pixels of the paint area.
struct TUPCellAction {
  Qrbpaint_ns::TQRBRect Rect;
  std::int32_t Param1 = 0;
  std::int32_t ActionType = caUndefined;
  std::uint16_t Trigger = UP_CELLACTION_TRIGGER;
  std::uint32_t Index = 0;
  TUPCellActionProc UPAction = nullptr;
  TQRBUnitPainter* Painter = nullptr;
  TPaintCmd* Cmd = nullptr;
  Qrbpaint_ns::TQRBPointF HitPoint;
  bool IsEnabled = true;
};
using TUPCellActions = std::vector<TUPCellAction>;

// The data node of one stored command: a copy of it, the command itself and the owner's data.
constexpr std::uint32_t UPDN_LINKED = 1;
constexpr std::uint32_t UPDN_NEW = 2;
constexpr std::uint32_t UPDN_SELECTED = 4;
struct TQrbUPDataNode : TPaintCmd {
  TQrbUPDataNode() : TPaintCmd(std::uint32_t{0}) {}
  explicit TQrbUPDataNode(const TPaintCmd& command) : TPaintCmd(command) {}
  TPaintCmd* LinkedCmd = nullptr;
  void* UserData = nullptr;
  std::int32_t Index = -1;
  std::uint32_t Flags = 0;
};
using TUPDataNodesQueu = std::deque<TQrbUPDataNode>;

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
  void SetEnabledPainterMode(std::uint32_t mode, bool on);
  std::uint32_t GetBaseEnabledModes() { return FBaseEnabledModes; }
  std::uint32_t GetActivePainterModes();
  void SetActivePainterModes(std::uint32_t modes);
  // Switches one mode (or bits of the exclusive group) on or off; with update new hit areas
  // are asked for and the control repaints. True when the mode changed.
  bool SetActivePainterMode(std::uint32_t mode, bool on, bool update);
  std::uint32_t GetEditMode();
  void SetEditmode(std::uint32_t mode);
  bool GetZoomEnabled();
  void SetZoomEnabled(bool on);
  bool GetNetConnectEnabled();
  void SetNetConnectEnabled(bool on);
  bool GetPanOn();
  void SetPanOn(bool on);
  bool GetZoomClipOn();
  void SetZoomClipOn(bool on);
  bool GetDragDestCmdChanged() { return FDragDestCmdChanged; }
  std::uint32_t GetBackgroundColor() { return FBackgroundColor; }
  // A VCL colour.
  void SetBackgroundColor(std::uint32_t color);
  bool GetTransparentMode() { return FTransparentMode; }
  void SetTransparentMode(bool on) { FTransparentMode = on; }
  // The component's name; in the designer the design-time picture follows it.
  void SetName(const std::wstring& name);
  void InitDesignmodeBackground();

  // ---- view geometry
  void UpdateViewSize(float scale);
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  bool DoPositionView(const Qrbpaint_ns::TQRBPointF& position);
  bool DoPositionViewIntern(const Qrbpaint_ns::TQRBPointF& position);
  Qrbpaint_ns::TQRBRect GetViewPaintRect();
  Qrbpaint_ns::TQRBPoint GetCenterOffset(const Qrbpaint_ns::TQRBRect& rect);
  Qrbpaint_ns::TQRBPoint GetZoomCenterPoint();
  Qrbpaint_ns::TQRBPoint ClientToDiagram(const Qrbpaint_ns::TQRBPoint& pixel);
  float FitZoom(std::int32_t width, std::int32_t height);
  void FitViewToDiagram(bool setZoom);
  bool SetFitToViewIntern(bool on, bool setZoom);
  void CenterView();
  bool FitAndCenterView();
  void ZoomToCmds(const std::vector<TPaintCmd*>& commands);
  void StartZoom2ClipRect() {}
  bool AddZoom2ClipRectCmd();
  bool UpdateZoom2ClipRectCmd();
  void StopZoom2ClipRect();
  TPaintCmd* GetZoomClipCmd() { return FZoomClipCmd; }
  bool SetPanOnIntern(bool on);
  bool GetIsPanning() override { return FPanning; }
  bool StartPanning() override;
  void StopPanning() override;
  bool SetActivePainterModesIntern(std::uint32_t modes);
  bool SetEnabledPainterModesIntern(std::uint32_t modes);
  std::int32_t GetViewWidth() { return FViewWidth; }
  std::int32_t GetViewHeight() { return FViewHeight; }
  bool GetHScrollNeeded() { return FHScrollNeeded; }
  bool GetVScrollNeeded() { return FVScrollNeeded; }
  void SetScrollBarExtents(std::int32_t vScrollWidth, std::int32_t hScrollHeight) {
    FVScrollWidth = vScrollWidth;
    FHScrollHeight = hScrollHeight;
  }
  std::uint32_t GetSavedEditMode() { return FSavedEditMode; }
  // The drawing's bounding box in drawing units (the part view sets it).
  void SetDiagramRect(const Qrbpaint_ns::TQRBRect& rect);

  // ---- selection, highlight and drop target
  bool DoSelect(TPaintCmd* command, bool notify);
  bool DoReSelect(TPaintCmd* command, bool notify);
  bool SetSelectedCmd(TPaintCmd* command);
  // Selects the first selectable command of the ident; with a type, one of that category when
  // the ident has one (a key, display or encoder shares its ident with a port of the unit).
  bool SetSelectedUnitPort(const Mpd_ns::TUnitItemIdent& ident, std::uint32_t type = 0);
  bool SetDestDragged(TPaintCmd* command);
  void ResetDragDestCmdChanged() { FDragDestCmdChanged = false; }
  TQrbUPDataNode* GetDragOverHitNode();
  std::uint32_t GetSelectedDataNodes(std::deque<TQrbUPDataNode*>* nodes);
  Mpd_ns::TUnitItemIdent GetSrcDraggedUnitID(bool useStart);
  virtual void GetSelectedID(std::uint16_t& unit, std::uint16_t& item);
  // True when the value changed.
  bool SetSrcDraggedPart(std::int32_t part);
  TPaintCmd* GetSelectedCmdPtr() { return FSelectedCmd; }
  TPaintCmd GetSelectedCmd();
  std::size_t GetSelectedCmdsCount() { return FSelectedCmds.size(); }
  bool IsCmdSelected(TPaintCmd* command) { return FSelectedCmds.count(command) != 0; }
  TPaintCmd* GetDestDraggedCmd() { return FDestDraggedCmd; }
  TPaintCmd* GetMovingCmd() { return FMovingCmd; }
  void SetMouseDownPos(std::int32_t x, std::int32_t y) { FMouseDownPos = {x, y}; }

  // ---- cell actions
  void AddCellAction(TPaintCmdListContext& context, const Qrbpaint_ns::TQRBRect& rect,
                     TPaintCmd& command, std::uint16_t trigger, std::int32_t type,
                     std::int32_t param1, TUPCellActionProc action, TQRBUnitPainter* painter);
  bool HitTest(TUPCellAction& action, std::int32_t x, std::int32_t y);
  bool FindBestAction(std::int32_t x, std::int32_t y, TUPCellAction& action, std::int32_t type);
  bool ExistActions(std::int32_t x, std::int32_t y, TUPCellActions& actions, std::int32_t type);
  bool RunBestAction(std::int32_t x, std::int32_t y, std::int32_t type);
  bool RunFirstAction(std::int32_t x, std::int32_t y, std::int32_t type);
  bool RunActions(std::int32_t x, std::int32_t y, std::int32_t type);
  bool EnableCellActions(std::int32_t type, bool recursive, bool enabled,
                         const Mpd_ns::TUnitItemIdent& ident);
  bool SetDragOverActions(bool enabled);
  Qrbpaint_ns::TQRBRect GetFirstActionRect() { return FFirstActionRect; }

  // ---- marking
  void SetBlinkIdents(std::vector<Mpd_ns::TUnitItemIdent>& idents);
  void ResetBlink();
  void StartBlink();
  void StopBlink();
  void OnTimerBlink();
  const std::vector<Mpd_ns::TUnitItemIdent>& GetBlinkIdents() { return FBlinkIdents; }
  QTimer* GetBlinkTimer() { return FBlinkTimer; }
  void SetCmdFlagBrushColor(std::uint32_t flag, std::uint32_t color);
  void SetCmdFlagPenColor(std::uint32_t flag, std::uint32_t color);
  std::int32_t SetFormatter(std::uint32_t penColor, std::uint32_t brushColor);
  void SetPCmdFmtrSelectors(const std::vector<TUPFormatterIS>& selectors);
  void ResetPCmdFmtrSelectors();
  void SetRegisterAction(bool on);
  bool GetRegisterAction();
  TUPDataNodesQueu& GetDataNodes() { return FDataNodes; }
  // Logs a command map in one message.
  static void DumpPaintCmdsMap(const TPaintCmdsMap& map);
  void VisitUnitHWView(Bo_ns::IBlockObject* unit, std::uint32_t viewTypeID,
                       TPaintCmdPersistProvIntf* visitor);

  // ---- zoom and dragging
  void EndPartDrag();
  bool StartCmdMove(TPaintCmd* command);
  bool DoCommandMove() { return false; }
  bool EndCmdMove() { return false; }
  void SetDeltaZoom(float delta);
  void SetZoom(float zoom);
  bool SetZoomIntern(bool switchFitOff, float zoom);
  void MoveViewTo(const Qrbpaint_ns::TQRBPointF& position);
  Qrbpaint_ns::TQRBPointF GetViewPos();
  bool IsDragging() { return FDragging; }

  // ---- published events
  TNotifyEvent OnClick, OnSelect, OnHighlight, OnDblClick, OnRClick, OnAutoFitChanged,
      OnAutoCenterChanged, OnEnabledModesChanged, OnActiveModesChanged, OnModified, OnDelete,
      OnInsert, OnSelectableTypesChanged;
  std::function<void(float x, float y)> OnDiagramPosChanged;
  // source: the Qt widget the drag comes from; dragObject: the controller's drag object that
  // the drag carries, or null.
  std::function<void(TQRBUnitPainter* sender, QObject* source,
                     Qrbobjedit::TQRBEditCtrlDragObject* dragObject, Basecontrol::TDragState state,
                     Basecontrol::TShiftState shift, bool& accept)>
      OnDragOver;
  // The VCL drag start and end: a start handler may hand the drag object the drag carries.
  std::function<void(TQRBUnitPainter* sender, Qrbobjedit::TQRBEditCtrlDragObject*& object)>
      OnStartDrag;
  std::function<void(TQRBUnitPainter* sender, void* target, std::int32_t x, std::int32_t y)>
      OnEndDrag;
  // Data nodes: an init handler that answers false refuses the node.
  std::function<bool(TQRBUnitPainter* sender, TQrbUPDataNode* node)> OnLinkedNodeInit;
  std::function<void(TQRBUnitPainter* sender, TQrbUPDataNode* node)> OnLinkedNodeFree;

  // ---- TQRBUnitsEditViewInterf
  bool SetEditController(TQRBUnitsEditViewCBInterf* controller) override;
  // The edit controller the painter draws for; null after it shut down. Main thread only.
  TQRBUnitsEditViewCBInterf* GetEditController() const { return FEditController; }
  void OnEditControllerShutdown() override;
  void OnSelectedUnitPortChanged(const Mpd_ns::TUnitItemIdent& ident) override;
  void OnSelectedItemChanged(const Mpd_ns::TUnitItemIdent& ident, std::uint32_t type) override;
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
  void BeginCmdsUpdate(TQRBUnitPainter*) override { FCollectingNodes = true; }
  // The owner lets go of what it linked to the nodes before they go.
  void ClearCmds(TQRBUnitPainter*) override {
    for (TQrbUPDataNode& node : FDataNodes)
      if (node.UserData && OnLinkedNodeFree) OnLinkedNodeFree(this, &node);
    FDataNodes.clear();
  }
  void EndCmdsUpdate(TQRBUnitPainter*) override;
  std::int32_t AddCmd(TPaintCmd* command) override;
  void RemoveCmd(std::int32_t index, TPaintCmd* command) override;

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
  // What the picture of an on-screen pass depends on, folded into one number.
  std::uint64_t FrameKey(const TPaintCmdListContext& context, std::int32_t width,
                         std::int32_t height) const;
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
  void SetFormatterSelectors(const std::vector<TUPFormatterIS>& selectors) {
    SetPCmdFmtrSelectors(selectors);
  }
  void SetCompatibleIdents(const std::vector<Mpd_ns::TUnitItemIdent>& idents);
  bool SetHighlightedCmd(TPaintCmd* command);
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
  void RegisterCmdActions(TPaintCmdListContext& context, const Qrbpaint_ns::TQRBRect& rect,
                          TPaintCmd& command, std::int32_t param1);
  void RegisterCmdClickActions(TPaintCmdListContext& context, const Qrbpaint_ns::TQRBRect& rect,
                               TPaintCmd& command, std::int32_t param1);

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
  void DoHandleResize() override;
  void DoHandleMouseDown(Basecontrol::TMouseButton button, Basecontrol::TShiftState shift,
                         std::int32_t x, std::int32_t y) override;
  void DoHandleMouseMove(Basecontrol::TShiftState shift, std::int32_t x, std::int32_t y) override;
  void DoHandleMouseUp(Basecontrol::TMouseButton button, Basecontrol::TShiftState shift,
                       std::int32_t x, std::int32_t y) override;
  void DoHandleMouseWheel(Basecontrol::TQRBWheelMessage& message) override;
  void DoHandleKeyDown(std::uint16_t& key, Basecontrol::TShiftState shift) override;
  void DoHandleDblClick() override;
  void DoHandleDragOver(QObject* source, std::int32_t x, std::int32_t y,
                        Basecontrol::TDragState state, bool& accept) override;
  void DoHandleDragDrop(QObject* source, std::int32_t x, std::int32_t y) override;
  void DoHandleDragCanceled() override;
  // The VCL drag start and end of the painter's own drags.
  void DoStartDrag(Qrbobjedit::TQRBEditCtrlDragObject*& object);
  void DoEndDrag(void* target, std::int32_t x, std::int32_t y);
  // A left-button drag that waits for the mouse to leave the threshold square.
  void BeginDrag(bool immediate, std::int32_t threshold);
  // Ends the painter's own drag; dropped tells whether it ended on a target.
  void EndDrag(bool dropped);
  // A painter that gets its parent after it was made registers for the application message.
  bool event(QEvent* event) override;

 public:
  void ClearPainter();

 private:
  void changeEvent(QEvent* event) override;
  void RegisterAppMessage(bool on);
  // The pixel scale.
  float PixelScale() const { return FScreenScale * FZoom; }
  bool FindBestActionIntern(std::int32_t x, std::int32_t y, TUPCellAction& action,
                            std::int32_t type);
  std::uint32_t EnableCellActionsIntern(std::int32_t type, bool recursive, bool enabled,
                                        const Mpd_ns::TUnitItemIdent& ident, std::uint32_t depth);
  bool RunCellAction(const TUPCellAction& action, const wchar_t* operation);
  void ApplyBlinkStep();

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
  // Whole drawing units.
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
  // The context new commands of the view tools go to (the list context).
  TPaintCmdListContext* FCurListContext = nullptr;
  std::unique_ptr<TUPCellActions> FCellActions;
  std::vector<TUPFormatterIS> FFormatterSelectors;
  // Scroll-bar needs of the view size.
  bool FHScrollNeeded = false;
  bool FVScrollNeeded = false;
  // A drag of the painter's own is under way (from its start to its end or cancel).
  bool FDragging = false;
  // A left-button drag waits for the mouse to move beyond FDragThreshold pixels.
  bool FDragPending = false;
  std::int32_t FDragThreshold = 5;
  // The panning gesture is under way (the VCL panning state), and the control may pan.
  bool FPanning = false;
  bool FPannable = false;
  // Pan mode was on before the left button went down.
  bool FPanWasOn = false;
  QMenu* FCmdPopupMenu = nullptr;
  Qrbpaint_ns::TQRBPoint FMouseDownPos;
  Qrbpaint_ns::TQRBPoint FLastMousePos;
  Qrbpaint_ns::TQRBRect FFirstActionRect;
  Qrbpaint_ns::TQRBPointF FScratchPoint;
  TPaintCmd* FZoomClipCmd = nullptr;
  std::uint32_t FPanSavedModes = 0;
  std::uint32_t FPanSavedSelectableTypes = 0;
  std::uint32_t FClipSavedModes = 0;
  std::uint32_t FClipSavedEnabledModes = 0;
  std::uint32_t FSavedEditMode = 0;
  std::vector<Mpd_ns::TUnitItemIdent> FBlinkIdents;
  QTimer* FBlinkTimer = nullptr;
  TUPDataNodesQueu FDataNodes;
  bool FCollectingNodes = false;
  // The enabled state as the render thread reads it.
  std::atomic<bool> FEnabledShared{true};
  // The picture of the last on-screen pass drawn in full and what it was drawn from: a pass
  // that finds nothing changed puts it back instead of drawing again.
  std::shared_ptr<QImage> FLastFrame;
  std::uint64_t FLastFrameKey = 0;
};

}  // namespace Unitpainter_ns
