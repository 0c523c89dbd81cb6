#include "Mixplan/TalkbackFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/ElementCanvas.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlTalkback.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Mixplan {

// The images of the connection states: none, connected, connected with a talk key, key only.
class TTalkbackStateImages final : public Qrbobjedit::IElementImages, public Qrbobjedit::IElementPixmaps {
 public:
  TTalkbackStateImages() {
    const QColor colours[] = {Qt::transparent, QColor(0x2E, 0x9E, 0x3A), QColor(0x1F, 0x5F, 0xC8),
                              QColor(0xE0, 0x8A, 0x00)};
    for (const QColor& colour : colours) {
      QPixmap pixmap(kSize, kSize);
      pixmap.fill(Qt::transparent);
      if (colour.alpha() != 0) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(colour.darker(140));
        painter.setBrush(colour);
        painter.drawEllipse(2, 2, kSize - 5, kSize - 5);
      }
      pixmaps_.push_back(pixmap);
    }
  }
  std::int32_t GetImageCount() override { return static_cast<std::int32_t>(pixmaps_.size()); }
  std::int32_t GetImageWidth() override { return kSize; }
  std::int32_t GetImageHeight() override { return kSize; }
  QPixmap GetPixmap(std::int32_t index) override {
    return index >= 0 && index < GetImageCount() ? pixmaps_[static_cast<std::size_t>(index)] : QPixmap();
  }

 private:
  static constexpr int kSize = 16;
  std::vector<QPixmap> pixmaps_;
};

namespace {

// Each row holds the state image, the "Prio" and the "List" box readable one above the other.
constexpr std::int32_t kTalkbackRowHeight = 40;

Qrbobjedit::TMPCtrlFactory* TalkbackFactory() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
}

// The matrix of the system the row shows, or of the matrix a member belongs to.
Bo_ns::IBlockObject* TalkbackMatrixShown(Bo_ns::IBlockObject* object) {
  for (int depth = 0; object && depth < 4; ++depth) {
    if (auto* system = dynamic_cast<Mpd_ns::ITalkbackSystem*>(object)) {
      Mpd_ns::ITalkbackMatrix* matrix = system->GetMatrix();
      return matrix && matrix->AsMPO() ? matrix->AsMPO()->AsBO() : nullptr;
    }
    if (auto* matrix = dynamic_cast<Mpd_ns::ITalkbackMatrix*>(object))
      return matrix->AsMPO() ? matrix->AsMPO()->AsBO() : nullptr;
    object = object->GetParent();
  }
  return nullptr;
}

}  // namespace

void RegisterTalkbackFrame() {
  RegisterFrameClass(L"TTalkbackFrm", [](QWidget* owner) -> TBaseFrame* { return new TTalkbackFrm(owner); });
}

TTalkbackFrm::TTalkbackFrm(QWidget* owner) : TBaseFrame(owner), images_(std::make_unique<TTalkbackStateImages>()) {
  setObjectName(QStringLiteral("TalkbackFrm"));
  Qrbobjedit::RegisterControlVisualizers();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* hint = new QLabel(
      QStringLiteral("Rows talk to columns. Click the left part of a cell to connect, \"Prio\" and \"List\" to switch them."),
      this);
  hint->setObjectName(QStringLiteral("TalkbackHint"));
  hint->setWordWrap(true);
  layout->addWidget(hint);
  grid_ = new Qrb_ctrls::TQRBGrid(this);
  grid_->setObjectName(QStringLiteral("TalkbackGrid"));
  grid_->SetDefaultRowHeight(kTalkbackRowHeight);
  layout->addWidget(grid_, 1);
  auto* buttonRow = new QHBoxLayout;
  layout->addLayout(buttonRow);

  Qrbobjedit::TQRBEditCtrlInitTypeSingleLogicSingleAud init;
  init.control = static_cast<QWidget*>(grid_);
  Qrbobjedit::IQRBEditController* made = nullptr;
  if (Qrbobjedit::TMPCtrlFactory* factory = TalkbackFactory())
    made = factory->CreateController(GetECContainer(), Qrbobjedit::kCtrlTypeTalkback, &init);
  controller_ = dynamic_cast<Qrbobjedit::TEditControllerTalkback*>(made);
  if (!controller_) {
    layout->addWidget(new QLabel(QStringLiteral("The talkback matrix is not available."), this));
    return;
  }
  controller_->SetImageList(images_.get());
  binder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(controller_, this);
  for (std::uint32_t id : {1u, 7u, 104u, 105u, 106u}) {
    Qrbobjedit::TQRBECAction* record = controller_->GetActionList()->Find(id);
    if (!record) continue;
    auto* button = new QPushButton(QString::fromStdWString(record->Caption), this);
    button->setObjectName(QStringLiteral("Btn") + QString::fromStdWString(record->Name));
    binder_->BindActionToButton(id, button);
    buttons_.push_back(button);
    buttonRow->addWidget(button);
  }
  buttonRow->addStretch(1);
}

TTalkbackFrm::~TTalkbackFrm() {
  BeforeDestruction();
  binder_.reset();
  if (!controller_) return;
  Qrbobjedit::TMPCtrlFactory* factory = TalkbackFactory();
  Qrbobjedit::IQRBEC_Container* container = controller_->GetContainer();
  if (factory && container) {
    factory->ReleaseController(container, controller_);
  } else {
    controller_->SetEditMode(Qrbobjedit::cmOff);
    delete controller_;
  }
  controller_ = nullptr;
}

void TTalkbackFrm::ShowMatrix(Bo_ns::IBlockObject* matrix) {
  if (!controller_ || !matrix) return;
  lastMatrix_ = matrix;
  if (controller_->GetEditMode() != Qrbobjedit::cmEdit) controller_->SetEditMode(Qrbobjedit::cmEdit);
  controller_->SetContext(matrix, true, nullptr);
  // The grid's edits are steps of the project's undo list.
  controller_->SetUndoManager(controller_->GetContextUndoManager());
  UpdateActions();
}

void TTalkbackFrm::SelectObject(Bo_ns::IBlockObject* object) {
  ShowMatrix(TalkbackMatrixShown(object));
  SetFrameCaption(GetFrameCaption());
}

void TTalkbackFrm::InitFrame() {
  // Enabled again after an undo: the matrix shown before, when it is still there.
  if (lastMatrix_ && !Bo_ns::IBlockObject::IsBlockObject(lastMatrix_, "TTalkbackFrm::InitFrame"))
    lastMatrix_ = nullptr;
  ShowMatrix(lastMatrix_);
}

void TTalkbackFrm::UpdateActions() {
  if (binder_) binder_->Update();
}

}  // namespace Mixplan
