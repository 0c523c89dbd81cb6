#include "Mixplan/ListPagesFrame.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>
#include <map>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBCtrls/ECLabelEditBinding.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/AudioSystemPageFrames.h"
#include "Mixplan/DownMixFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/LogicFctsFrame.h"
#include "Mixplan/MixerListFrames.h"
#include "Mixplan/OutputFctsFrame.h"
#include "Mixplan/PotControlFrame.h"
#include "Mixplan/ScriptFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

std::map<std::wstring, std::vector<TListPageDef>>& PageRegistry() {
  static std::map<std::wstring, std::vector<TListPageDef>> registry;
  return registry;
}

QString QText(const std::wstring& text) { return QString::fromStdWString(text); }

Qrbobjedit::TMPCtrlFactory* Factory() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
}

Qrbapp::IQRBEditorContainerProvider* EditorProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

}  // namespace

void RegisterListPage(const std::wstring& frameClass, TListPageDef page) {
  std::vector<TListPageDef>& pages = PageRegistry()[frameClass];
  auto at = pages.end();
  if (!page.trailing)
    while (at != pages.begin() && std::prev(at)->trailing) --at;
  const auto place = static_cast<std::int32_t>(at - pages.begin());
  pages.insert(at, std::move(page));
  // The trailing pages moved up by one: their links to pages at or after the new one follow.
  for (std::size_t i = static_cast<std::size_t>(place) + 1; i < pages.size(); ++i) {
    if (pages[i].contextMasterPage >= place) ++pages[i].contextMasterPage;
    for (TListPageFollow& follow : pages[i].follows)
      if (follow.page >= place) ++follow.page;
  }
  RegisterFrameClass(frameClass,
                     [frameClass](QWidget* owner) -> TBaseFrame* { return new TListPagesFrm(owner, frameClass); });
}

const std::vector<TListPageDef>* ListPagesOf(const std::wstring& frameClass) {
  auto found = PageRegistry().find(frameClass);
  return found == PageRegistry().end() ? nullptr : &found->second;
}

namespace {

bool ListPagesDeveloperMode() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app && app->GetQRBMode() > 0;
}

}  // namespace

bool ListPagesShown(const std::wstring& frameClass) {
  const std::vector<TListPageDef>* defs = ListPagesOf(frameClass);
  if (!defs || defs->empty() || ListPagesDeveloperMode()) return true;
  for (const TListPageDef& def : *defs)
    if (!def.developerOnly) return true;
  return false;
}

std::vector<TListPageDef> ListPagesMade(const std::wstring& frameClass) {
  std::vector<TListPageDef> made;
  const std::vector<TListPageDef>* defs = ListPagesOf(frameClass);
  if (!defs) return made;
  const bool developer = ListPagesDeveloperMode();
  // Per registered page, its place among the pages made; -1 when left out.
  std::vector<std::int32_t> placeOf(defs->size(), -1);
  for (std::size_t i = 0; i < defs->size(); ++i) {
    if ((*defs)[i].developerOnly && !developer) continue;
    placeOf[i] = static_cast<std::int32_t>(made.size());
    made.push_back((*defs)[i]);
  }
  auto remap = [&placeOf](std::int32_t page) {
    return page >= 0 && static_cast<std::size_t>(page) < placeOf.size() ? placeOf[static_cast<std::size_t>(page)] : -1;
  };
  for (TListPageDef& def : made) {
    def.contextMasterPage = remap(def.contextMasterPage);
    std::vector<TListPageFollow> follows;
    for (TListPageFollow follow : def.follows) {
      follow.page = remap(follow.page);
      if (follow.page >= 0) follows.push_back(std::move(follow));
    }
    def.follows = std::move(follows);
  }
  return made;
}

void RegisterMainListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  TListPageDef faderChs;
  faderChs.caption = L"Fader Channels";
  faderChs.name = L"FaderChs";
  faderChs.controllerKind = Qrbobjedit::kCtrlTypeFaderChs;
  faderChs.columns = {{L"ID", 50}, {L"Name", 220}, {L"Source", 200}, {L"Property", 140}};
  faderChs.buttons = {1, 2, 7};
  faderChs.contextOf = &Qrbobjedit::FaderChsContextOf;
  // A channel's row is as high as the controller says (twice at a page break), its cells drawn
  // by the controller.
  faderChs.viewOptions = Qrbobjedit::kViewDrawText | Qrbobjedit::kViewMeasureItems;
  RegisterListPage(L"TFaderChannelFrm", std::move(faderChs));

  TListPageDef logicFcts;
  logicFcts.caption = L"Logic Functions";
  logicFcts.name = L"LogicFcts";
  logicFcts.controllerKind = Qrbobjedit::kCtrlTypeLogicFct;
  logicFcts.columns = {{L"#", 50}, {L"Label", 200}, {L"Conc.", 60}, {L"IL Bus", 100}};
  logicFcts.buttons = {1, 7};
  logicFcts.contextOf = &Qrbobjedit::LogicFctContextOf;
  // The frame's edit group shows the function.
  logicFcts.listOnly = true;
  RegisterListPage(L"TLogicFctsFrm", std::move(logicFcts));
  RegisterPotListPages();
  RegisterHardwareListPages();
  RegisterLogicListPages();
  RegisterAudioListPages();
  RegisterVirtualKeysListPages();
  RegisterOutputFctListPages();
  RegisterChannelAssignmentPages();
  RegisterLogicListsPages();
  RegisterLinkListPages();
  RegisterNumberedListPages();
  RegisterSelectorListPages();
  RegisterScriptListPages();
  RegisterProcessingListPages();
  // The downmixes' frame over the pages just registered under its class.
  RegisterDownMixFrame();
  RegisterPotControlFrame();
  // The virtual mixer's "PGM Routing Rules" and "Fixed Inserts" pages.
  RegisterMixerListFrames();
  RegisterSnapshotListPages();
  RegisterOverrideListPages();
  // The audio system's "Switchable Inserts", "Potentiometer" and "Input Pools" and the device's
  // "OVERRIDES", before the device frames fill the pages that have no frame.
  RegisterAudioSystemPageFrames();
  RegisterDSPParamListPages();
  RegisterLogicEditFrames();
  RegisterOutputFctsFrame();
  RegisterScriptFrames();
  RegisterTFTViewListPages();
  RegisterAdministrationListPages();
  RegisterResourceListPages();
}

TListPagesFrm::TListPagesFrm(QWidget* owner, const std::wstring& frameClass)
    : TBaseFrame(owner), frameClass_(frameClass) {
  setObjectName(QText(frameClass.size() > 1 ? frameClass.substr(1) : frameClass));
  Qrbobjedit::RegisterTreeVisualizer();
  Qrb_ctrls::RegisterLabelEditBinding();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const std::vector<TListPageDef> made = ListPagesMade(frameClass);
  const std::vector<TListPageDef>* defs = &made;
  if (defs->empty()) return;
  std::size_t tabCount = 0;
  for (std::size_t i = 0; i < defs->size(); ++i)
    if (i == 0 || !(*defs)[i].besidePrevious) ++tabCount;
  if (tabCount > 1) {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(tabs_);
  }
  QSplitter* besides = nullptr;
  for (const TListPageDef& def : *defs) {
    auto page = std::make_unique<TPage>();
    page->def = def;
    QWidget* parent = tabs_ ? static_cast<QWidget*>(tabs_) : this;
    BuildPage(*page, parent);
    if (def.besidePrevious && !pages_.empty()) {
      // The pages of one tab side by side, the earlier one on the left.
      if (!besides) {
        QWidget* previous = pages_.back()->widget;
        besides = new QSplitter(Qt::Horizontal, parent);
        besides->setObjectName(QStringLiteral("Besides") + QText(pages_.back()->def.name));
        if (tabs_) {
          const int at = tabs_->indexOf(previous);
          tabs_->removeTab(at);
          tabs_->insertTab(at, besides, QText(pages_.back()->def.caption));
        } else {
          // The layout hands back the item that held the previous page: it is the caller's.
          delete layout->replaceWidget(previous, besides);
        }
        besides->addWidget(previous);
        // A page that was not the current tab was hidden by the tab widget's stack.
        previous->show();
      }
      besides->addWidget(page->widget);
      // The pages' widths by their weights, also when the window is resized. The splitter
      // holds the last count - 1 pages made before this one, then this one.
      const std::size_t first = pages_.size() + 1 - static_cast<std::size_t>(besides->count());
      auto pageAt = [&](int i) -> TPage& {
        const std::size_t at = first + static_cast<std::size_t>(i);
        return at < pages_.size() ? *pages_[at] : *page;
      };
      bool weighed = false;
      for (int i = 0; i < besides->count(); ++i) weighed = weighed || pageAt(i).def.widthShare > 0;
      QList<int> sizes;
      for (int i = 0; weighed && i < besides->count(); ++i) {
        TPage& at = pageAt(i);
        besides->setStretchFactor(i, at.def.widthShare);
        // A page that does not grow starts below its smallest width, which it then takes.
        sizes << (at.def.widthShare > 0 ? at.def.widthShare * 100 : 1);
        if (at.def.widthShare > 0) continue;
        for (QPushButton* button : at.buttons)
          button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) +
                                  4 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button));
        for (QLineEdit* edit : {at.filter, at.label})
          edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 6);
        // The fields' placeholders name them.
        for (const QString& caption : {QStringLiteral("FilterCaption"), QStringLiteral("LabelCaption")})
          if (auto* shown = at.widget->findChild<QLabel*>(caption + QText(at.def.name))) shown->hide();
      }
      if (weighed) {
        besides->setSizes(sizes);
        // Again once the frame is shown, when the splitter has its width: a page that does not
        // grow gets its smallest width, the others the rest by their weights.
        QTimer::singleShot(0, besides, [besides] {
          int rest = besides->width() - besides->handleWidth() * (besides->count() - 1);
          int weights = 0;
          QList<int> widths;
          for (int i = 0; i < besides->count(); ++i) {
            QWidget* shown = besides->widget(i);
            const int weight = shown->sizePolicy().horizontalStretch();
            widths << (weight > 0 ? 0 : shown->minimumSizeHint().width());
            rest -= widths.back();
            weights += weight;
          }
          // Not laid out yet: the splitter keeps the widths it shares out itself.
          if (weights <= 0 || rest <= 0) return;
          for (int i = 0; i < besides->count(); ++i)
            if (const int weight = besides->widget(i)->sizePolicy().horizontalStretch(); weight > 0)
              widths[i] = rest * weight / weights;
          besides->setSizes(widths);
        });
      }
    } else {
      besides = nullptr;
      tabPages_.push_back(pages_.size());
      if (tabs_) tabs_->addTab(page->widget, QText(def.caption));
      else layout->addWidget(page->widget);
    }
    pages_.push_back(std::move(page));
  }
  // The frame's caption is that of the page shown.
  if (tabs_)
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) { SetFrameCaption(GetFrameCaption()); });
  // A page follows the selection of the page it names as its context master.
  for (auto& page : pages_) {
    const std::int32_t master = page->def.contextMasterPage;
    if (page->controller && master >= 0 && static_cast<std::size_t>(master) < pages_.size() &&
        pages_[static_cast<std::size_t>(master)]->controller)
      page->controller->SetContextMaster(pages_[static_cast<std::size_t>(master)]->controller);
  }
  for (auto& page : pages_)
    for (const TListPageFollow& follow : page->def.follows) {
      if (!page->controller || follow.page < 0 || static_cast<std::size_t>(follow.page) >= pages_.size()) continue;
      Qrbobjedit::TQRBEditControllerBase* master = pages_[static_cast<std::size_t>(follow.page)]->controller;
      Qrbobjedit::TECActionIDs actions;
      for (std::uint32_t id : follow.actions) actions.Include(id);
      if (master) page->controller->UpdateMasterLink(master, true, follow.reasons, actions);
    }
}

void TListPagesFrm::BuildPage(TPage& page, QWidget* parent) {
  const QString stem = QText(page.def.name);
  page.widget = new QWidget(parent);
  page.widget->setObjectName(QStringLiteral("Page") + stem);
  auto* pageLayout = new QVBoxLayout(page.widget);
  pageLayout->setContentsMargins(2, 2, 2, 2);

  auto* top = new QHBoxLayout;
  page.filter = new QLineEdit(page.widget);
  page.filter->setObjectName(QStringLiteral("Filter") + stem);
  page.filter->setPlaceholderText(QStringLiteral("Filter"));
  page.filter->setClearButtonEnabled(true);
  page.label = new QLineEdit(page.widget);
  page.label->setObjectName(QStringLiteral("Label") + stem);
  page.label->setPlaceholderText(QStringLiteral("Name of the selected element"));
  if (page.def.labelMaxLength >= 0) page.label->setMaxLength(page.def.labelMaxLength);
  auto* filterCaption = new QLabel(QStringLiteral("Filter:"), page.widget);
  filterCaption->setObjectName(QStringLiteral("FilterCaption") + stem);
  top->addWidget(filterCaption);
  top->addWidget(page.filter, 1);
  auto* labelCaption = new QLabel(QStringLiteral("Name:"), page.widget);
  labelCaption->setObjectName(QStringLiteral("LabelCaption") + stem);
  top->addWidget(labelCaption);
  top->addWidget(page.label, 2);
  if (!page.def.nameField) {
    labelCaption->hide();
    page.label->hide();
  }
  pageLayout->addLayout(top);

  auto* splitter = new QSplitter(Qt::Vertical, page.widget);
  splitter->setObjectName(QStringLiteral("Splitter") + stem);
  page.tree = new VTControls::TVTFilterableStringTree(splitter);
  page.tree->setObjectName(QStringLiteral("VST_") + stem);
  page.tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  page.tree->setContextMenuPolicy(Qt::CustomContextMenu);
  page.tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  page.tree->SetSearchEdit(page.filter);
  std::vector<Qrbobjedit::TVSTVisualizer::TColumnDescriptor> columns;
  for (const TListPageColumn& column : page.def.columns) columns.push_back({column.caption, column.width});
  if (!columns.empty())
    Qrbobjedit::TVSTVisualizer::SetTreeColumns(page.tree, columns.data(),
                                               static_cast<std::int32_t>(columns.size()));
  splitter->addWidget(page.tree);
  pageLayout->addWidget(splitter, 1);

  auto* buttonRow = new QHBoxLayout;
  pageLayout->addLayout(buttonRow);

  // The init record names the tree the controller drives; the controller takes the edit
  // clipboard from the frame's container with it.
  Qrbobjedit::TMPCtrlFactory* factory = Factory();
  std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> init =
      page.def.makeInit ? page.def.makeInit() : std::make_unique<Qrbobjedit::TQRBEditCtrlBaseInit>();
  init->control = static_cast<QWidget*>(page.tree);
  QWidget* field = page.def.makeField ? page.def.makeField(page.widget, init.get()) : nullptr;
  Qrbobjedit::IQRBEditController* made = nullptr;
  if (page.def.make) {
    // A controller the factory does not make: the frame constructs it and announces it as the
    // factory would.
    Qrbobjedit::IQRBEC_Container* container = GetECContainer();
    if (Qrbobjedit::TQRBEditControllerBase* own = page.def.make(container, init.get())) {
      own->Initialize();
      if (container) container->OnControllerCreated(own);
      made = own;
    }
  } else if (factory) {
    made = factory->CreateController(GetECContainer(), page.def.controllerKind, init.get());
  }
  page.controller = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(made);
  if (!page.controller) {
    auto* missing = new QLabel(QStringLiteral("This list is not available."), page.widget);
    pageLayout->addWidget(missing);
    return;
  }

  if (Qrbobjedit::IVisualizer* visualizer = page.controller->GetVisualizer(); visualizer && page.def.viewOptions)
    visualizer->SetViewOptions(visualizer->GetViewOptions() | page.def.viewOptions);

  page.binder = std::make_unique<Qrb_ctrls::TECActionBinder>(page.controller, page.widget);
  for (std::uint32_t id : page.def.buttons) {
    Qrbobjedit::TQRBECAction* record = page.controller->GetActionList()->Find(id);
    if (!record) continue;
    auto* button = new QPushButton(QText(record->Caption), page.widget);
    button->setObjectName(QStringLiteral("Btn") + QText(record->Name));
    page.binder->BindActionToButton(id, button);
    page.buttons.push_back(button);
    buttonRow->addWidget(button);
  }
  if (field) buttonRow->addWidget(field, 1);
  else buttonRow->addStretch(1);

  // The popup menu: every record in order, "-" as a separator. Its shortcuts work while the
  // tree has the focus.
  page.popup = new QMenu(page.widget);
  page.popup->setObjectName(QStringLiteral("Popup") + stem);
  Qrbobjedit::TQRBECActionList* records = page.controller->GetActionList();
  for (std::size_t i = 0; i < records->Count(); ++i) {
    Qrbobjedit::TQRBECAction* record = records->At(i);
    if (record->Caption == L"-") {
      page.popup->addSeparator();
      continue;
    }
    QAction* action = page.binder->ActionOf(record->Tag);
    if (!action) continue;
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    page.popup->addAction(action);
    page.tree->addAction(action);
  }
  page.binder->UpdateBeforeShortcuts(page.tree);
  QPointer<QMenu> popup = page.popup;
  Qrb_ctrls::TECActionBinder* binder = page.binder.get();
  VTControls::TVTFilterableStringTree* tree = page.tree;
  connect(page.tree, &QWidget::customContextMenuRequested, page.popup, [popup, binder, tree](const QPoint& at) {
    binder->Update();
    if (popup) popup->popup(tree->viewport()->mapToGlobal(at));
  });
  if (page.def.finish) page.def.finish(page.widget, page.popup, page.binder.get());

  if (Qrbobjedit::TECLabelEditGUIProvider* labels = page.controller->GetLabelEditGUIProvider()) {
    labels->SetControl(static_cast<QWidget*>(page.label));
    // The name field shows the first selected element's name after every change of the
    // selection or of the list (an undo included), unless the user is changing it.
    QPointer<QLineEdit> label = page.label;
    auto previous = std::move(page.controller->OnBeforeGUIUpdate);
    page.controller->OnBeforeGUIUpdate = [label, labels, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
      if (previous) previous(controller);
      if (!label || labels->IsModified()) return;
      Bo_ns::IQRBEditObject* first = controller->GetFirstSelected();
      // An item identifier's own name is a diagnostic text: its row's text is its name.
      const bool ident = first && dynamic_cast<Mpd_ns::TBUnitItemIdent*>(first);
      const QString name = !first ? QString()
                           : ident ? QString::fromStdWString(controller->GetElementText(first, 0))
                                   : QString::fromStdWString(first->GetName());
      if (label->text() != name) label->setText(name);
    };
  }

  if (page.def.listOnly) return;
  page.editors = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
      Qrbobjedit::kCtrlTypePropMan, page.widget, page.controller, EditorProvider());
  if (!page.def.guiDefName.empty()) page.editors->SetGUIDefName(page.def.guiDefName);
  if (QScrollArea* host = page.editors->GetHostFrame()) {
    host->setObjectName(QStringLiteral("Editors") + stem);
    splitter->addWidget(host);
    // The list above, the selection's properties below, both readable; a field that took the
    // list's place stands before the hidden list and shares the list's room.
    const int hostIndex = splitter->indexOf(host);
    QList<int> sizes;
    for (int i = 0; i < splitter->count(); ++i) {
      splitter->setStretchFactor(i, i == hostIndex ? 2 : 3);
      sizes.push_back(i == hostIndex ? 200 : 300);
    }
    splitter->setSizes(sizes);
  }
}

TListPagesFrm::~TListPagesFrm() {
  BeforeDestruction();
  // The master links between pages go while both controllers are there; the link to a context
  // master goes with the context master.
  for (auto& page : pages_)
    for (const TListPageFollow& follow : page->def.follows) {
      if (!page->controller || follow.page == page->def.contextMasterPage || follow.page < 0 ||
          static_cast<std::size_t>(follow.page) >= pages_.size())
        continue;
      Qrbobjedit::TECActionIDs actions;
      for (std::uint32_t id : follow.actions) actions.Include(id);
      if (Qrbobjedit::TQRBEditControllerBase* master = pages_[static_cast<std::size_t>(follow.page)]->controller)
        page->controller->UpdateMasterLink(master, false, follow.reasons, actions);
    }
  for (auto& page : pages_) ReleasePage(*page);
}

void TListPagesFrm::ReleasePage(TPage& page) {
  // The editors and bindings leave the controller before it goes.
  page.editors.reset();
  page.binder.reset();
  if (!page.controller) return;
  if (Qrbobjedit::TECLabelEditGUIProvider* labels = page.controller->GetLabelEditGUIProvider())
    labels->SetControl(nullptr);
  page.controller->SetContextMaster(nullptr);
  Qrbobjedit::TMPCtrlFactory* factory = Factory();
  Qrbobjedit::IQRBEC_Container* container = page.controller->GetContainer();
  if (factory && container) {
    factory->ReleaseController(container, page.controller);
  } else {
    page.controller->SetEditMode(Qrbobjedit::cmOff);
    delete page.controller;
  }
  page.controller = nullptr;
}

TListPagesFrm::TPage* TListPagesFrm::PageOfKind(std::uint32_t kind) {
  for (auto& page : pages_)
    if (page->def.controllerKind == kind) return page.get();
  return nullptr;
}

void TListPagesFrm::SelectObject(Bo_ns::IBlockObject* object) {
  for (auto& page : pages_) {
    Qrbobjedit::TQRBEditControllerBase* controller = page->controller;
    if (!controller || page->def.contextMasterPage >= 0) continue;
    Bo_ns::IBlockObject* context = page->def.contextOf ? page->def.contextOf(object) : object;
    if (!context) continue;
    page->lastContext = context;
    if (controller->GetEditMode() != Qrbobjedit::cmEdit) controller->SetEditMode(Qrbobjedit::cmEdit);
    controller->SetContext(context, context != controller->GetContext(), nullptr);
    // Edits of the list are steps of its project's undo list.
    if (auto* project = dynamic_cast<Qrbobjedit::TEditControllerMPBOBase*>(controller))
      controller->SetUndoManager(project->GetContextUndoManager());
    // An element of the list shown by itself becomes the selection.
    if (object != context)
      if (Bo_ns::IQRBEditObject* element = controller->FindListObject(object, nullptr, nullptr)) {
        Qrbobjedit::TECGUILockScope lock(*controller);
        controller->ClearSelection(false);
        controller->Select(element, true);
      }
    if (page->editors) {
      if (page->editors->IsActive()) page->editors->DataSource_HandleSelect();
      else page->editors->SetActive(true);
    }
  }
  // A page that follows another page gets its context from there, later: its editors show its
  // selection from then on.
  for (auto& page : pages_)
    if (page->editors && !page->editors->IsActive() && page->controller && page->def.contextMasterPage >= 0)
      page->editors->SetActive(true);
  ShareMasterUndoManagers();
  const std::wstring caption = GetFrameCaption();
  SetFrameCaption(caption);
  UpdateActions();
}

void TListPagesFrm::ShareMasterUndoManagers() {
  // A page that follows another page edits the same project: its edits are steps of the undo
  // list its context master records in.
  for (auto& page : pages_) {
    const std::int32_t master = page->def.contextMasterPage;
    if (!page->controller || master < 0 || static_cast<std::size_t>(master) >= pages_.size()) continue;
    if (Qrbobjedit::TQRBEditControllerBase* from = pages_[static_cast<std::size_t>(master)]->controller)
      page->controller->SetUndoManager(from->GetUndoManager());
  }
}

std::wstring TListPagesFrm::GetFrameCaption() {
  const std::size_t tab = tabs_ ? static_cast<std::size_t>(tabs_->currentIndex()) : 0;
  const std::size_t index = tab < tabPages_.size() ? tabPages_[tab] : tab;
  if (index >= pages_.size() || !pages_[index]->controller) return TBaseFrame::GetFrameCaption();
  Qrbobjedit::TQRBEditControllerBase* controller = pages_[index]->controller;
  std::wstring caption = controller->GetCaption();
  // A list whose controller names nothing, or only the list, is named by the device and the
  // tab: the device of the page's context, else of the first page whose context has one.
  const std::wstring& title = pages_[index]->def.caption;
  if (!caption.empty() && caption != title) return caption;
  auto deviceOf = [](Qrbobjedit::TQRBEditControllerBase* of) -> Mpd_ns::IBaseDevice* {
    Bo_ns::IBlockObject* context = of ? of->GetContext() : nullptr;
    auto* object = context ? dynamic_cast<Mpd_ns::IMPObject*>(context) : nullptr;
    Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
    return device && device->AsMPO() ? device : nullptr;
  };
  Mpd_ns::IBaseDevice* device = deviceOf(controller);
  for (std::size_t i = 0; !device && i < pages_.size(); ++i) device = deviceOf(pages_[i]->controller);
  if (!device) return title;
  return device->GetDeviceTypeText() + L" \"" + device->AsMPO()->GetDescription(0) + L"\", " + title;
}

void TListPagesFrm::InitFrame() {
  // Enabled again without an object to show (as after an undo): each page edits the context
  // it last had, when that is still there.
  for (auto& page : pages_) {
    Qrbobjedit::TQRBEditControllerBase* controller = page->controller;
    if (!controller || !page->lastContext || controller->GetContext() == page->lastContext) continue;
    if (!Bo_ns::IBlockObject::IsBlockObject(page->lastContext, "TListPagesFrm::InitFrame")) {
      page->lastContext = nullptr;
      continue;
    }
    if (controller->GetEditMode() != Qrbobjedit::cmEdit) controller->SetEditMode(Qrbobjedit::cmEdit);
    controller->SetContext(page->lastContext, true, nullptr);
    if (auto* project = dynamic_cast<Qrbobjedit::TEditControllerMPBOBase*>(controller))
      controller->SetUndoManager(project->GetContextUndoManager());
  }
  for (auto& page : pages_)
    if (page->editors && !page->editors->IsActive() && page->controller &&
        page->controller->GetContext())
      page->editors->SetActive(true);
  ShareMasterUndoManagers();
  UpdateActions();
}

void TListPagesFrm::ExitFrame() {
  for (auto& page : pages_)
    if (page->editors) page->editors->SetActive(false);
}

void TListPagesFrm::UpdateActions() {
  for (auto& page : pages_)
    if (page->binder) page->binder->Update();
}

}  // namespace Mixplan
