/*
 * Runs the life cycle shared by frames that edit through controllers: set-up, enabling and
 * disabling, stored layouts, stacked panels and delayed change notices. AfterConstruction
 * announces the controllers in container_ and applies styles and the stored layout; EnableFrame
 * puts the controllers into edit mode, DisableFrame turns them off, and BeforeDestruction
 * withdraws them. These steps reach overrides and child widgets of the derived frame, so they need
 * the complete object and stay out of the constructor and destructor. Small adapters show Qt trees
 * and splitters to the user settings as plain controls. A change travels from NotifyModified
 * through pending_ and the timer to SendModified, which messages the main window.
 */
#include "Mixplan/BaseFrame.h"

#include <QAbstractScrollArea>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <numeric>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBLogicSources.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/CallTrace.h"
#include "services/MPConfigControl.h"
#include "services/MessageWindow.h"

namespace Mixplan {

namespace {

// The first two numbers are understood by the main window, the third by the controllers' windows;
// change one only together with its receivers.
constexpr std::uint32_t kMsgObjectsModified = 1129;
constexpr std::uint32_t kMsgCaptionChanged = 1143;
constexpr std::uint32_t kMsgForwardToControllers = 1234;
constexpr int kNotifyInterval = 100;
constexpr int kColorInactiveBorder = 11;

// The frame's own timer on the event loop.
class TQtFrameTimer : public IFrameTimer {
 public:
  // The QTimer belongs to the owner, not to this object, so it can outlive it. Its callback holds
  // this, which is why SetNotifyTimer and the frame's destructor stop the timer before this object
  // goes.
  explicit TQtFrameTimer(QObject* owner) : timer_(new QTimer(owner)) {
    QObject::connect(timer_, &QTimer::timeout, [this] {
      if (OnTimer) OnTimer();
    });
  }
  void SetInterval(int milliseconds) override { timer_->setInterval(milliseconds); }
  void SetEnabled(bool on) override {
    if (on) timer_->start();
    else timer_->stop();
  }
  bool IsEnabled() const override { return timer_->isActive(); }

 private:
  QTimer* timer_;
};

QString FrameText(const std::wstring& text) { return QString::fromStdWString(text); }

// The settings' view of a tree: its columns under the frame's layout key.
class TTreeLayout : public Qrbapp::IMPConfigTreeView, public Qrbapp::IMPConfigControl {
 public:
  explicit TTreeLayout(VTControls::TVTFilterableStringTree* tree) : tree_(tree) {}
  Qrbapp::IMPConfigControl* AsControl() override { return this; }
  bool IsHeaderVisible() override { return tree_->HeaderVisible(); }
  std::int32_t GetColumnCount() override { return tree_->ColumnCount(); }
  std::int32_t GetColumnWidth(std::int32_t column) override {
    return tree_->header()->sectionSize(column);
  }
  void SetColumnWidth(std::int32_t column, std::int32_t width) override {
    tree_->header()->resizeSection(column, width);
  }
  bool IsColumnVisible(std::int32_t column) override { return !tree_->isColumnHidden(column); }
  void SetAutoSizeIndex(std::int32_t) override {}
  void SetAutoResize(bool on) override { tree_->header()->setStretchLastSection(on); }

  std::wstring GetName() override { return tree_->objectName().toStdWString(); }
  Qrbapp::TControlKind GetKind() override { return Qrbapp::TControlKind::Control; }
  std::int32_t GetLeft() override { return tree_->x(); }
  std::int32_t GetTop() override { return tree_->y(); }
  std::int32_t GetWidth() override { return tree_->width(); }
  std::int32_t GetHeight() override { return tree_->height(); }
  void SetBounds(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  Qrbapp::TControlAlign GetAlign() override { return Qrbapp::TControlAlign::None; }
  // The adapter stands for one control alone: it reports no parent and no children, so the
  // settings cannot walk from it into the rest of the window.
  Qrbapp::IMPConfigControl* GetParent() override { return nullptr; }
  std::vector<Qrbapp::IMPConfigControl*> GetControls() override { return {}; }
  std::int32_t GetWindowState() override { return 0; }
  void SetWindowState(std::int32_t) override {}
  std::wstring GetSettingsName() override { return std::wstring(); }

 private:
  VTControls::TVTFilterableStringTree* tree_;
};

// The least size of a splitter's pane, as the frames' styles set it.
constexpr int kSplitterPaneLeast = 30;

// The settings' view of a splitter: its position is the size of the pane before the handle
// (the width beside a vertical bar, the height above a horizontal one).
class TSplitterLayout : public Qrbapp::IMPConfigControl {
 public:
  explicit TSplitterLayout(QSplitter* splitter) : splitter_(splitter) {}
  std::wstring GetName() override { return splitter_->objectName().toStdWString(); }
  Qrbapp::TControlKind GetKind() override { return Qrbapp::TControlKind::Control; }
  std::int32_t GetLeft() override { return 0; }
  std::int32_t GetTop() override { return 0; }
  // Only the size along the splitter's direction is a position. With panes of 200 and 400 side by
  // side the width answers 200, while the height is the splitter's own.
  std::int32_t GetWidth() override { return Horizontal() ? First() : splitter_->width(); }
  std::int32_t GetHeight() override { return Horizontal() ? splitter_->height() : First(); }
  void SetBounds(std::int32_t, std::int32_t, std::int32_t width, std::int32_t height) override {
    QList<int> sizes = splitter_->sizes();
    if (sizes.size() < 2) return;
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    const int first = Horizontal() ? width : height;
    // A position the splitter cannot hold (not laid out yet, or smaller than when it was
    // stored) would leave a pane less than its least size, or nothing: it keeps its own sizes.
    const int least = std::min(kSplitterPaneLeast, total / 2);
    // With a total of 600 the least is 30 and positions from 30 to 570 are taken; with a total of
    // 40 the least drops to 20, so only 20 passes.
    if (first < least || first > total - least) return;
    // Only the first two panes trade space; later ones keep their size. From 200, 300, 100 a
    // position of 250 gives 250, 250, 100. A position of 550 leaves a rest of -50, hence the limit
    // to 0 below.
    const int rest = sizes[1] + sizes[0] - first;
    sizes[0] = first;
    sizes[1] = std::max(rest, 0);
    splitter_->setSizes(sizes);
  }
  Qrbapp::TControlAlign GetAlign() override { return Qrbapp::TControlAlign::None; }
  Qrbapp::IMPConfigControl* GetParent() override { return nullptr; }
  std::vector<Qrbapp::IMPConfigControl*> GetControls() override { return {}; }
  std::int32_t GetWindowState() override { return 0; }
  void SetWindowState(std::int32_t) override {}
  std::wstring GetSettingsName() override { return std::wstring(); }

 private:
  bool Horizontal() const { return splitter_->orientation() == Qt::Horizontal; }
  int First() const {
    const QList<int> sizes = splitter_->sizes();
    return sizes.isEmpty() ? 0 : sizes[0];
  }
  QSplitter* splitter_;
};

// Null while there is no application object; callers then skip restoring and storing.
Qrbapp::IMPConfig* UserSettings() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? &app->GetConfig() : nullptr;
}

// Red is in the lowest byte, the reverse of Qt's own QRgb order: 0xC08040 becomes red 64, green
// 128, blue 192.
QColor ToQColor(std::uint32_t rgb) {
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

// Takes a snapshot, so the callers' loops do not depend on the list while controllers change their
// mode. Entries that are not edit controllers are dropped. The pointers are not owned and must
// stay valid until the caller's loop ends.
std::vector<Qrbobjedit::TQRBEditControllerBase*> Collect(Mpd_ns::TQRBECContainerMP5BF& container,
                                                        const wchar_t* listName) {
  Bo_ns::TObjectsList list(&container, listName);
  container.GetControllers(&list);
  std::vector<Qrbobjedit::TQRBEditControllerBase*> controllers;
  for (auto it = list.Begin(); it != list.End(); ++it)
    if (auto* controller = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(it->TryGetEditObject()))
      controllers.push_back(controller);
  return controllers;
}

// A sleeping controller is passed over by both EnableFrame and DisableFrame, so it stays asleep
// until something else changes its mode.
bool TakesPartInCycle(Qrbobjedit::TQRBEditControllerBase* controller) {
  return controller->GetOptions().Contains(Qrbobjedit::eco_TopLevel) &&
         controller->GetEditMode() != Qrbobjedit::cmSleep;
}

// The tab control a panel sits in: a tab bar, or the page stack of a tab widget.
QWidget* EnclosingTabControl(QWidget* panel) {
  QWidget* parent = panel->parentWidget();
  if (!parent) return nullptr;
  if (qobject_cast<QTabBar*>(parent) || qobject_cast<QTabWidget*>(parent)) return parent;
  // In a QTabWidget the panel's parent is the page, the page's parent is the internal stack, and
  // the stack's parent is the tab widget. The panel must therefore be a direct child of a page.
  QWidget* stack = parent->parentWidget();
  if (stack && qobject_cast<QStackedWidget*>(stack) && qobject_cast<QTabWidget*>(stack->parentWidget()))
    return stack->parentWidget();
  return nullptr;
}

// The scroll box whose client holds the panel.
QScrollArea* EnclosingScrollBox(QWidget* panel) {
  QWidget* parent = panel->parentWidget();
  if (!parent) return nullptr;
  if (auto* area = qobject_cast<QScrollArea*>(parent)) return area;
  // QScrollArea puts its content widget into a viewport, so the area is two levels above the
  // panel's parent. The check against widget() makes sure that parent really is the scrolled
  // content.
  QWidget* viewport = parent->parentWidget();
  if (viewport) {
    auto* area = qobject_cast<QScrollArea*>(viewport->parentWidget());
    if (area && area->widget() == parent) return area;
  }
  return nullptr;
}

}  // namespace

// ---- TPopupBaseFrame

TPopupBaseFrame::TPopupBaseFrame(QWidget* owner) : QFrame(owner) {}

void TPopupBaseFrame::GetEnabledResults(std::set<int>&) {}

// Climbs the parent chain and stops at the nearest host, so nested popups further out are not
// told. A frame outside a popup finds no host and nothing happens.
void TPopupBaseFrame::UpdatePopupCaption() {
  // The window holds the frame in a panel or, tabbed, in a tab control within the panel.
  for (QWidget* host = parentWidget(); host; host = host->parentWidget())
    if (auto* popup = dynamic_cast<IPopupCaptionHost*>(host)) {
      popup->ReadPopupCaption();
      return;
    }
}

// Accepting matters: Qt passes an ignored context menu event on to the parent widget, whose menu
// could then open over the frame.
void TPopupBaseFrame::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

// ---- TBaseFrame: construction and destruction

TBaseFrame::TBaseFrame(QWidget* owner)
    : TPopupBaseFrame(owner),
      data_(std::make_unique<TBaseFrameData>()),
      container_(nullptr, this) {
  // Qt scales frames to the screen itself; the font is the main window's.
  if (TMPMainForm* form = GetMPMainForm()) setFont(form->font());
  SetNotifyTimer(std::make_unique<TQtFrameTimer>(this));
  window_ = std::make_unique<Qrbapp::MessageWindow>(
      [this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
        return WndProc(message, wParam, lParam);
      });
  BindLinkFields();
}

TBaseFrame::~TBaseFrame() {
  // Stopped first, because a late tick would call SendModified on a frame that is being taken
  // apart. A frame deleted without FreeFrame gets only this destructor: no layout is saved and
  // ExitFrame is not called.
  if (timer_) timer_->SetEnabled(false);
  // The member controllers of the frame have left the container by now.
  container_.DetachAll();
}

void TBaseFrame::AfterConstruction() {
  // The flag makes a second call harmless; controllers are announced once.
  if (constructed_) return;
  constructed_ = true;
  container_.AnnounceControllers(nullptr);
  ApplyControlStyles();
  // The frame's fields exist now.
  BindLinkFields();
}

void TBaseFrame::BeforeDestruction() {
  if (destructing_) return;
  destructing_ = true;
  // The layout is read first, while the widgets are still as the user left them.
  SaveLayout();
  DisableFrame();
  ReleaseConfigObject();
  container_.WithdrawControllers(nullptr);
  container_.DetachAll();
  // ExitFrame overrides must bear being called twice: without a sub-frame manager DisableFrame has
  // already called it above. With a manager, this is the call that reaches it.
  ExitFrame();
}

void FreeFrame(TBaseFrame* frame) {
  if (!frame) return;
  frame->BeforeDestruction();
  delete frame;
}

// ---- the cycle

void TBaseFrame::EnableFrame() {
  Qrbinfo_ns::TQRBFI trace(L"TBaseFrame::EnableFrame");
  for (Qrbobjedit::TQRBEditControllerBase* controller : Collect(container_, L"BFECInitObjs")) {
    if (!TakesPartInCycle(controller)) continue;
    // A controller already in edit mode would gain nothing from setting the mode again, so it is
    // given its own context master anew. This makes a repeated EnableFrame act as a refresh.
    if (controller->GetEditMode() != Qrbobjedit::cmEdit)
      controller->SetEditMode(Qrbobjedit::cmEdit);
    else
      controller->UpdateContext(controller->GetContextMaster());
  }
  // InitFrame runs after the controllers are editing, and the sub-frame after that, so both can
  // build on active controllers. The enabled flag is set last: during a first InitFrame,
  // IsFrameEnabled still answers false.
  InitFrame();
  if (ISubFrameManager* manager = GetSubFrameManager()) manager->EnableCurrent();
  data_->enabled = true;
}

void TBaseFrame::DisableFrame() {
  Qrbinfo_ns::TQRBFI trace(L"TBaseFrame::DisableFrame");
  // Must come before the controllers are turned off and the frame is left, as SaveLayout takes
  // only what is still visible.
  SaveLayout();
  for (Qrbobjedit::TQRBEditControllerBase* controller : Collect(container_, L"BFECHideObjs"))
    if (TakesPartInCycle(controller)) controller->SetEditMode(Qrbobjedit::cmOff);
  // With a sub-frame manager only the current sub-frame is disabled here; the frame's own
  // ExitFrame waits until BeforeDestruction.
  if (ISubFrameManager* manager = GetSubFrameManager()) manager->DisableCurrent();
  else ExitFrame();
  data_->enabled = false;
}

// ---- caption, hints, layout key

bool TBaseFrame::SetFrameCaption(const std::wstring& caption) {
  if (caption == caption_) return false;
  // Stored before the message goes out, so a receiver that asks for the caption gets the new one.
  // The pointer is sent as a QWidget*, which may differ from the TBaseFrame* address, so the
  // receiver must cast it back to QWidget* first.
  caption_ = caption;
  Qrbapp::SendWindowMessage(GetMainWindowHandle(), kMsgCaptionChanged,
                            reinterpret_cast<Platform::WParam>(static_cast<QWidget*>(this)), 0);
  return true;
}

// Restoring and saving both ask for this key, at different times. An override must give the same
// answer throughout the frame's life, or the layout is stored under one name and looked up under
// another.
std::wstring TBaseFrame::GetLayoutKey() { return Mpd_ns::ControlClassName(this); }

void TBaseFrame::ShowControlHint(QObject* sender) {
  QWidget* hint = GetHintControl();
  auto* control = qobject_cast<QWidget*>(sender);
  if (!hint || !control) return;
  // Set by property name, so any widget with a "text" property can serve as hint control; on
  // others Qt merely adds a dynamic property that shows nothing.
  hint->setProperty("text", control->toolTip());
}

void TBaseFrame::ClearControlHint(QObject* sender) {
  QWidget* hint = GetHintControl();
  auto* control = qobject_cast<QWidget*>(sender);
  // Leaving a control without a tool tip does not touch the text.
  if (!hint || !control || control->toolTip().isEmpty()) return;
  hint->setProperty("text", QString());
}

Qrbapp::WindowHandle TBaseFrame::GetMainWindowHandle() {
  TMPMainForm* form = GetMPMainForm();
  return form ? form->Handle() : 0;
}

// ---- modified notice

void TBaseFrame::SetNotifyTimer(std::unique_ptr<IFrameTimer> timer) {
  if (timer_) timer_->SetEnabled(false);
  timer_ = std::move(timer);
  // A null timer is allowed; NotifyModified then only records the object and no notice is sent by
  // itself.
  if (!timer_) return;
  timer_->SetEnabled(false);
  timer_->SetInterval(kNotifyInterval);
  timer_->OnTimer = [this] { SendModified(); };
}

// Restarting calls at 0, 60 and 120 ms give one message at 220 ms, carrying the object of the last
// call. A call without restart, say at 150 ms, replaces that object but leaves the time as it is;
// if the timer is not running, the object just waits for a later restart.
void TBaseFrame::NotifyModified(Mpd_ns::IMPObject* object, bool restart) {
  pending_ = object;
  if (!restart || !timer_) return;
  // Off and then on begins the 100 ms again even with an IFrameTimer that ignores being enabled
  // while it runs.
  timer_->SetEnabled(false);
  timer_->SetEnabled(true);
}

void TBaseFrame::SendModified() {
  // The timer would otherwise repeat; stopping it here makes each burst end in one notice.
  if (timer_) timer_->SetEnabled(false);
  Mpd_ns::IMPObject* object = pending_;
  // Cleared before sending, so an object recorded by NotifyModified while the message is being
  // handled is not wiped out.
  pending_ = nullptr;
  Qrbapp::SendWindowMessage(GetMainWindowHandle(), kMsgObjectsModified,
                            reinterpret_cast<Platform::WParam>(object), 1);
}

// ---- panels

void TBaseFrame::RegisterPanel(QWidget* panel) {
  if (!panel) return;
  // The order of registration decides which of several panels with the same name is found first.
  // The pointers are not owned: a registered panel must live for as long as ShowPanels may be
  // called.
  if (std::find(data_->panels.begin(), data_->panels.end(), panel) == data_->panels.end())
    data_->panels.push_back(panel);
  panel->hide();
}

void TBaseFrame::ShowPanels(const Bo_ns::TObjectsList& names) {
  std::vector<std::wstring> texts;
  for (std::uint32_t i = 0; i < names.Count(); ++i) texts.emplace_back(names.GetItemConst(i).GetCaption());
  ShowPanels(texts);
}

void TBaseFrame::ShowPanels(const std::vector<std::wstring>& names) {
  // Alignment and the arranging flag come back on every path, an exception's too.
  struct TArrangeScope {
    TBaseFrame& frame;
    bool layoutWasOn;
    explicit TArrangeScope(TBaseFrame& f)
        : frame(f), layoutWasOn(f.layout() ? f.layout()->isEnabled() : false) {
      frame.data_->arrangingPanels = true;
      // An active layout would move the panels again while they are placed by hand. The former
      // state is restored afterwards, so a layout that was already off stays off.
      if (frame.layout()) frame.layout()->setEnabled(false);
    }
    ~TArrangeScope() {
      if (frame.layout()) frame.layout()->setEnabled(layoutWasOn);
      frame.data_->arrangingPanels = false;
    }
  } scope(*this);

  // One running offset serves the whole call. Panels 120 and 80 high, in a box scrolled to its
  // start, land at 0 and 120, and the box ends up 210 high: 200 plus a margin of 10.
  int y = 0;
  std::set<QWidget*> shown;
  for (const std::wstring& entry : names) {
    QString text = FrameText(entry);
    // Only the part up to the first dot is cut: "A.Gain.Left" looks for "GAIN.LEFT", and "Gain"
    // without a dot is used whole.
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) text.remove(0, dot + 1);
    text = text.toUpper();
    QWidget* panel = nullptr;
    // A panel already placed is skipped, so a repeated name takes the next panel of that name, or
    // is ignored if there is none.
    for (QWidget* candidate : data_->panels)
      if (!shown.count(candidate) && candidate->objectName().toUpper() == text) {
        panel = candidate;
        break;
      }
    if (!panel) continue;
    shown.insert(panel);
    // Called before the height is read, so an override may still resize the panel and the stacking
    // follows.
    PanelShown(panel);
    // A panel in neither a scroll box nor a tab control keeps its position and adds nothing to the
    // offset, but is still made visible below.
    if (QScrollArea* box = EnclosingScrollBox(panel)) {
      panel->move(-box->horizontalScrollBar()->value(), y - box->verticalScrollBar()->value());
      y += panel->height();
      box->resize(box->width(), y + 10);
    } else if (QWidget* tabs = EnclosingTabControl(panel)) {
      panel->move(0, y);
      y += panel->height();
      tabs->resize(tabs->width(), y + 10);
    }
  }
  // Visibility changes in a second pass, once positions are final. It covers the registered
  // panels, so an empty name list hides them all, and PanelVisibilityChanged is told before the
  // widget itself changes.
  for (QWidget* panel : data_->panels) {
    const bool visible = shown.count(panel) != 0;
    if (auto* frame = qobject_cast<QFrame*>(panel)) frame->setFrameShape(QFrame::NoFrame);
    PanelVisibilityChanged(panel, visible);
    panel->setVisible(visible);
  }
}

// ---- styles and layouts

void TBaseFrame::ApplyControlStyles() {
  Qrbapp::IMPConfig* settings = UserSettings();
  const std::wstring key = GetLayoutKey();
  TMPMainForm* form = GetMPMainForm();
  // findChildren descends through all levels, so trees and splitters inside nested child widgets
  // are styled too and use this frame's layout key.
  for (QObject* component : findChildren<QObject*>()) {
    if (auto* tree = qobject_cast<VTControls::TVTFilterableStringTree*>(component)) {
      if (form) setFont(form->font());
      tree->setFont(font());
      tree->header()->setFont(font());
      VTControls::TVTAdditionalColors colors = tree->AdditionalColor();
      colors.SetColor(0, 0xFFFFFF);
      colors.SetColor(1, Qrbpaint_ns::ResolveColor(Qrbpaint_ns::clWindowText));
      tree->SetAdditionalColor(colors);
      QPalette palette = tree->palette();
      // Only the inactive colour group is changed; the selection in an active window keeps its
      // normal highlight.
      palette.setColor(QPalette::Inactive, QPalette::Highlight,
                       ToQColor(Qrbpaint_ns::AdjustColorBrightness(Qrbpaint_ns::clBtnFace, -10.0f)));
      tree->setPalette(palette);
      if (tree->ColumnCount() > 1) {
        tree->header()->setSectionsClickable(false);
        tree->header()->setSectionsMovable(false);
      }
      if (settings) {
        // The adapter lives just for this call, so the settings must not keep its address.
        TTreeLayout layout(tree);
        settings->RestoreColumns(key, &layout);
      }
    } else if (auto* splitter = qobject_cast<QSplitter*>(component)) {
      // isHidden is meant here, not a test of isVisible: before the frame is first shown none of
      // its children is visible, yet a splitter that was not hidden itself still needs its style
      // and position.
      if (splitter->isHidden()) continue;
      splitter->setOpaqueResize(true);
      if (settings) {
        TSplitterLayout layout(splitter);
        settings->RestoreSplitter(key, &layout);
      }
      splitter->setHandleWidth(5);
      const auto border = Qrbpaint_ns::clSystemColor | kColorInactiveBorder;
      // A bright border colour is shaded down and a dark one up, so the handle stands out in light
      // and dark colour schemes alike.
      const float shade = Qrbpaint_ns::IsBrightColor(border, 136) ? -20.0f : 20.0f;
      const QColor color = ToQColor(Qrbpaint_ns::AdjustColorBrightness(border, shade));
      splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: %1; }")
                                  .arg(color.name()));
      splitter->setProperty("MinSize", kSplitterPaneLeast);
      // The least size applies along the splitter's direction only, and is the same 30 that
      // TSplitterLayout checks a stored position against.
      for (int i = 0; i < splitter->count(); ++i) {
        QWidget* pane = splitter->widget(i);
        if (splitter->orientation() == Qt::Horizontal) pane->setMinimumWidth(kSplitterPaneLeast);
        else pane->setMinimumHeight(kSplitterPaneLeast);
      }
      // Qt lets a collapsible pane be dragged to nothing despite its minimum size, and SaveLayout
      // would then refuse to store the position.
      splitter->setChildrenCollapsible(false);
    } else if (auto* box = qobject_cast<QScrollArea*>(component)) {
      box->horizontalScrollBar()->setTracking(true);
      box->verticalScrollBar()->setTracking(true);
    }
  }
}

void TBaseFrame::SaveLayout() {
  Qrbapp::IMPConfig* settings = UserSettings();
  if (!settings) return;
  const std::wstring key = GetLayoutKey();
  for (QObject* component : findChildren<QObject*>()) {
    if (auto* tree = qobject_cast<VTControls::TVTFilterableStringTree*>(component)) {
      // A tree on a page that is not showing is skipped, so the widths stored for it earlier stay
      // as they are.
      if (!tree->isVisible() || tree->ColumnCount() < 1) continue;
      TTreeLayout layout(tree);
      settings->StoreColumns(key, &layout);
    } else if (auto* splitter = qobject_cast<QSplitter*>(component)) {
      if (!splitter->isVisible()) continue;
      // A pane hidden or squeezed to nothing is no position the user chose.
      const QList<int> sizes = splitter->sizes();
      if (std::find(sizes.begin(), sizes.end(), 0) != sizes.end()) continue;
      TSplitterLayout layout(splitter);
      settings->StoreSplitter(key, &layout);
    }
  }
}

// Every audio link field of the frame works with the browser of the "Audio Sources" window, and
// every logic link field with that of the "Logic Sources" window; none while it does not exist.
void TBaseFrame::BindLinkFields() {
  QRBSourceFrames::TQRBAudioFrm* browser = GetAudioSourceFrame();
  for (auto* link : findChildren<QRBSourceFrames::TQRBAudioLink*>()) link->SetSourceFrame(browser);
  QRBLogicFrame::TQRBLogicFrame* logic = GetLogicSourceFrame();
  for (auto* link : findChildren<QRBLogicFrame::TQRBLogicLink*>()) link->SetFrame(logic);
}

// ---- control helpers

void TBaseFrame::SetControlsEnabled(QWidget* control, bool enabled) {
  Qrb_ctrls::SetControlsEnabled(control, enabled);
}

void TBaseFrame::EnableControlChain(QWidget* control, bool enabled) {
  // Qt keeps a child disabled while an ancestor is, so enabling has to go up through every parent.
  // Disabling stops after the control itself, or its siblings would go dead with it.
  for (QWidget* each = control; each; each = each->parentWidget()) {
    each->setEnabled(enabled);
    if (!enabled) break;
  }
}

void TBaseFrame::MakeMaskedImageList(const TFrameImageList& source, TFrameImageList& destination) {
  // The target is emptied before the source is read, so the two must be different lists. The size
  // comes from the target: larger images are cut at its edges, smaller ones leave white around
  // them.
  destination.images.clear();
  QImage work(destination.width, destination.height, QImage::Format_RGB32);
  // White stands for transparency. Transparent parts of an image let it show through, and the mask
  // later removes it, along with any pure white in the image itself.
  work.fill(Qt::white);
  for (const QPixmap& image : source.images) {
    {
      // The inner block ends the painter before the image is converted and filled again.
      QPainter painter(&work);
      painter.drawPixmap(0, 0, image);
      painter.setPen(Qt::white);
      // Row 15, the bottom one of a 16-pixel image, is painted white and so becomes transparent in
      // the result.
      painter.drawLine(0, 15, 16, 15);
    }
    QPixmap masked = QPixmap::fromImage(work);
    masked.setMask(QBitmap::fromImage(work.createMaskFromColor(QColor(Qt::white).rgb(), Qt::MaskOutColor)));
    destination.images.push_back(masked);
    // Without this, the transparent parts of the next image would show the previous one.
    work.fill(Qt::white);
  }
}

// ---- the frame's window

Qrbapp::WindowHandle TBaseFrame::Handle() const { return window_ ? window_->Handle() : 0; }

Platform::LResult TBaseFrame::WndProc(std::uint32_t message, Platform::WParam wParam,
                                      Platform::LParam lParam) {
  if (message != kMsgForwardToControllers) return 0;
  // Unlike in the enable cycle, sleeping controllers get the message as well; only the top-level
  // option counts. The answer is 1 even when no controller was there to receive it.
  for (Qrbobjedit::TQRBEditControllerBase* controller : Collect(container_, L"ECNotChgData"))
    if (controller->GetOptions().Contains(Qrbobjedit::eco_TopLevel))
      Qrbapp::SendWindowMessage(controller->GetWindowHandle(), message, wParam, lParam);
  return 1;
}

// ---- configurable control

Qrb_ctrls::IQRBConfigurableControl* TBaseFrame::SetConfigObject(
    Qrbobjedit::IQRBControlConfigObject* object) {
  // Kept as a plain pointer, not owned: the object must stay alive until ReleaseConfigObject or a
  // new SetConfigObject call.
  configObject_ = object;
  return this;
}

Qrb_ctrls::IQRBConfigurableControl* TBaseFrame::ReleaseConfigObject() {
  Qrbobjedit::IQRBControlConfigObject* object = configObject_;
  if (!object) return nullptr;
  // The field is cleared only after this call, so GetConfigObject still names the object while it
  // lets go of the frame. A second release finds null and answers null.
  IQRBConfigurableControl* answer = object->ReleaseControl(this);
  configObject_ = nullptr;
  return answer;
}

void TBaseFrame::DoGetConfigValue() {
  if (configObject_) configObject_->ConfigureControl(this);
}

// ---- keeping a form on the screen

void KeepFormOnScreen(QWidget* form) {
  if (!form) return;
  // The inner part leaves out 50 pixels on each side. On a single screen 1920 wide, a form at x =
  // 1860 has its inner part starting at 1910 and may stay; at 1880 it would start at 1930, so the
  // form is moved.
  const QRect inner(form->mapToGlobal(QPoint(50, 50)),
                    form->mapToGlobal(QPoint(form->width() - 50, form->height() - 50)));
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().intersects(inner)) return;
  // A maximized form is placed by the window system and is left alone.
  if (form->isMaximized()) return;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return;
  const QRect area = primary->geometry();
  // An 800 by 600 form on a 1920 by 1080 primary screen goes to 560, 240, counted from that
  // screen's own corner, which need not be 0, 0.
  form->move(area.left() + (area.width() - form->width()) / 2,
             area.top() + (area.height() - form->height()) / 2);
}

}  // namespace Mixplan
