// The TFT views of a device as list pages under "TTFTConfigFrm" (the "Views" row of a device and
// its views, elements and container types): the list of views and, beside it, the elements of
// the selected view in the TFT view designer, whose element controller follows the view list,
// and the element types dragged into it; the "Keys" page lists the keys of the key elements
// selected in the designer, and its key controller sets the key functions dropped on the view.
#include <QBoxLayout>
#include <QChildEvent>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/TFTConfigCtrlCreator.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlItemIDProvider.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlTFTViewElems.h"
#include "QRBMPLogic/CtrlTFTViews.h"

namespace Mixplan {

namespace {

constexpr char kTFTDesignerProperty[] = "tftViewDesigner";
// The least height of the designer beside the editors of the selection.
constexpr int kTFTDesignerLeastHeight = 160;

Qrbobjedit::ITFTConfigCtrl* MakeTFTDesigner(QWidget* parent) { return new Qrbmpgl::TTFTConfigCtrl(parent, false); }

// The list a row of the TFT part of a device stands for: the views of a container type for the
// type, of a view's container type for such a view, else the scheme's views that belong to no
// type.
Bo_ns::IBlockObject* TFTViewsContextOf(Bo_ns::IBlockObject* object) {
  if (!object) return nullptr;
  if (dynamic_cast<Mpd_ns::ITFTContainerType*>(object)) return object;
  Mpd_ns::ITFTView* view = dynamic_cast<Mpd_ns::ITFTView*>(object);
  if (!view)
    if (auto* element = dynamic_cast<Mpd_ns::ITFTControl*>(object)) view = element->GetView();
  Mpd_ns::ITFTScheme* scheme = view ? view->GetScheme() : dynamic_cast<Mpd_ns::ITFTScheme*>(object);
  if (view)
    if (Mpd_ns::ITFTContainerType* type = view->GetContainerType())
      if (Mpd_ns::IMPObject* model = type->AsMPObject()) return model->AsBO();
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  return views ? views->GetBlockObject() : nullptr;
}

// The editors of the selected element below the designer get the height of their content (a
// container's preview among them), up to two thirds of the page's splitter; the designer
// keeps the rest, no less than its smallest height. The room is given again as the editors'
// content or the splitter changes height; a height the user gives the editors by dragging stays
// while it holds the content.
class TFTEditorsRoom final : public QObject {
 public:
  TFTEditorsRoom(QSplitter* splitter, QWidget* designerArea)
      : QObject(splitter), splitter_(splitter), designerArea_(designerArea) {
    splitter->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == splitter_ && event->type() == QEvent::ChildAdded) {
      auto* host = qobject_cast<QScrollArea*>(static_cast<QChildEvent*>(event)->child());
      if (host && host != designerArea_ && !host_) {
        host_ = host;
        host->installEventFilter(this);
        if (host->widget()) host->widget()->installEventFilter(this);
      }
    } else if (watched != splitter_ && event->type() == QEvent::Resize) {
      // Only the editors' host and its content are watched besides the splitter.
      GiveRoom();
    }
    return false;
  }

 private:
  // The host as a scroll area, null once it is going: its events can come while it is taken
  // down, when it is no scroll area any more.
  QScrollArea* Host() const { return qobject_cast<QScrollArea*>(host_.data()); }

  void GiveRoom() {
    QScrollArea* host = Host();
    QWidget* content = host ? host->widget() : nullptr;
    if (!content || busy_ || !host->isVisible()) return;
    const int hostIndex = splitter_->indexOf(host);
    const int areaIndex = splitter_->indexOf(designerArea_);
    if (hostIndex < 0 || areaIndex < 0) return;
    QList<int> sizes = splitter_->sizes();
    const int total = sizes[hostIndex] + sizes[areaIndex];
    const int want = std::min({content->height() + 2 * host->frameWidth(), total * 2 / 3,
                               total - kTFTDesignerLeastHeight});
    if (sizes[hostIndex] >= want) return;
    sizes[hostIndex] = want;
    sizes[areaIndex] = total - want;
    busy_ = true;
    splitter_->setSizes(sizes);
    busy_ = false;
  }

  QSplitter* splitter_;
  QWidget* designerArea_;
  QPointer<QObject> host_;
  bool busy_ = false;
};

// The designer in the place of the page's list, in a scroll area that follows its zoom. The
// element controller drives the designer.
QWidget* MakeTFTDesignerField(QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* tree = init ? static_cast<QWidget*>(init->control) : nullptr;
  auto* splitter = tree ? qobject_cast<QSplitter*>(tree->parentWidget()) : nullptr;
  Qrbobjedit::ITFTConfigCtrl* designer = Qrbobjedit::CreateTFTConfigCtrl(page);
  QWidget* widget = designer ? designer->GetConfigWidget() : nullptr;
  if (!widget || !splitter) return nullptr;
  auto* area = new QScrollArea(splitter);
  area->setObjectName(QStringLiteral("TFTDesignerArea"));
  area->setWidgetResizable(false);
  widget->setObjectName(QStringLiteral("TFTDesigner"));
  area->setWidget(widget);
  area->setMinimumSize(360, kTFTDesignerLeastHeight);
  splitter->insertWidget(0, area);
  new TFTEditorsRoom(splitter, area);
  tree->hide();
  init->control = widget;
  page->setProperty(kTFTDesignerProperty, QVariant::fromValue<QObject*>(widget));
  return nullptr;
}

// The element types of the project, each row captioned by its type's name ("Button").
class TFTElementTypesList final : public Qrbobjedit::TCtrlItemIDProvider {
 public:
  using TCtrlItemIDProvider::TCtrlItemIDProvider;

  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override {
    auto* provider = column == 0 && element ? dynamic_cast<Mpd_ns::TMPIDProvider*>(element) : nullptr;
    const std::wstring className = provider ? provider->GetClassDefName(false) : std::wstring();
    if (className.empty()) return TCtrlItemIDProvider::GetElementText(element, column);
    auto known = captions_.find(className);
    if (known == captions_.end()) {
      Mpd_ns::TTFTElementTypeDef type(className, nullptr);
      std::wstring caption;
      if (type.GetClassDef() && type.HasProperty(L"Name", false))
        caption = type.GetPropertyValueText(L"Name", 0, std::wstring());
      known = captions_.emplace(className, caption).first;
    }
    return known->second.empty() ? TCtrlItemIDProvider::GetElementText(element, column) : known->second;
  }

 private:
  std::map<std::wstring, std::wstring> captions_;
};

// The page's buttons in rows of at most perRow, each as wide as its caption, so that the
// narrow pages beside the designer show every caption whole.
void TFTPagesWrapButtons(QWidget* page, int perRow) {
  auto* column = page ? qobject_cast<QVBoxLayout*>(page->layout()) : nullptr;
  if (!column || perRow <= 0) return;
  const QList<QPushButton*> buttons = page->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
  QHBoxLayout* row = nullptr;
  int inRow = 0;
  for (QPushButton* button : buttons)
    for (int i = 0; i < column->count(); ++i)
      if (QLayout* inner = column->itemAt(i)->layout()) inner->removeWidget(button);
  for (QPushButton* button : buttons) {
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) +
                            4 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button));
    if (!row || inRow == perRow) {
      if (row) row->addStretch(1);
      row = new QHBoxLayout;
      column->addLayout(row);
      inRow = 0;
    }
    row->addWidget(button);
    ++inRow;
  }
  if (row) row->addStretch(1);
}

// The designer carries the element page's popup menu and its shortcuts, in the place of the
// hidden list.
void FinishTFTDesignerPage(QWidget* page, QMenu* popup, Qrb_ctrls::TECActionBinder* binder) {
  TFTPagesWrapButtons(page, 4);
  auto* designer = page ? qobject_cast<QWidget*>(page->property(kTFTDesignerProperty).value<QObject*>()) : nullptr;
  if (!designer || !popup || !binder) return;
  designer->addActions(popup->actions());
  binder->UpdateBeforeShortcuts(designer);
  designer->setContextMenuPolicy(Qt::CustomContextMenu);
  QPointer<QMenu> menu = popup;
  QObject::connect(designer, &QWidget::customContextMenuRequested, popup, [menu, binder, designer](const QPoint& at) {
    binder->Update();
    if (menu) menu->popup(designer->mapToGlobal(at));
  });
}

Qrbobjedit::TQRBEditControllerBase* MakeTFTViewElemsController(Qrbobjedit::IQRBEC_Container* container,
                                                               Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* elements = new Qrbobjedit::TEditControllerTFTViewElems(container, init);
  auto* widget = init ? static_cast<QWidget*>(init->control) : nullptr;
  elements->SetDesignerControl(widget ? dynamic_cast<Qrbobjedit::ITFTConfigCtrl*>(widget) : nullptr);
  return elements;
}

}  // namespace

void RegisterTFTViewListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterTFTViewsController();
  Qrbobjedit::RegisterTFTViewElemsController();
  if (!Qrbobjedit::TFTConfigCtrlCreatorSlot()) Qrbobjedit::SetTFTConfigCtrlCreator(&MakeTFTDesigner);

  const std::vector<TListPageDef>* before = ListPagesOf(L"TTFTConfigFrm");
  const auto viewsPage = static_cast<std::int32_t>(before ? before->size() : 0);
  TListPageDef views;
  views.caption = L"Views";
  views.name = L"TFTViews";
  views.controllerKind = Qrbobjedit::kCtrlTypeTFTViews;
  views.columns = {{L"No.", 40}, {L"Name", 120}, {L"Group", 50}};
  // Cut, Copy, Paste, the formats, the mixers' default views and the sorts are on the list's
  // menu.
  views.buttons = {103, 100, 7};
  views.contextOf = &TFTViewsContextOf;
  views.listOnly = true;
  views.finish = [](QWidget* page, QMenu*, Qrb_ctrls::TECActionBinder*) { TFTPagesWrapButtons(page, 2); };
  RegisterListPage(L"TTFTConfigFrm", std::move(views));

  TListPageDef elements;
  elements.caption = L"View Elements";
  elements.name = L"TFTViewElems";
  elements.controllerKind = Qrbobjedit::kCtrlTypeTFTViewElems;
  elements.columns = {{L"No.", 40}, {L"Name", 160}};
  elements.buttons = {7, 5, 3, 4, 100, 101, 102, 105};
  elements.contextMasterPage = viewsPage;
  elements.besidePrevious = true;
  elements.widthShare = 3;
  elements.makeField = &MakeTFTDesignerField;
  elements.make = &MakeTFTViewElemsController;
  elements.finish = &FinishTFTDesignerPage;
  RegisterListPage(L"TTFTConfigFrm", std::move(elements));

  // The element types of the project, dragged from here into the designer.
  TListPageDef types;
  types.caption = L"Element Types";
  types.name = L"TFTElementTypes";
  types.controllerKind = Qrbobjedit::kCtrlItemIDProviderTypeID;
  types.columns = {{L"Element Type", 160}};
  types.contextMasterPage = viewsPage;
  types.besidePrevious = true;
  types.listOnly = true;
  // The list keeps the width of its captions; the designer takes the rest.
  types.widthShare = 0;
  types.finish = [](QWidget* page, QMenu*, Qrb_ctrls::TECActionBinder*) {
    if (auto* list = page ? page->findChild<QTreeView*>() : nullptr) {
      // A flat list: no room is kept for branches.
      list->setRootIsDecorated(false);
      list->setMinimumWidth(180);
    }
  };
  types.nameField = false;
  types.makeInit = [] {
    auto init = std::make_unique<Qrbobjedit::TQRBEditCtrlInitItemIDProvider>();
    init->definitionName = L"MP5_TFT_CONTROLTYPE";
    init->columnCount = 1;
    return std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit>(std::move(init));
  };
  types.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(
        new TFTElementTypesList(container, static_cast<Qrbobjedit::TQRBEditCtrlInitItemIDProvider*>(init)));
  };
  RegisterListPage(L"TTFTConfigFrm", std::move(types));

  // The keys of the key elements selected in the designer; a key function dropped on the view
  // goes on to this page's controller, which sets it on the element's key.
  TListPageDef keys;
  keys.caption = L"Keys";
  keys.name = L"TFTViewKeys";
  keys.controllerKind = Qrbobjedit::kCtrlTypeKeys;
  keys.columns = {{L"Key", 320}};
  keys.contextMasterPage = viewsPage + 1;
  keys.follows = {{viewsPage + 1, 16, {100}}};
  RegisterListPage(L"TTFTConfigFrm", std::move(keys));
}

}  // namespace Mixplan
