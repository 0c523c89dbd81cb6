/*
 * Builds a two-part page: a tree of parameter objects on the left and the plug-in configuration
 * page for the selected ones on the right. One controller ties them together: it gets the tree
 * through the init record, serves the page as its plug-in editor, and hands each announced
 * selection to the page's Build. The constructor therefore makes the tree, then the controller,
 * then the page, and turns the announcements on last. The destructor cuts the callbacks and gives
 * up the controller while the widgets still exist.
 */
#include "Mixplan/DefaultParamFrm.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DSPPluginCfgFrm.h"
#include "Mixplan/MP5App.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlDSPParams.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Mixplan {

// The init record is a member, so the pointer given to the controller stays valid until the
// destructor's body, which gives the controller up, has run.
TDefaultParamFrm::TDefaultParamFrm(QWidget* owner)
    : TBaseFrame(owner), init_(std::make_unique<Qrbobjedit::TQRBEditCtrlBaseInit>()) {
  setObjectName(QStringLiteral("DefaultParamFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  Qrbobjedit::RegisterDSPParamControllers();
  // 1. The frame in the main window's font.
  if (QWidget* main = QApplication::activeWindow()) setFont(main->font());
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  layout->addWidget(Splitter1);
  GroupBox1 = new QGroupBox(QStringLiteral("Parameter objects"), Splitter1);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* listLayout = new QVBoxLayout(GroupBox1);
  listLayout->setContentsMargins(4, 4, 4, 4);
  VSTDefaultParams = new VTControls::TVTFilterableStringTree(GroupBox1);
  VSTDefaultParams->setObjectName(QStringLiteral("VSTDefaultParams"));
  VSTDefaultParams->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VSTDefaultParams->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VSTDefaultParams->setSelectionBehavior(QAbstractItemView::SelectRows);
  // "Program Buses 33 - 48" is the longest name: the fixed column is wide enough to read it.
  const Qrbobjedit::TVSTVisualizer::TColumnDescriptor columns[] = {{L"Function", 165}, {L"Default Settings", 300}};
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(VSTDefaultParams, columns, 2);
  VSTDefaultParams->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  VSTDefaultParams->header()->resizeSection(0, 165);
  VSTDefaultParams->header()->setStretchLastSection(true);
  VSTDefaultParams->setMinimumWidth(300);
  listLayout->addWidget(VSTDefaultParams, 1);
  GroupBox2 = new QGroupBox(QStringLiteral("Edit Parameters"), Splitter1);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* editLayout = new QVBoxLayout(GroupBox2);
  editLayout->setContentsMargins(4, 4, 4, 4);
  Splitter1->addWidget(GroupBox1);
  Splitter1->addWidget(GroupBox2);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({430, 360});

  // 2. The init record and the controller.
  init_->control = static_cast<QWidget*>(VSTDefaultParams);
  Qrbobjedit::IQRBEC_Container* container = GetECContainer();
  controller_ = new Qrbobjedit::TEditControllerChParamDefault(container, init_.get());
  controller_->Initialize();
  if (container) container->OnControllerCreated(controller_);
  // Its edits are steps of the project its context belongs to.
  controller_->OnContextChanged = [](Qrbobjedit::TQRBEditControllerBase* changed) {
    // The undo manager is taken again at each change of context, so edits after a switch to
    // another project are recorded there. A controller that is not of this base class keeps the
    // manager it has.
    if (auto* project = dynamic_cast<Qrbobjedit::TEditControllerMPBOBase*>(changed))
      changed->SetUndoManager(project->GetContextUndoManager());
  };
  // 3. The configuration page.
  page_ = new TDSPPluginCfgFrm(GroupBox2, controller_);
  page_->AfterConstruction();
  editLayout->addWidget(page_, 1);
  // 4. The tree and its header in the frame's font.
  VSTDefaultParams->setFont(font());
  VSTDefaultParams->header()->setFont(font());
  // 5. Every selection rebuilds the page.
  controller_->FOnMultiSelect = [this](const Bo_ns::TObjectsList& selection) {
    if (page_) page_->Build(selection);
  };
  // Turned on after FOnMultiSelect is set and the page exists, so that the first announcement
  // already finds its receiver.
  controller_->SetSelectionAnnouncement(true);
}

// controller_ is cleared first, so GetController gives null while the controller goes down. The
// callbacks capture this frame and are dropped before the release, which might otherwise still
// call into the page.
TDefaultParamFrm::~TDefaultParamFrm() {
  BeforeDestruction();
  // The controller first, then the frame with its page.
  Qrbobjedit::TEditControllerChParamDefault* controller = controller_;
  controller_ = nullptr;
  if (!controller) return;
  controller->FOnMultiSelect = nullptr;
  controller->OnContextChanged = nullptr;
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::TMPCtrlFactory* factory = app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
  Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
  // With both a factory and a container the controller is handed back to the factory. Otherwise,
  // for instance when the application object is already gone, edit mode is switched off and the
  // controller is deleted here.
  if (factory && container) {
    factory->ReleaseController(container, controller);
  } else {
    controller->SetEditMode(Qrbobjedit::cmOff);
    delete controller;
  }
}

}  // namespace Mixplan
