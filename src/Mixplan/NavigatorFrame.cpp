/*
 * Shows one block object as the centre of a signal map: on the left the sources it takes, on the
 * right the destinations that use what it provides, with the navigation buttons between.
 * CenterObject is the hub: it climbs the parent chain until ShowByClass recognises a class, which
 * fills both lists from the project's value registries, then updates the histories, the clipboard
 * candidates and the control states, in that order. Row, back, forward, drop and refresh actions
 * lead there with a number for how they came. Objects are held as raw pointers, in rows and
 * histories as well, so they are checked with IsBlockObject before they are centred or passed on.
 */
#include "Mixplan/NavigatorFrame.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <typeinfo>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/ToolWindowObjects.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/RegisteredValues.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"
#include "services/MPConfig.h"

namespace Mixplan {

namespace {

using THistory = std::vector<std::pair<Bo_ns::IBlockObject*, std::wstring>>;
// AddHistory inserts first and then drops the oldest entry, so an eleventh entry pushes out the
// first one stored.
constexpr std::size_t kNavigatorHistoryMax = 10;

QString NavQ(const std::wstring& text) { return QString::fromStdWString(text); }

// The classes the generic view shows when the walk up the parent chain meets them.
const std::set<std::wstring>& NavigatorFollowedClasses() {
  // Built once, on the first call. The names must match what ToolObjects::ClassNameOf returns,
  // letter by letter. AddPropertySources reads the set too, as a border: a class added here also
  // stops handing its IDs to the objects above it in a shallow search. Some names, such as
  // TNetDevice, are ruled as well; ShowByClass tests the rules first, so the rule wins.
  static const std::set<std::wstring> classes{
      L"TNetDevice", L"TLogicDelay", L"TClockLogic", L"TLevelDetect", L"TScript", L"TPotControl",
      L"TFaderCh", L"TOFCondition", L"TSOFSource", L"TSwitchInsert", L"TInputLogic",
      L"TOutputLogic", L"TSelSource", L"TSelSourceList", L"TGlobalLogic", L"TVirtualMixer",
      L"TSelector", L"TSelectorLogic", L"TMixerSnapshot", L"TGlobalPot", L"TMixerTimer",
      L"TIOUnit", L"TTFTView", L"TTFTContainerTypes", L"TDownmix", L"TSnapshotLogic",
      L"TFixedProc", L"TSumBus", L"TCleanFeedBus", L"TKey", L"TSoftPot",
      L"TMPFileRessourceInfo", L"TAuthGroup", L"TTalkbackMember", L"TControlLinkCondition",
      L"TScriptLUA", L"TLUAScriptTrigger", L"TTFTContainerType", L"TSubscriber",
      L"TAutomixGroup", L"TGlobalResource", L"TMuteLogic", L"TFontInfo"};
  return classes;
}

// The classes with a rule of their own.
const std::set<std::wstring>& NavigatorRuledClasses() {
  // Read by AddPropertySources alone; ShowByClass compares the names itself. A class given a
  // branch there needs its name here too, or a shallow search will not see it as a border.
  static const std::set<std::wstring> classes{
      L"TNetDevice", L"TCloneDevice", L"TLogicFct", L"TOutputFct", L"TOFCondition",
      L"TSuperOutputFct", L"TSOFSources", L"TSOFSource", L"TGlobalResource", L"TFader",
      L"TIOChannel", L"TOutputRouting", L"TTFTControl", L"TPot", L"TVirtualKeysCarrier"};
  return classes;
}

// The item-ID types the navigator lists; the developer sees 37 as well.
constexpr std::uint16_t kNavigatorItemTypes[] = {39, 12, 11, 10, 30, 88, 89, 97,
                                                 50, 110, 34, 87, 101, 93, 27, 127};
// Set in the bitmap on top of the list above when developer_ is on, so ShowsItemType needs no test
// of the mode.
constexpr std::uint16_t kNavigatorDeveloperItemType = 37;

// The audio IDs a provider's format carries: mono 1, stereo 2, 5.1 six.
std::uint32_t NavigatorProviderChannels(Mpd_ns::IAudioIDProvider* provider) {
  // A missing provider counts as format 0 and so as one channel; callers still have to cope with a
  // null ID at an index.
  switch (provider ? provider->GetFormat() : 0u) {
    case 1: return 2;
    case 2: return 6;
    default: return 1;
  }
}

// Gives -1 without a provider or a schema. Callers must test for a negative value before they
// narrow it to 16 bits, where -1 would turn into 65535.
std::int32_t NavigatorItemType(Bo_ns::IItemIDProvider* provider) {
  Bo_ns::TObjectIDSchema* schema = provider ? provider->GetSchema() : nullptr;
  return schema ? schema->key : -1;
}

// Draws a 12 by 12 dot in the colour of the row's kind on a transparent ground. An image number
// without a case keeps the grey.
QPixmap NavigatorImage(int image) {
  QColor colour = Qt::gray;
  switch (image) {
    case TNavigatorFrm::kImageAudio: colour = QColor(0x30, 0x80, 0xE0); break;
    case TNavigatorFrm::kImageLogic: colour = QColor(0x20, 0xA0, 0x40); break;
    case TNavigatorFrm::kImagePot: colour = QColor(0xE0, 0x90, 0x20); break;
    case TNavigatorFrm::kImageItem: colour = QColor(0x90, 0x50, 0xC0); break;
    default: break;
  }
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(colour.darker());
  painter.drawEllipse(1, 1, 10, 10);
  return pixmap;
}

}  // namespace

// The order matters: BuildControls makes the widgets that the caption and UpdateControls write to,
// and the action that is looked up by name further down; developer_ must be settled before the
// item types and that action depend on it.
TNavigatorFrm::TNavigatorFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("NavigatorFrm"));
  // The dock may be dragged low: the frame asks for no room of its own.
  setMinimumSize(1, 1);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  BuildControls();
  // Without a running application developer_ keeps its initial value.
  if (Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App())
    developer_ = app->AsMP5App()->GetQRBMode() != 0;
  // The bitmap is made for 512 types; the highest one set here is 127.
  itemTypes_ = std::make_unique<Bo_ns::TIDBitmap>(512);
  for (std::uint16_t type : kNavigatorItemTypes) itemTypes_->Set(type);
  if (developer_) itemTypes_->Set(kNavigatorDeveloperItemType);
  // Hiding the button itself would not do in a tool bar, so its action is found by the name
  // makeButton gave it: the button's name plus "Action".
  if (auto* action = findChild<QAction*>(QStringLiteral("InspectXMLBtnAction"))) action->setVisible(developer_);
  SetGotoCaption(L"(nothing selected)");
  // Nothing is centred yet, so this turns off the lists and the goto, inspect and history buttons.
  UpdateControls();
}

TNavigatorFrm::~TNavigatorFrm() = default;

// Answers no while there is no bitmap.
bool TNavigatorFrm::ShowsItemType(std::uint16_t type) const { return itemTypes_ && itemTypes_->Test(type); }

// Builds the three columns and connects them. The lists and buttons are reached later through
// members, the object names serve lookups such as the constructor's.
void TNavigatorFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("NavContentPanel"));
  layout->addWidget(content_);
  auto* row = new QHBoxLayout(content_);
  row->setContentsMargins(2, 2, 2, 2);
  // Makes one single-column list. Mouse events of a Qt item view arrive at its viewport, not at
  // the view, so the event filter is installed there.
  auto makeList = [this](const char* name, const char* caption) {
    auto* list = new QTreeWidget(content_);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(1);
    list->setHeaderLabels({QString::fromLatin1(caption)});
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->viewport()->installEventFilter(this);
    list->setMinimumSize(20, 20);
    return list;
  };
  sources_ = makeList("SourceListView", "Sources");
  destinations_ = makeList("DestListView", "Destinations");
  // The destinations are sorted by caption; the sources stay in the order they are added: logic,
  // audio, pots, then item IDs.
  destinations_->setSortingEnabled(true);
  destinations_->sortByColumn(0, Qt::AscendingOrder);
  row->addWidget(sources_, 1);

  auto* middle = new QWidget(content_);
  // Each list takes half the panel less 85 pixels: the middle column is 170 wide.
  middle->setFixedWidth(170);
  auto* middleLayout = new QVBoxLayout(middle);
  middleLayout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(middle);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  // Makes one tool button and names both the button and the action the bar wraps it in.
  auto makeButton = [bar](const char* name, const char* hint, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromLatin1(hint));
    button->setIcon(bar->style()->standardIcon(icon));
    // A tool bar shows and hides its widgets through their actions.
    bar->addWidget(button)->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
    return button;
  };
  back_ = makeButton("BackBtn", "Navigate Back", QStyle::SP_ArrowBack);
  forward_ = makeButton("FwdBtn", "Navigate Forward", QStyle::SP_ArrowForward);
  favourite_ = makeButton("FavBtn", "Add to Clipboard", QStyle::SP_DialogSaveButton);
  inspect_ = makeButton("InspectXMLBtn", "Show Element as XML", QStyle::SP_FileDialogDetailedView);
  backMenu_ = new QMenu(back_);
  backMenu_->setObjectName(QStringLiteral("BackMenu"));
  forwardMenu_ = new QMenu(forward_);
  forwardMenu_->setObjectName(QStringLiteral("ForwardMenu"));
  bookmarkMenu_ = new QMenu(favourite_);
  bookmarkMenu_->setObjectName(QStringLiteral("BookmarkMenu"));
  // With MenuButtonPopup the button's main part still sends clicked, one step through the history,
  // while the arrow opens the menu to jump further. The bookmark menu is not attached to its
  // button, because FavClick decides whether it is needed.
  back_->setMenu(backMenu_);
  back_->setPopupMode(QToolButton::MenuButtonPopup);
  forward_->setMenu(forwardMenu_);
  forward_->setPopupMode(QToolButton::MenuButtonPopup);
  // The filter lets the hints be renewed at the moment the mouse arrives.
  back_->installEventFilter(this);
  forward_->installEventFilter(this);
  middleLayout->addWidget(bar, 0, Qt::AlignHCenter);
  goto_ = new QPushButton(middle);
  goto_->setObjectName(QStringLiteral("GotoButton"));
  // A logic, audio or pot ID dragged from a controller may be dropped on it.
  goto_->setAcceptDrops(true);
  goto_->installEventFilter(this);
  middleLayout->addWidget(goto_);
  middleLayout->addStretch(1);
  row->addWidget(middle, 1);
  row->addWidget(destinations_, 1);

  // Runs after a centring and shortens the button text step by step until its marks are gone, then
  // stops itself.
  scrollTimer_ = new QTimer(this);
  scrollTimer_->setObjectName(QStringLiteral("LabelScrollTimer"));
  connect(scrollTimer_, &QTimer::timeout, this, [this] {
    // The character 0x00BB eats from the front and 0x00AB from the end, one character a tick, the
    // mark itself last. "abc»def" needs four ticks to become "def", and the next tick stops the
    // timer. Only the button text shrinks; gotoCaption_ and the hint keep the full caption.
    QString text = goto_->text();
    if (text.contains(QChar(0x00BB))) text.remove(0, 1);
    else if (text.contains(QChar(0x00AB))) text.chop(1);
    else {
      scrollTimer_->stop();
      return;
    }
    goto_->setText(text);
  });

  connect(back_, &QToolButton::clicked, this, [this] { BackClick(); });
  connect(forward_, &QToolButton::clicked, this, [this] { ForwardClick(); });
  connect(goto_, &QPushButton::clicked, this, [this] { GotoClick(); });
  connect(favourite_, &QToolButton::clicked, this, [this] { FavClick(); });
  connect(inspect_, &QToolButton::clicked, this, [this] {
    // The centred object may have been deleted since it was shown, so the pointer is checked
    // before the callback gets it.
    if (OnInspectXML && Bo_ns::IBlockObject::IsBlockObject(centered_, "TNavigatorFrm::Inspect"))
      OnInspectXML(centered_);
  });
  // The number tells CenterObject which list the step came from, 1 for sources and 2 for
  // destinations; its histories treat both alike.
  connect(sources_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item, int) { RowActivated(item, 1); });
  connect(destinations_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item, int) { RowActivated(item, 2); });
}

// Serves three watched groups: the list viewports for double clicks beside the rows, the goto
// button for drag and drop, and the history buttons for their hints. Events it fully handles
// return true, the others go on to the base class.
bool TNavigatorFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick &&
      (watched == sources_->viewport() || watched == destinations_->viewport())) {
    auto* list = watched == sources_->viewport() ? sources_ : destinations_;
    // The position is in viewport coordinates, the ones itemAt expects. A click on a row falls
    // through here, and the list reports it as itemDoubleClicked.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // A double click beside every row centres nothing.
    if (!list->itemAt(at) && list->viewport()->rect().contains(at)) {
      CenterObject(nullptr, 0);
      if (FollowNavigator()) GotoClick();
      return true;
    }
  }
  // The button is a plain QPushButton without drop handling of its own, so the drag events are
  // answered here and not passed on.
  if (watched == goto_) {
    auto& manager = Qrbobjedit::TQRBDragManager::Instance();
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (GotoDragOver(manager.FromMimeData(drag->mimeData()))) drag->acceptProposedAction();
        else drag->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        Qrbobjedit::TQRBEditCtrlDragObject* source = manager.FromMimeData(drop->mimeData());
        // The drop is tested anew from its own mime data instead of relying on the last move.
        if (!GotoDragOver(source)) {
          drop->ignore();
          return true;
        }
        drop->acceptProposedAction();
        // The result is not needed: the drop has been accepted already, even when the ID has no
        // provider to centre.
        GotoDrop(source);
        return true;
      }
      default:
        break;
    }
  }
  // The hint is set before the button sees the event. Since the event is not swallowed here, the
  // button then shows the new text, which names the object a click would lead to.
  if (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip) {
    if (watched == back_) back_->setToolTip(NavQ(HistoryHint(true)));
    if (watched == forward_) forward_->setToolTip(NavQ(HistoryHint(false)));
  }
  return TBaseFrame::eventFilter(watched, event);
}

namespace {

// The one item a drag object carries, as the class and the edit object it may be; null for none
// or more than one.
template <class T>
T* NavigatorDraggedAs(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  // Several dragged items would give no single object to centre, so they are refused as a whole.
  if (!source || source->SrcObjects().Count() != 1) return nullptr;
  const Bo_ns::TListObject& item = source->SrcObjects().GetItemConst(0);
  // An item added as IQRBClass is read back as that type, any other one as an edit object. The
  // dynamic_cast turns a null or an object of another kind into null.
  if (item.IsAddedAs(typeid(Bo_ns::IQRBClass))) return dynamic_cast<T*>(item.GetObject<Bo_ns::IQRBClass>());
  return dynamic_cast<T*>(item.TryGetEditObject());
}

}  // namespace

// A pure test that changes nothing, so it may run on every move of the mouse.
bool TNavigatorFrm::GotoDragOver(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  return NavigatorDraggedAs<Mpd_ns::ILogicID>(source) || NavigatorDraggedAs<Mpd_ns::IAudioID>(source) ||
         NavigatorDraggedAs<Mpd_ns::IPotID>(source);
}

// Centres the provider of the dragged ID, not the object that holds the ID. The first kind that
// fits decides: a logic ID without a provider gives false and is not tried as audio. True means
// that the provider, or a parent of it, was shown.
bool TNavigatorFrm::GotoDrop(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  if (auto* logic = NavigatorDraggedAs<Mpd_ns::ILogicID>(source)) {
    Mpd_ns::IMPObject* provider = logic->HasProvider() ? logic->GetProviderObject() : nullptr;
    return provider && CenterObject(provider->AsBO(), 0);
  }
  if (auto* audio = NavigatorDraggedAs<Mpd_ns::IAudioID>(source)) {
    Bo_ns::IBlockObject* provider = audio->GetProviderObject();
    return provider && CenterObject(provider, 0);
  }
  // A pot ID is taken and centres nothing.
  return false;
}

// Fits the column of both lists to the room beside the middle part.
void TNavigatorFrm::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  // A panel 600 wide gives 600 / 2 - 85 = 215 for a list, and a scroll bar of 17 leaves a column
  // of 198. The lower limits keep the column at 10 or more when the panel is dragged very narrow.
  const int width = std::max(40, content_->width() / 2 - 85);
  const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (QTreeWidget* list : {sources_, destinations_}) list->setColumnWidth(0, std::max(10, width - scroll));
}

// The front entry is the newest and the one the next click takes.
std::wstring TNavigatorFrm::HistoryHint(bool back) const {
  const THistory& history = back ? backHistory_ : forwardHistory_;
  return history.empty() ? std::wstring(L"(not available)") : history.front().second;
}

// Read anew on each call, so a changed setting works at once. Without an application the answer is
// no.
bool TNavigatorFrm::FollowNavigator() const {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app && app->GetConfig().GetPropertyManager()->GetPropertyInt32(L"FollowNavigator") != 0;
}

// The full caption is kept apart from the button text, because the scroll timer eats the text
// while the histories and the timer's interval need all of it.
void TNavigatorFrm::SetGotoCaption(const std::wstring& caption) {
  gotoCaption_ = caption;
  goto_->setText(NavQ(caption));
  goto_->setToolTip(NavQ(caption));
}

// A null object is allowed and marks a row whose source could not be found.
void TNavigatorFrm::AddRow(QTreeWidget* list, const std::wstring& caption,
                           Bo_ns::IBlockObject* object, int image) {
  auto* item = new QTreeWidgetItem(list);
  item->setText(0, NavQ(caption));
  item->setIcon(0, NavigatorImage(image));
  // The pointer is stored as exactly an IBlockObject* turned into void*; RowActivated must cast
  // back to the same type, since a void* does not adjust between base classes. The row does not
  // keep the object alive.
  item->setData(0, kRoleObject, QVariant::fromValue(static_cast<void*>(object)));
  item->setData(0, kRoleImage, image);
}

// Centres the object or the nearest parent that has a view, and returns whether one was found. The
// number how steers the histories: 0 a call from outside or a drop, 1 and 2 a row, 3 back, 4
// forward, 5 a refresh.
bool TNavigatorFrm::CenterObject(Bo_ns::IBlockObject* object, int how) {
  Qrbinfo_ns::TQRBFI trace(L"TNavigatorFrm::CenterObject");
  // The argument is a copy of the pointer, so RefreshView may pass centered_ itself although it is
  // reset here.
  centered_ = nullptr;
  // With null or an object that is gone the view is emptied. The histories and previous_ stay. The
  // frame is disabled last, after UpdateControls, which may just have enabled the history buttons.
  if (!Bo_ns::IBlockObject::IsBlockObject(object, "TNavigatorFrm::CenterObject")) {
    SetGotoCaption(L"(nothing selected)");
    sources_->clear();
    destinations_->clear();
    RefreshProvidedObjects();
    UpdateControls();
    SetControlsEnabled(this, false);
    return false;
  }
  sources_->setUpdatesEnabled(false);
  destinations_->setUpdatesEnabled(false);
  // With sorting on, the list would reorder itself while rows are being filled in. Switched on
  // again after the loop, it sorts once.
  destinations_->setSortingEnabled(false);
  sources_->clear();
  destinations_->clear();
  Bo_ns::IBlockObject* found = nullptr;
  // An object without a view hands over to its parent, so an inner part ends up shown as the
  // function or device around it. The walk ends at the first match, even when that match returns
  // null.
  for (Bo_ns::IBlockObject* walk = object; walk; walk = walk->GetParent()) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x1FF, L"TNavigatorFrm::CenterObject: %s",
                                             ToolObjects::ObjectText(walk).c_str());
    bool matched = false;
    found = ShowByClass(walk, matched);
    if (matched) break;
  }
  destinations_->setSortingEnabled(true);
  sources_->setUpdatesEnabled(true);
  destinations_->setUpdatesEnabled(true);
  if (!found) {
    // The caption stays as it was; nothing is centred.
    scrollTimer_->start(1000 / (static_cast<int>(gotoCaption_.size()) + 1));
    RefreshProvidedObjects();
    UpdateControls();
    return false;
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x1FF, L"TNavigatorFrm::CenterObject: Selected Object: %s:",
                                           ToolObjects::ObjectText(found).c_str());
  // The centre is what ShowByClass returned, which may be a parent of the requested object or, for
  // an output routing, its channel. It must be set before the histories change, since AddHistory
  // compares with it.
  centered_ = found;
  // The last centre may have been deleted meanwhile; a stale pointer must not enter a history.
  if (!Bo_ns::IBlockObject::IsBlockObject(previous_, "TNavigatorFrm::CenterObject previous"))
    previous_ = nullptr;
  switch (how) {
    // A step to a row starts a new path: what lay ahead is dropped and the last centre becomes the
    // newest way back.
    case 1:
    case 2:
      ClearHistory(forwardHistory_);
      if (previous_ && previous_ != object) AddHistory(backHistory_, previous_, previousCaption_);
      break;
    // Going back takes the target and all newer entries out of the back history and puts the last
    // centre into the forward one. With B, A behind C, a jump to A from the menu empties the back
    // history and leaves C ahead. Case 4 mirrors this.
    case 3:
      RemoveHistoryTo(backHistory_, found);
      if (previous_) AddHistory(forwardHistory_, previous_, previousCaption_);
      break;
    case 4:
      RemoveHistoryTo(forwardHistory_, found);
      if (previous_) AddHistory(backHistory_, previous_, previousCaption_);
      break;
    // A call from outside adds no way back. The forward history survives when the call is the
    // application's answer to GotoClick, so following a step back does not lose the way forward.
    case 0:
      if (!(FollowNavigator() && inGoto_)) ClearHistory(forwardHistory_);
      break;
    // A refresh leaves both histories alone.
    default:
      break;
  }
  // Updated only now, because the history entries above needed the caption of the object being
  // left.
  previousCaption_ = gotoCaption_;
  previous_ = found;
  RebuildHistoryMenus();
  // The caption's length sets the pace, so that it rolls through in about a second: 19 characters
  // give 1000 / 20 = 50 ms a tick. The added one avoids a division by zero for an empty caption.
  scrollTimer_->start(1000 / (static_cast<int>(gotoCaption_.size()) + 1));
  RefreshProvidedObjects();
  UpdateControls();
  return true;
}

// Fills the lists again for the same centre after the data changed. When the centre is null or
// gone, the view is emptied.
void TNavigatorFrm::RefreshView() { CenterObject(centered_, 5); }

// Fills caption and lists for one object by its class name. The result becomes the centre. With
// matched false the caller goes on with the parent, so such a branch must not have added rows.
Bo_ns::IBlockObject* TNavigatorFrm::ShowByClass(Bo_ns::IBlockObject* object, bool& matched) {
  const std::wstring name = ToolObjects::ClassNameOf(object);
  // Must be set before any row is made: the row helpers compare with it to decide whether a
  // caption needs its device in front.
  shownDevice_ = ToolObjects::DeviceOf(object);
  // True in advance; the two exits that send the walk to the parent take it back.
  matched = true;
  auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(object);
  // Its users come from two places: references to its item ID and the logic signals of its
  // subscribers. AddLogicDestinations returns at once for a null subscriber.
  if (name == L"TGlobalResource") {
    SetGotoCaption(ToolObjects::ObjectText(object));
    if (auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(object))
      AddItemDestinations(providing->GetItemIDProvider());
    // The devices take the resource through its subscribers' logic signals.
    if (auto* resource = dynamic_cast<Mpd_ns::IGlobalResource*>(object))
      if (Bo_ns::IBOBaseVector* subscribers = resource->GetSubscribers())
        for (std::uint32_t i = 0; i < subscribers->Size(); ++i)
          AddLogicDestinations(subscribers->GetByIndex(i));
    return object;
  }
  // A device shows a single source and no destinations. Its ID may be missing or unassigned, in
  // which case AddLogicSource adds no row.
  if (name == L"TNetDevice" || name == L"TCloneDevice") {
    SetGotoCaption(ToolObjects::ObjectText(object));
    if (mpo && mpo->AsPM())
      AddLogicSource(Mpd_ns::GetILogicIDProperty(mpo->AsPM(), L"PrepWithFaderLogicID"));
    return object;
  }
  // The deep search also collects the IDs held by the conditions and other parts below the
  // function.
  if (name == L"TLogicFct" || name == L"TOutputFct" || name == L"TSuperOutputFct") {
    SetGotoCaption(ToolObjects::ObjectText(object));
    AddPropertySources(object, true);
    AddSignalDestinations(object);
    return object;
  }
  if (name == L"TOFCondition" || name == L"TSOFSource" || name == L"TSOFSources") {
    // Shown with the function they belong to, whose signals they decide.
    Bo_ns::IBlockObject* function = object->GetParent();
    // Without such a parent the object's own caption is used and the destinations stay empty. The
    // object itself, not the function, becomes the centre.
    while (function && ToolObjects::ClassNameOf(function) != L"TOutputFct" &&
           ToolObjects::ClassNameOf(function) != L"TSuperOutputFct")
      function = function->GetParent();
    SetGotoCaption(ToolObjects::ObjectText(function ? function : object));
    AddPropertySources(object, name == L"TSOFSources");
    if (function) AddSignalDestinations(function);
    return object;
  }
  // The sources hang on the fader's layers, so each layer is searched by itself instead of the
  // fader.
  if (name == L"TFader") {
    SetGotoCaption(ToolObjects::ObjectText(object));
    if (auto* fader = dynamic_cast<Mpd_ns::IFader*>(object))
      if (Bo_ns::IBOBaseVector* layers = fader->GetLayers())
        for (std::uint32_t i = 0; i < layers->Size(); ++i)
          if (Bo_ns::IBlockObject* layer = layers->GetByIndex(i)) AddPropertySources(layer, false);
    if (auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(object))
      AddItemDestinations(providing->GetItemIDProvider());
    return object;
  }
  if (name == L"TIOChannel") {
    if (ShowChannel(dynamic_cast<Mpd_ns::IMPChannel*>(object))) return object;
    ShowGeneric(object);
    return object;
  }
  // A routing does not lead to its channel directly, so the audio part of its device is asked. The
  // channel then becomes the centre in place of the routing.
  if (name == L"TOutputRouting") {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(shownDevice_);
    Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
    Mpd_ns::IMPChannel* channel = audio ? audio->GetOutputRoutingChannel(object) : nullptr;
    if (channel && ShowChannel(channel)) return channel->AsMPO()->AsBO();
    // A routing of no channel: the walk goes on with its parent.
    matched = false;
    return nullptr;
  }
  if (name == L"TTFTControl") {
    // A button shows the key it carries.
    auto* control = dynamic_cast<Mpd_ns::ITFTControl*>(object);
    // The key is asked for button elements alone; another element, or a button without a key, is
    // shown as itself. The control stays the centre either way.
    Mpd_ns::IKey* key = control && control->GetElemType() == Mpd_ns::TFT_ELEM_BUTTON ? control->GetKey() : nullptr;
    Mpd_ns::IMPObject* keyObject = key ? key->AsMPO() : nullptr;
    ShowGeneric(keyObject ? keyObject->AsBO() : object);
    return object;
  }
  if (name == L"TPot") {
    SetGotoCaption(ToolObjects::ObjectText(object));
    AddPropertySources(object, false);
    AddPotDestinations(object, dynamic_cast<Mpd_ns::IEncoder*>(object));
    return object;
  }
  // Shows the key with ID 1 and makes it the centre. Without that key the match still ends the
  // walk and null is returned, so nothing is centred.
  if (name == L"TVirtualKeysCarrier") {
    auto* carrier = dynamic_cast<Mpd_ns::IKeyCarrier*>(object);
    Mpd_ns::IKey* key = carrier ? carrier->GetKeyByID(1) : nullptr;
    Bo_ns::IBlockObject* keyObject = key && key->AsMPO() ? key->AsMPO()->AsBO() : nullptr;
    if (keyObject) ShowGeneric(keyObject);
    else SetGotoCaption(ToolObjects::ObjectText(object));
    if (mpo && mpo->AsPM() && mpo->AsPM()->HasProperty(L"TriggerLogicID", false))
      AddLogicSource(Mpd_ns::GetILogicIDProperty(mpo->AsPM(), L"TriggerLogicID"));
    return keyObject;
  }
  // The colour code is a centre for the developer alone; for others the walk goes on to its
  // parent.
  if (NavigatorFollowedClasses().count(name) || (developer_ && name == L"TColorCode")) {
    ShowGeneric(object);
    return object;
  }
  matched = false;
  return nullptr;
}

// The view for classes without a rule: the object's own IDs on the left, the users of its signals
// and pots on the right. The null tells AddPotDestinations to compare providers instead of
// encoders. Item references are added for the developer only.
void TNavigatorFrm::ShowGeneric(Bo_ns::IBlockObject* object) {
  SetGotoCaption(ToolObjects::ObjectText(object));
  AddPropertySources(object, false);
  AddSignalDestinations(object);
  AddPotDestinations(object, nullptr);
  if (developer_)
    if (auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(object))
      AddItemDestinations(providing->GetItemIDProvider());
}

// A channel shows the sources of its output routings when its first sub-channel is routed: a
// stereo channel both sides' routings, a mono one the routing of its own side.
bool TNavigatorFrm::ShowChannel(Mpd_ns::IMPChannel* channel) {
  // False means that nothing was written, so the caller may still choose another view.
  if (!channel || !channel->HasOutputRouting()) return false;
  SetGotoCaption(ToolObjects::ObjectText(channel->AsMPO()->AsBO()));
  // The format of the first audio ID decides for the whole channel. Both sides of a stereo channel
  // get a row each, hence the sources are added without pair text.
  const bool stereo = channel->GetAudioID(0).GetFormat() == Mpd_ns::AUDIOFMT_STEREO;
  for (std::uint32_t sub = 0; sub < (stereo ? 2u : 1u); ++sub)
    if (Mpd_ns::IOutputRouting* routing = channel->GetSubChannelOutputRouting(sub, -1))
      AddAudioSource(routing->GetSource(), false);
  return true;
}

// The registered IDs whose owner is the object, or, deep, lies anywhere below it; an owner
// below a navigable object of its own belongs to that one.
void TNavigatorFrm::AddPropertySources(Bo_ns::IBlockObject* object, bool deep) {
  // Without a project there are no registries, and the lists stay as they are.
  auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(object);
  Mpd_ns::IMPProject* project = mpo ? mpo->GetProject() : nullptr;
  if (!project) return;
  // Climbs from the ID's owner towards the object. Reaching the object is tested first, since it
  // may itself be of a class that counts as a border.
  auto belongs = [&](Bo_ns::IBlockObject* owner) {
    for (Bo_ns::IBlockObject* walk = owner; walk; walk = walk->GetParent()) {
      if (walk == object) return true;
      if (walk != owner && !deep) {
        const std::wstring name = ToolObjects::ClassNameOf(walk);
        if (NavigatorFollowedClasses().count(name) || NavigatorRuledClasses().count(name))
          return false;
      }
      // In a shallow search any project object between the owner and the searched object ends the
      // climb. An owner directly below the object still belongs to it, because the owner itself is
      // exempt.
      if (!deep && dynamic_cast<Mpd_ns::IMPObject*>(walk) && walk != owner) return false;
    }
    return false;
  };
  // The IDs are gathered from the three registries first, 1 for logic, 2 for audio and 3 for pots,
  // and become rows afterwards, which groups the source list by kind.
  std::vector<Mpd_ns::ILogicID*> logic;
  if (Mpd_ns::TValueRegistry* registry = project->GetValueRegistry(1))
    for (Bo_ns::IRegisteredValue* value : *registry)
      if (auto* id = Qrbutil_ns::InterfaceCast<Mpd_ns::ILogicID>(value))
        if (belongs(value->GetOwner())) logic.push_back(id);
  std::vector<Mpd_ns::IAudioID*> audio;
  if (Mpd_ns::TValueRegistry* registry = project->GetValueRegistry(2))
    for (Bo_ns::IRegisteredValue* value : *registry)
      if (auto* id = dynamic_cast<Mpd_ns::IAudioID*>(value))
        if (belongs(value->GetOwner())) audio.push_back(id);
  std::vector<Mpd_ns::IPotID*> pots;
  if (Mpd_ns::TValueRegistry* registry = project->GetValueRegistry(3))
    for (Bo_ns::IRegisteredValue* value : *registry)
      if (auto* id = dynamic_cast<Mpd_ns::IPotID*>(value))
        if (belongs(value->GetOwner())) pots.push_back(id);
  // An object whose "Stereo" is on takes its audio sources as pairs.
  Bo_ns::IQRBPropertyManager* properties = mpo->AsPM();
  // The property is looked up before it is read, as not every class has it. It changes only how
  // the audio sources are worded.
  const bool stereo = properties && properties->GetProperty(L"Stereo", true) &&
                      properties->GetPropertyUInt8(L"Stereo") != 0;
  for (Mpd_ns::ILogicID* id : logic) AddLogicSource(id);
  for (Mpd_ns::IAudioID* id : audio) AddAudioSource(id, stereo);
  for (Mpd_ns::IPotID* id : pots) AddPotSource(id);
  if (developer_) AddItemSources(object);
}

// The developer's rows of the item IDs the object's properties hold.
void TNavigatorFrm::AddItemSources(Bo_ns::IBlockObject* object) {
  // Walks the streamed properties and keeps those whose value is a set item ID reference.
  auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(object);
  Bo_ns::IQRBPropertyManager* properties = mpo ? mpo->AsPM() : nullptr;
  if (!properties) return;
  std::vector<Bo_ns::IQRBProperty*> list;
  properties->ListStreamedProperties(list);
  for (Bo_ns::IQRBProperty* property : list) {
    const std::wstring name = property->GetName();
    auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(properties->GetPropertyObject(name));
    if (!reference || !reference->IsSet()) continue;
    Bo_ns::IItemIDProvider* provider = reference->GetProvider(nullptr);
    // A reference that is set but finds no provider still gets a row, so that the dangling
    // reference can be seen.
    if (!provider) {
      AddRow(sources_, L"(unknown)", nullptr, kImageUnknown);
      continue;
    }
    const std::int32_t type = NavigatorItemType(provider);
    // The sign is tested first because the cast would make a large valid number out of -1.
    if (type < 0 || !ShowsItemType(static_cast<std::uint16_t>(type))) continue;
    AddRow(sources_, name + L": " + provider->GetIDText(nullptr), provider->GetOwner(), kImageItem);
  }
}

// An unassigned ID gives no row; an assigned one whose provider is missing gives "(unknown)" with
// no object behind it. The logic and audio rows follow the same rule.
void TNavigatorFrm::AddPotSource(Mpd_ns::IPotID* id) {
  if (!id || !id->IsAssigned()) return;
  Mpd_ns::IMPObject* provider = id->HasProvider() ? id->GetProviderObject() : nullptr;
  if (!provider) {
    AddRow(sources_, L"(unknown)", nullptr, kImageUnknown);
    return;
  }
  // The device is named when the provider lies on another one than the shown object.
  const bool prefix = ToolObjects::DeviceOf(provider->AsBO()) != shownDevice_;
  const std::wstring text = id->GetDisplayName(0, prefix);
  auto* named = dynamic_cast<Bo_ns::INamedDataSink*>(id);
  const std::wstring label = named ? named->GetName() : std::wstring();
  // A label "Level" and a text "Pot 3" give "Level: Pot 3". An empty label, or one equal to the
  // text, is left out to avoid saying the same twice.
  AddRow(sources_, label.empty() || label == text ? text : label + L": " + text, provider->AsBO(),
         kImagePot);
}

void TNavigatorFrm::AddLogicSource(Mpd_ns::ILogicID* id) {
  if (!id || !id->IsAssigned()) return;
  if (!id->HasProvider()) {
    AddRow(sources_, L"(unknown)", nullptr, kImageUnknown);
    return;
  }
  // The provider object may be null even here; the row is then shown without a target.
  Mpd_ns::IMPObject* provider = id->GetProviderObject();
  Bo_ns::IBlockObject* providerDevice = ToolObjects::DeviceOf(provider ? provider->AsBO() : nullptr);
  const std::wstring text = id->GetDisplayName(providerDevice != shownDevice_, false);
  const std::wstring label = Mpd_ns::GetLogicIDLabel(id);
  // The label is dropped only when empty; unlike the pot and audio rows it is not compared with
  // the text.
  AddRow(sources_, label.empty() ? text : label + L": " + text, provider ? provider->AsBO() : nullptr,
         kImageLogic);
}

// With stereo on, one row names the pair instead of the single channel.
void TNavigatorFrm::AddAudioSource(Mpd_ns::IAudioID* id, bool stereo) {
  if (!id || !id->IsAssigned()) return;
  Bo_ns::IBlockObject* provider = id->GetProviderObject();
  if (!provider) {
    AddRow(sources_, L"(unknown)", nullptr, kImageUnknown);
    return;
  }
  const bool prefix = ToolObjects::DeviceOf(provider) != shownDevice_;
  const std::wstring text = stereo ? id->GetPairText(1, prefix ? 1 : 0, 0) : id->GetName(1, prefix ? 1 : 0, 0, 0);
  auto* named = dynamic_cast<Bo_ns::INamedDataSink*>(id);
  const std::wstring label = named ? named->GetName() : std::wstring();
  AddRow(sources_, label.empty() || label == text ? text : label + L": " + text, provider,
         kImageAudio);
}

// The logic and audio IDs that take a signal the object provides; those the project clipboard
// holds are no destination.
void TNavigatorFrm::AddSignalDestinations(Bo_ns::IBlockObject* object) {
  auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(object);
  Mpd_ns::IMPProject* project = mpo ? mpo->GetProject() : nullptr;
  if (!project) return;
  AddLogicDestinations(object);
  // An audio ID counts when it is assigned, its provider is the object and its owner is another
  // object, so that a signal used inside the object itself gives no row.
  if (Mpd_ns::TValueRegistry* registry = project->GetValueRegistry(2))
    for (Bo_ns::IRegisteredValue* value : *registry)
      if (auto* id = dynamic_cast<Mpd_ns::IAudioID*>(value))
        if (id->IsAssigned() && id->GetProviderObject() == object &&
            !(id->GetProviderType() == 63 && ToolObjects::ModelOwner(value->GetOwner()) == object) &&
            ToolObjects::ModelOwner(value->GetOwner()) != object)
          AddDestination(value, std::wstring(), kImageAudio);
}

void TNavigatorFrm::AddDestination(Bo_ns::IRegisteredValue* value, const std::wstring& ownerText,
                                   int image) {
  // The row leads to the model object that owns the value. Values without one give no row, and the
  // clipboard test uses the direct owner instead.
  Bo_ns::IBlockObject* owner = ToolObjects::ModelOwner(value->GetOwner());
  if (!owner || ToolObjects::InProjectClipboard(value->GetOwner())) return;
  Bo_ns::IBlockObject* device = ToolObjects::DeviceOf(owner);
  // The caller's text is preferred, the owner's own text is the fallback. An owner "Key 4" on a
  // device "Desk" other than the shown one becomes "Desk.Key 4".
  std::wstring caption = ownerText.empty() ? ToolObjects::ObjectText(owner) : ownerText;
  // A device's own reference names the device already.
  if (device && device != shownDevice_ && device != owner)
    caption = ToolObjects::ObjectText(device) + L"." + caption;
  AddRow(destinations_, caption, owner, image);
}

// Tests every logic ID of the project, so the cost grows with the project and not with the object.
// A null object has no project and ends here. The global resource view calls this for its
// subscribers as well.
void TNavigatorFrm::AddLogicDestinations(Bo_ns::IBlockObject* object) {
  auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(object);
  Mpd_ns::IMPProject* project = mpo ? mpo->GetProject() : nullptr;
  Mpd_ns::TValueRegistry* registry = project ? project->GetValueRegistry(1) : nullptr;
  if (!registry) return;
  for (Bo_ns::IRegisteredValue* value : *registry)
    if (auto* id = Qrbutil_ns::InterfaceCast<Mpd_ns::ILogicID>(value))
      if (id->IsAssigned() && id->HasProvider() && id->GetProviderObject() &&
          id->GetProviderObject()->AsBO() == object &&
          ToolObjects::ModelOwner(value->GetOwner()) != object)
        AddDestination(value, id->GetOwnerText(), kImageLogic);
}

// Works in two ways: given a pot, a user is an ID whose encoder is that pot; without one, an ID
// whose provider is the object.
void TNavigatorFrm::AddPotDestinations(Bo_ns::IBlockObject* object, Mpd_ns::IEncoder* pot) {
  auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(object);
  Mpd_ns::IMPProject* project = mpo ? mpo->GetProject() : nullptr;
  Mpd_ns::TValueRegistry* registry = project ? project->GetValueRegistry(3) : nullptr;
  // Only an object that provides pots, or a pot, has pot users.
  if (!registry || (!pot && !dynamic_cast<Mpd_ns::IPotIDProviding*>(object))) return;
  for (Bo_ns::IRegisteredValue* value : *registry) {
    auto* id = dynamic_cast<Mpd_ns::IPotID*>(value);
    // The object's own use of the pot is no destination.
    if (!id || !id->IsAssigned() || ToolObjects::ModelOwner(value->GetOwner()) == object) continue;
    bool uses = false;
    if (pot) {
      uses = id->GetEncoder() == pot;
    } else {
      // HasProvider is asked first, so an ID without a provider simply counts as no user.
      Mpd_ns::IMPObject* provider = id->HasProvider() ? id->GetProviderObject() : nullptr;
      uses = provider && provider->AsBO() == object;
    }
    if (uses) AddDestination(value, id->GetOwnerText(), kImagePot);
  }
}

// The references to the provider's item, when its type is listed.
void TNavigatorFrm::AddItemDestinations(Bo_ns::IItemIDProvider* provider) {
  // A missing provider gives -1 and returns here, before the provider is used below.
  const std::int32_t type = NavigatorItemType(provider);
  if (type < 0 || !ShowsItemType(static_cast<std::uint16_t>(type))) return;
  Bo_ns::TRegisteredValues references;
  provider->GetReferences(references, nullptr);
  Bo_ns::IBlockObject* own = provider->GetOwner();
  for (Bo_ns::IRegisteredValue* value : references) {
    if (!value || ToolObjects::ModelOwner(value->GetOwner()) == own) continue;
    // A named reference is shown with its owner, for example "Display.Font". For an unnamed one
    // the text stays empty and AddDestination words the owner itself.
    std::wstring text;
    if (auto* reference = Qrbutil_ns::InterfaceCast<Bo_ns::IItemIDRefBase>(value))
      if (Bo_ns::INamedDataSink* named = reference->AsNamedDataSink())
        if (!named->GetName().empty())
          text = ToolObjects::ObjectText(ToolObjects::ModelOwner(value->GetOwner())) + L"." + named->GetName();
    AddDestination(value, text, kImageItem);
  }
}

// Collects what the centred object could put on the clipboard. The entries hold raw provider
// pointers, so the list must be rebuilt with every change of the centre and is emptied before
// anything else.
void TNavigatorFrm::RefreshProvidedObjects() {
  provided_.clear();
  if (!Bo_ns::IBlockObject::IsBlockObject(centered_, "TNavigatorFrm::RefreshProvidedObjects")) {
    centered_ = nullptr;
    return;
  }
  // Audio providers get kind 1 and logic providers kind 3. Those whose first ID is missing or
  // unassigned are left out, since there would be nothing to add.
  if (auto* carrier = dynamic_cast<Mpd_ns::ISignalProvidingObject*>(centered_)) {
    const std::uint32_t count = carrier->GetAudioIDProviderCount();
    for (std::uint32_t i = 0; i < count; ++i)
      if (Mpd_ns::IAudioIDProvider* provider = carrier->GetAudioIDProvider(i))
        if (provider->GetCount() > 0 && provider->GetAudioID(0) && provider->GetAudioID(0)->IsAssigned())
          provided_.push_back({1, provider, nullptr});
  }
  if (auto* providing = dynamic_cast<Mpd_ns::ILogicIDProviding*>(centered_)) {
    const std::uint32_t count = providing->GetLogicProviderCount(0);
    for (std::uint32_t i = 0; i < count; ++i)
      if (Mpd_ns::ILogicProviderID* provider = providing->GetLogicProvider(i, 0))
        if (provider->GetFirstLogicID() && provider->GetFirstLogicID()->IsAssigned())
          provided_.push_back({3, nullptr, provider});
  }
}


// Must run after the centre, the histories and provided_ are up to date, because the button states
// are read from them.
void TNavigatorFrm::UpdateControls() {
  const bool on = centered_ != nullptr;
  // A failed centring disabled the frame with every control in it.
  if (on && !content_->isEnabled()) SetControlsEnabled(this, true);
  for (QWidget* control : {static_cast<QWidget*>(goto_), static_cast<QWidget*>(sources_),
                           static_cast<QWidget*>(destinations_), static_cast<QWidget*>(inspect_)}) {
    control->setEnabled(on);
    // In Qt a widget stays disabled as long as a parent is, so its own flag is not enough.
    if (on) EnableControlChain(control, true);
  }
  back_->setEnabled(!backHistory_.empty());
  forward_->setEnabled(!forwardHistory_.empty());
  if (!backHistory_.empty()) EnableControlChain(back_, true);
  if (!forwardHistory_.empty()) EnableControlChain(forward_, true);
  favourite_->setEnabled(CanAddToClipboard());
  if (favourite_->isEnabled()) EnableControlChain(favourite_, true);
  // While an object is centred the hint shows its path instead of the button's purpose.
  inspect_->setToolTip(on ? NavQ(ToolObjects::UniquePath(centered_))
                          : QStringLiteral("Show Element as XML"));
}

// Answers yes when there is no clipboard or no ID to look for, which turns adding off in those
// cases.
bool TNavigatorFrm::InClipboard(const TProvided& provided) {
  Mpd_ns::TClipboard* clipboard = ToolObjects::ProjectClipboard(centered_);
  if (!clipboard) return true;
  if (provided.kind == 1) {
    // Any channel already there keeps the provider off.
    const std::uint32_t channels = NavigatorProviderChannels(provided.audio);
    for (std::uint32_t i = 0; i < channels; ++i) {
      Mpd_ns::IAudioID* id = provided.audio->GetAudioID(i);
      if (id && clipboard->HasAudioID(id->GetValue())) return true;
    }
    return false;
  }
  Mpd_ns::ILogicID* first = provided.logic ? provided.logic->GetFirstLogicID() : nullptr;
  return !first || clipboard->HasLogicID(first->GetValue());
}

// With several providers the button stays on even if all of them are stored; the menu entries are
// then disabled one by one.
bool TNavigatorFrm::CanAddToClipboard() {
  if (!centered_) return false;
  if (provided_.size() > 1) return true;
  return provided_.size() == 1 && !InClipboard(provided_.front());
}

// Checks everything again, since a menu entry may be chosen after the clipboard has changed.
void TNavigatorFrm::AddProviderToClipboard(const TProvided& provided) {
  Mpd_ns::TClipboard* clipboard = ToolObjects::ProjectClipboard(centered_);
  auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(centered_);
  Mpd_ns::IMPProject* project = mpo ? mpo->GetProject() : nullptr;
  Bo_ns::TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  if (!clipboard || !undo || InClipboard(provided)) return;
  // The IDs are collected before the undo step is opened, so a request with nothing to add returns
  // without leaving an empty step.
  std::vector<Mpd_ns::TAudioID*> audio;
  Mpd_ns::ILogicID* first = nullptr;
  if (provided.kind == 1) {
    const std::uint32_t channels = NavigatorProviderChannels(provided.audio);
    for (std::uint32_t i = 0; i < channels; ++i)
      if (auto* id = dynamic_cast<Mpd_ns::TAudioID*>(provided.audio->GetAudioID(i)))
        if (id->IsAssigned()) audio.push_back(id);
    if (audio.empty()) return;
  } else {
    first = provided.logic ? provided.logic->GetFirstLogicID() : nullptr;
    if (!first) return;
  }
  // The clipboard's state must be saved before the inserts, or undo would have nothing to go back
  // to. No path may return between BeginEdit and EndEdit.
  undo->BeginEdit();
  undo->SaveObject(clipboard, L"Add to Clipboard", L"",
                   first ? first->GetDisplayName(true, false) : audio.front()->GetName(1, 1, 0, 0));
  if (first) {
    const Mpd_ns::TLogicID value(first->GetValue(), 0);
    clipboard->LogicIDs().Insert(static_cast<std::uint32_t>(-1), &value);
  }
  for (Mpd_ns::TAudioID* id : audio) clipboard->AudioIDs().Insert(static_cast<std::uint32_t>(-1), id);
  undo->EndEdit(L"Add to Clipboard");
  // What was just added counts as stored now, which can turn the button off.
  UpdateControls();
  if (OnClipboardChanged) OnClipboardChanged();
}

// A single provider is added at once; several are offered in a menu.
void TNavigatorFrm::FavClick() {
  if (!CanAddToClipboard()) return;
  if (provided_.size() == 1) {
    AddProviderToClipboard(provided_.front());
    return;
  }
  // Filled anew on each click, so the enabled entries match the clipboard of that moment.
  bookmarkMenu_->clear();
  for (const TProvided& provided : provided_) {
    const bool audio = provided.kind == 1;
    const std::wstring text = audio ? provided.audio->GetName(0) : provided.logic->GetText(false);
    QAction* entry = bookmarkMenu_->addAction(NavigatorImage(audio ? kImageAudio : kImageLogic), NavQ(text));
    entry->setEnabled(!InClipboard(provided));
    // The entry is captured by value: provided_ may be rebuilt while the menu is open, and a
    // reference into it would dangle.
    connect(entry, &QAction::triggered, this, [this, provided] { AddProviderToClipboard(provided); });
  }
  bookmarkMenu_->popup(favourite_->mapToGlobal(QPoint(0, favourite_->height())));
}

// The newest entry stands at the front. The current centre and a repeat of the front entry are
// skipped, so a step leads to a different object; the same object may still occur further down.
void TNavigatorFrm::AddHistory(THistory& history, Bo_ns::IBlockObject* object,
                               const std::wstring& caption) {
  if (object == centered_) return;
  if (!history.empty() && history.front().first == object) return;
  history.insert(history.begin(), {object, caption});
  if (history.size() > kNavigatorHistoryMax) history.pop_back();
}

// Does nothing during GotoClick, whose callback may centre an object again and would otherwise
// wipe the forward path.
void TNavigatorFrm::ClearHistory(THistory& history) {
  if (inGoto_) return;
  history.clear();
}

// Removes the object's newest entry together with everything in front of it: with C, B, A a step
// to B leaves A. An object that is not listed changes nothing.
void TNavigatorFrm::RemoveHistoryTo(THistory& history, Bo_ns::IBlockObject* object) {
  auto found = std::find_if(history.begin(), history.end(),
                            [object](const auto& entry) { return entry.first == object; });
  if (found != history.end()) history.erase(history.begin(), found + 1);
}

// Must follow each change of a history, as the menus are copies of the lists.
void TNavigatorFrm::RebuildHistoryMenus() {
  for (auto [menu, back] : {std::pair{backMenu_, true}, std::pair{forwardMenu_, false}}) {
    menu->clear();
    const THistory& history = back ? backHistory_ : forwardHistory_;
    for (const auto& entry : history) {
      Bo_ns::IBlockObject* object = entry.first;
      QAction* action = menu->addAction(NavQ(entry.second));
      // The entry remembers the object and not a position, which would shift with the history. It
      // may have been deleted since, hence the check on triggering. The name back comes from a
      // structured binding and is captured through a copy of its own.
      connect(action, &QAction::triggered, this, [this, object, back = back] {
        if (Bo_ns::IBlockObject::IsBlockObject(object, "TNavigatorFrm::HistoryEntry"))
          CenterObject(object, back ? 3 : 4);
      });
    }
  }
}

// Goes to the newest entry. The entry is not removed here; CenterObject does that with how 3 once
// the object is shown.
void TNavigatorFrm::BackClick() {
  if (backHistory_.empty()) return;
  Bo_ns::IBlockObject* object = backHistory_.front().first;
  // A deleted object costs one click: its entry is dropped and the view stays, so the next click
  // reaches the entry behind it.
  if (!Bo_ns::IBlockObject::IsBlockObject(object, "TNavigatorFrm::BackClick")) {
    backHistory_.erase(backHistory_.begin());
    RebuildHistoryMenus();
    UpdateControls();
    return;
  }
  CenterObject(object, 3);
  if (FollowNavigator()) GotoClick();
}

// The mirror of BackClick on the forward history, with how 4.
void TNavigatorFrm::ForwardClick() {
  if (forwardHistory_.empty()) return;
  Bo_ns::IBlockObject* object = forwardHistory_.front().first;
  if (!Bo_ns::IBlockObject::IsBlockObject(object, "TNavigatorFrm::ForwardClick")) {
    forwardHistory_.erase(forwardHistory_.begin());
    RebuildHistoryMenus();
    UpdateControls();
    return;
  }
  CenterObject(object, 4);
  if (FollowNavigator()) GotoClick();
}

// Asks the application to select the centred object. The flag is up during the callback, which may
// call CenterObject again; CenterObject and ClearHistory read it to keep the histories intact.
void TNavigatorFrm::GotoClick() {
  if (!Bo_ns::IBlockObject::IsBlockObject(centered_, "TNavigatorFrm::GotoClick")) return;
  inGoto_ = true;
  if (OnSelectObject) OnSelectObject(centered_);
  inGoto_ = false;
}

// A row marked "(unknown)" holds a null object, so activating it empties the view.
void TNavigatorFrm::RowActivated(QTreeWidgetItem* item, int how) {
  if (!item) return;
  auto* object = static_cast<Bo_ns::IBlockObject*>(item->data(0, kRoleObject).value<void*>());
  CenterObject(object, how);
  if (FollowNavigator()) GotoClick();
}

}  // namespace Mixplan
