/*
 * Builds, resets and tears down the unit painter control and gives locked access to its state.
 * InitPainter does the setup once, from the constructor or, for a designing painter, from
 * AfterConstruction: scale, scroll bars, the painter as its own commands client, application
 * messages. ClearPainter drops the commands together with the pointers to them, and the destructor
 * calls it while the client is still attached. Getters take FLock for reading and setters for
 * writing. The string functions turn mode bits and move kinds into text.
 */
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"

#include <QEvent>
#include <algorithm>
#include <QScrollBar>
#include <QStyle>

#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MessageWindow.h"

namespace Unitpainter_ns {

using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

// Holds FLock to the end of the enclosing scope; write tells exclusive from shared use. The name
// must be a string literal, as it is joined to __FILE__, and the fixed variable name allows one
// use per scope.
#define UP_LOCK(name, write) TBAutoLock lock_(&FLock, write, __FILE__ ":" name)

namespace {

// The position in this table and the next is the bit number of the mode, so both must keep the
// same order and length as the loops that read them.
constexpr const wchar_t* kModeNames[] = {
    L"upeMoveCmds",     L"upePan",       L"upeZoom",          L"upeNetConnect",
    L"upeAutoFit",      L"upeAutoCenter", L"upeSetViewPos",   L"upeMoveCmdsInten",
    L"upePanOnKey",     L"upeMounting",  L"upeZoomClipRect",  L"upeAuthorizedKey",
    L"upeShowCmdInfo",
};
constexpr const wchar_t* kModeTexts[] = {
    L"MoveCmds",   L"Pan",      L"Zoom",         L"NetConnect",    L"AutoFit",
    L"AutoCenter", L"SetViewPos", L"MoveCmdsInten", L"PanOnKey",   L"Mounting",
    L"ZoomClipRect", L"AuthorizedKey", L"ShowCmdInfo",
};
constexpr const wchar_t* kMoveKinds[] = {L"Unknown",         L"SingleCmdMove",
                                         L"ViewCmdMove",     L"ViewEmbdCmdMove",
                                         L"BaseGrpCmdMove",  L"UserGrpCmdMove"};

}  // namespace

// Expects a single bit: 4 is bit 2 and gives "Zoom", while 5 has two bits set, matches no entry
// and comes out as unknown with its hex value.
std::wstring EditModeToStr(std::uint32_t mode) {
  if (mode == upeOff) return L"Off";
  for (std::uint32_t bit = 0; bit < 13; ++bit)
    if (mode == (1u << bit)) return kModeTexts[bit];
  return Platform::FormatW(L"UP_EDITMODE_UNKNOWN(0x%08X)", mode);
}

// Accepts any combination: 5 gives "upeMoveCmds, upeZoom". Bits above 12 are ignored, so a value
// with only such bits gives an empty text.
std::wstring PainterModesToStr(std::uint32_t modes) {
  std::wstring text;
  for (std::uint32_t bit = 0; bit < 13; ++bit) {
    if (!(modes & (1u << bit))) continue;
    if (!text.empty()) text += L", ";
    text += kModeNames[bit];
  }
  return modes == 0 ? L"upeOff" : text;
}

const wchar_t* CmdMoveKindToStr(std::int32_t kind) {
  return kind >= 0 && kind <= 5 ? kMoveKinds[kind] : L"INVALID";
}

// ---- life cycle

TQRBUnitPainter::TQRBUnitPainter(QWidget* owner, bool designing)
    : Basecontrol::TQRBBaseControl(owner),
      FRootEmbedView(nullptr, nullptr, 0, std::wstring(), nullptr),
      FDesigning(designing),
      FListContext(std::make_unique<TPaintCmdListContext>(nullptr, this, &FStorage, false,
                                                          std::vector<Mpd_ns::TUnitItemIdent>{})) {
  // These pointers rest on the shared empty command instead of null, so they can be followed and
  // compared without a null check. ClearPainter puts them back to the same state.
  FMovingCmd = FSelectedCmd = FDestDraggedCmd = FHighlightedCmd = &EmptyPaintCmd();
  FCurListContext = FListContext.get();
  InfoFormatter().PrintMessage(0x405, L"%s (%p) Created", L"TQRBUnitPainter::TQRBUnitPainter",
                               static_cast<void*>(this));
  if (!designing) InitPainter();
}

// For a painter that is not designing, InitPainter has already run and returns at once.
void TQRBUnitPainter::AfterConstruction() {
  InitPainter();
  Basecontrol::TQRBBaseControl::AfterConstruction();
  if (FDesigning) {
    SetFitToView(true);
    SetCenterViewOn(false);
  }
}

void TQRBUnitPainter::InitPainter() {
  if (FInitialized) return;
  FInitialized = true;
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  // At 96 dpi this is 96 / 254, about 0.378. The fallback to 96 above keeps the scale above zero
  // and protects the division by dpi in the message.
  FScreenScale = static_cast<float>(dpi) / 254.0f;
  InfoFormatter().PrintMessage(
      0x405, L"TQRBUnitPainter - screen DPI(%i) px/inch, scale-50pc(%f) oeg-scale-50pc(%f)", dpi,
      static_cast<double>(FScreenScale), 25.4 / dpi * 0.5);
  // The root view was constructed with null pointers and becomes usable only here, once it knows
  // the storage and the lock.
  FRootEmbedView.Storage = &FStorage;
  FRootEmbedView.IFTypeFilter = IFTypeFilter;
  FRootEmbedView.Lock = &FLock;
  FShowKind = UPSK_NOTHING;
  // A designing painter gets no scroll bars.
  if (!FDesigning) {
    FHScrollBar = new QScrollBar(Qt::Horizontal, this);
    FVScrollBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {FHScrollBar, FVScrollBar}) {
      bar->setObjectName(bar == FHScrollBar ? QStringLiteral("HScrollBar")
                                            : QStringLiteral("VScrollBar"));
      bar->setVisible(false);
      connect(bar, &QScrollBar::valueChanged, this, [this, bar](int) { OnScrollBarChange(bar); });
    }
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FVScrollWidth = extent;
    FHScrollHeight = extent;
  }
  SetCommandsClient(this);
  // Without a parent the registration is put off; event() catches up when the painter is given
  // one.
  RegisterAppMessage(parentWidget() != nullptr);
}

TQRBUnitPainter::~TQRBUnitPainter() {
  // The renderer goes first, while the stored commands still exist. The client is detached last,
  // so that it still hears of the commands ClearPainter drops.
  DestroyRenderer(FRenderer);
  if (FInitialized) {
    ClearPainter();
    RegisterAppMessage(false);
    SetCommandsClient(nullptr);
  }
  InfoFormatter().PrintMessage(0x405, L"%s (%p) Destroyed", L"~TQRBUnitPainter::TQRBUnitPainter",
                               static_cast<void*>(this));
}

// Does nothing if the state is already as wanted or there is no application object. In the latter
// case the flag stays false, so a later parent change tries again.
void TQRBUnitPainter::RegisterAppMessage(bool on) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (on == FAppMsgRegistered || !app) return;
  if (on) {
    // The message window is made at the first registration and kept when registration ends, so its
    // handle can be used again.
    if (!FAppWindow)
      FAppWindow = std::make_unique<Qrbapp::MessageWindow>(
          [this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
            return static_cast<Platform::LResult>(DoHandleMessage(message, wParam, lParam));
          });
    FAppMsgRegistered = true;
    app->SetMessageDispatching(QRB_WM_APPSTATE, FAppWindow->Handle(), true, false);
  } else {
    FAppMsgRegistered = false;
    if (FAppWindow) app->SetMessageDispatching(QRB_WM_APPSTATE, FAppWindow->Handle(), false, false);
  }
}

void TQRBUnitPainter::ClearPainter() {
  {
    UP_LOCK("ClearPainter", true);
    // Clearing the storage destroys the commands, so each member pointing at one is reset under
    // the same write lock; a reader can never see a pointer to a command that is gone.
    FStorage.Clear();
    FSelectedCmds.clear();
    FMovingCmd = FSelectedCmd = FDestDraggedCmd = FHighlightedCmd = &EmptyPaintCmd();
    FListUnit = nullptr;
    FListPart = nullptr;
    FShowKind = UPSK_NOTHING;
    FCellActions.reset();
    FZoomClipCmd = nullptr;
    FCurListContext = FListContext.get();
    FDiagramRect = {};
    FViewPos = {0, 0};
    FZoom = 1.0f;
    FViewTypeID = 0;
    // Set directly, so the next view shown after a reset starts with auto fit whatever was chosen
    // before.
    FActivePainterModes |= upeAutoFit;
    FDataBase = nullptr;
    FRootEmbedView.DataBase = nullptr;
  }
}

// ---- database and commands client

void TQRBUnitPainter::SetDataBase(Hwinfo_ns::IHWInfoDB* db) {
  UP_LOCK("SetDataBase", true);
  FDataBase = db;
  // A null database leaves both widths at their last values.
  if (db) {
    FConCircleWidth = static_cast<std::uint32_t>(db->GetDefineByName(L"PaintCmdParam.ConCircleWidth").Value);
    FConSensOffset = static_cast<std::uint32_t>(db->GetDefineByName(L"PaintCmdParam.ConSensOffset").Value);
  }
  FRootEmbedView.DataBase = db;
}

Hwinfo_ns::IHWInfoDB* TQRBUnitPainter::GetDataBase() {
  UP_LOCK("GetDataBase", false);
  return FDataBase;
}

// The order protects the reference counts: the old client is detached while still current, the new
// one is referenced before it is stored, and the old one is released last. Setting the same client
// again changes nothing.
void TQRBUnitPainter::SetCommandsClient(IQRBUnitPainterCmdsClient* client) {
  UP_LOCK("SetCommandsClient", true);
  if (client == FCmdsClient) return;
  IQRBUnitPainterCmdsClient* old = FCmdsClient;
  if (old) old->DetachPainter(this);
  if (client) client->AddRef();
  FCmdsClient = client;
  FStorage.SetCmdsClient(client);
  if (client) client->AttachPainter(this);
  if (old) old->Release();
}

IQRBUnitPainterCmdsClient* TQRBUnitPainter::GetCommandsClient() {
  UP_LOCK("GetCommandsClient", false);
  return FCmdsClient;
}

std::int32_t TQRBUnitPainter::QueryInterface(const Platform::Guid& iid, void** object) {
  if (!object) return -1;
  // The cast picks the client base inside the painter, whose address can differ from that of the
  // painter itself. For any other interface the out pointer is set to null and -1 returned.
  if (iid == IID_IQRBUnitPainterCmdsClient) {
    *object = static_cast<IQRBUnitPainterCmdsClient*>(this);
    return 0;
  }
  *object = nullptr;
  return -1;
}

// ---- accessors

Bo_ns::IBlockObject* TQRBUnitPainter::GetDrawUnit() {
  UP_LOCK("GetDrawUnit", false);
  return FListUnit;
}

Hwinfo_ns::IHWPartInfo* TQRBUnitPainter::GetDrawPartInfo() {
  UP_LOCK("GetDrawPartInfo", false);
  return FListPart;
}

std::uint32_t TQRBUnitPainter::GetViewTypeID() {
  UP_LOCK("GetViewTypeID", false);
  return FViewTypeID;
}

std::int32_t TQRBUnitPainter::GetShowKind() {
  UP_LOCK("GetShowKind", false);
  return FShowKind;
}

Qrbpaint_ns::TQRBRect TQRBUnitPainter::GetDiagramRect() {
  UP_LOCK("GetDiagramRect", false);
  return FDiagramRect;
}

// ---- control

std::wstring TQRBUnitPainter::GetControlName() {
  const std::wstring name = objectName().toStdWString();
  return name.empty() ? L"QRBUNITPAINTER" : name;
}

bool TQRBUnitPainter::DoHandleMessage(std::uint32_t message, Platform::WParam wParam,
                                      Platform::LParam lParam) {
  if (message == QRB_WM_UPDATE_SCROLLBARS) {
    UpdateScrollBars(wParam);
    return true;
  }
  if (message == QRB_WM_APPSTATE) {
    // The message carries a pointer to its record in wParam. State 4 switches the mode on and
    // state 3 off; other states and a null record change nothing, yet the message counts as
    // handled.
    const auto* record = reinterpret_cast<const TQRBAppStateMsg*>(wParam);
    if (record && record->State == 4) SetActivePainterMode(UPM_APPSTATE, true, false);
    else if (record && record->State == 3) SetActivePainterMode(UPM_APPSTATE, false, false);
    return true;
  }
  return Basecontrol::TQRBBaseControl::DoHandleMessage(message, wParam, lParam);
}

// Highlighting the empty command takes the highlight off the last one when the pointer leaves.
bool TQRBUnitPainter::MouseLeave() {
  DoHighlight(&EmptyPaintCmd());
  return false;
}

bool TQRBUnitPainter::event(QEvent* event) {
  // Registers a painter that was created without a parent.
  if (event->type() == QEvent::ParentChange && FInitialized && parentWidget() && !FAppMsgRegistered)
    RegisterAppMessage(true);
  return Basecontrol::TQRBBaseControl::event(event);
}

void TQRBUnitPainter::changeEvent(QEvent* event) {
  // Keeps a copy of the enabled state that can be read without asking the widget.
  if (event->type() == QEvent::EnabledChange) FEnabledShared.store(isEnabled());
  Basecontrol::TQRBBaseControl::changeEvent(event);
}

// Returns true only when the part really changed, so a caller can skip work for a repeated value.
bool TQRBUnitPainter::SetSrcDraggedPart(std::int32_t part) {
  UP_LOCK("SetSrcDraggedPart", true);
  if (FSrcDraggedPart == part) return false;
  FSrcDraggedPart = part;
  return true;
}

}  // namespace Unitpainter_ns
