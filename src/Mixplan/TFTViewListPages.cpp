// The TFT views of a device as list pages under "TTFTConfigFrm" (the "Views" row of a device and
// its views, elements and container types): the list of views and, beside it, the elements of
// the selected view in the TFT view designer, whose element controller follows the view list.
#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QVariant>
#include <QWidget>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/TFTConfigCtrlCreator.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlItemIDProvider.h"
#include "QRBMPLogic/CtrlTFTViewElems.h"
#include "QRBMPLogic/CtrlTFTViews.h"

namespace Mixplan {

namespace {

constexpr char kTFTDesignerProperty[] = "tftViewDesigner";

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
  area->setMinimumSize(420, 420);
  splitter->insertWidget(0, area);
  tree->hide();
  init->control = widget;
  page->setProperty(kTFTDesignerProperty, QVariant::fromValue<QObject*>(widget));
  return nullptr;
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
  RegisterListPage(L"TTFTConfigFrm", std::move(views));

  TListPageDef elements;
  elements.caption = L"View Elements";
  elements.name = L"TFTViewElems";
  elements.controllerKind = Qrbobjedit::kCtrlTypeTFTViewElems;
  elements.columns = {{L"No.", 40}, {L"Name", 160}};
  elements.buttons = {7, 3, 4, 100, 101, 102, 105};
  elements.contextMasterPage = viewsPage;
  elements.besidePrevious = true;
  elements.widthShare = 3;
  elements.makeField = &MakeTFTDesignerField;
  elements.make = &MakeTFTViewElemsController;
  RegisterListPage(L"TTFTConfigFrm", std::move(elements));

  // The element types of the project, dragged from here into the designer.
  TListPageDef types;
  types.caption = L"Element Types";
  types.name = L"TFTElementTypes";
  types.controllerKind = Qrbobjedit::kCtrlItemIDProviderTypeID;
  types.columns = {{L"Element Type", 140}};
  types.contextMasterPage = viewsPage;
  types.besidePrevious = true;
  types.listOnly = true;
  types.widthShare = 1;
  types.nameField = false;
  types.makeInit = [] {
    auto init = std::make_unique<Qrbobjedit::TQRBEditCtrlInitItemIDProvider>();
    init->definitionName = L"MP5_TFT_CONTROLTYPE";
    init->columnProperties = {L"Description"};
    init->columnCount = 1;
    return std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit>(std::move(init));
  };
  types.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(
        new Qrbobjedit::TCtrlItemIDProvider(container, static_cast<Qrbobjedit::TQRBEditCtrlInitItemIDProvider*>(init)));
  };
  RegisterListPage(L"TTFTConfigFrm", std::move(types));
}

}  // namespace Mixplan
