#include "Mixplan/QRBEditEncoderFunctions.h"

#include <algorithm>
#include <vector>

#include <QScrollArea>
#include <QWidget>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"

namespace Qrbobjedit {

namespace {

// The kind of the inner container's info controller.
constexpr std::uint32_t kEncFctInfoControllerKind = 0x1120003;
// The key controller that the function-set controller follows.
constexpr std::uint32_t kEncFctKeyControllerType = 0x112006A;
constexpr int kEncFctNodeHeight = 20;
constexpr int kEncFctTreeRows = 10;
constexpr int kEncFctWidth = 400;
constexpr int kEncFctAreaGap = 2;

const TQRBClassDocInfo kEncFctDocChildren[] = {
    {L"data", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"options", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

}  // namespace

TQRBEdit_EncoderFunctions::TQRBEdit_EncoderFunctions(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                                     TQRBEditControllerBase* dataSource,
                                                     const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_EncoderFunctions::~TQRBEdit_EncoderFunctions() {
  BindTree(false);
  ReleaseChangeCallback();
  if (inner_) {
    inner_->SetActive(false);
    inner_->Clear();
    inner_->SetDataSource(nullptr);
    inner_.reset();
  }
  delete tree_;
  tree_ = nullptr;
  delete area_;
  area_ = nullptr;
}

TQRBEditorBase* TQRBEdit_EncoderFunctions::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                                  TQRBEditControllerBase* dataSource,
                                                  const std::wstring& propertyName) {
  return new TQRBEdit_EncoderFunctions(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_EncoderFunctions::Describe() {
  static const TQRBClassDocInfo doc(L"EncoderFctnSet", L"Control .", kEncFctDocChildren, 6);
  return &doc;
}

bool TQRBEdit_EncoderFunctions::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_EncoderFctnSet));
  return true;
}

bool TQRBEdit_EncoderFunctions::IsPropertyAvailable(const std::wstring&, Bo_ns::TObjectsList*) { return true; }

void TQRBEdit_EncoderFunctions::DoBeginUpdate() {
  SetupInnerContainer();
  EnsureTreeAndArea();
}

void TQRBEdit_EncoderFunctions::SetupInnerContainer() {
  if (inner_) return;
  // The container's editors go into the area below the tree.
  QWidget* area = EnsureTreeAndArea();
  inner_ = std::make_unique<TQRBEditorContainer>(kEncFctInfoControllerKind, area, nullptr, GetProvider());
  // The frame that holds this editor lays itself out again when the inner editors change size.
  inner_->SetParentContainer(GetContainer());
  if (!EnsureOwnController(kCtrlTypeFEFunctionSet, kEncFctKeyControllerType)) return;
  // A controller made here records its edits where the data source records its own.
  if (!ownController_->GetUndoManager() && dataSource_) ownController_->SetUndoManager(dataSource_->GetUndoManager());
  if (tree_ && active_) BindTree(true);
  inner_->SetDataSource(ownController_);
  inner_->SetActive(active_);
  if (!ownController_->OnAfterUpdateSlaves) {
    callbackOn_ = ownController_;
    ownController_->OnAfterUpdateSlaves = [this](TQRBEditControllerBase* controller, std::uint32_t) {
      if (!parentEditor_ || !active_ || controller->GetEditMode() != cmEdit) return;
      if (TQRBEditorContainer* container = GetContainer()) container->RequestUpdateBounds(nullptr);
    };
  }
}

QWidget* TQRBEdit_EncoderFunctions::EnsureTreeAndArea() {
  if (tree_) return area_;
  QWidget* panel = GetPanel();
  tree_ = new VTControls::TVTFilterableStringTree(panel);
  tree_->setObjectName(QStringLiteral("EncoderFunctions"));
  tree_->setGeometry(0, 0, kEncFctWidth, kEncFctTreeRows * kEncFctNodeHeight);
  std::vector<TVSTVisualizer::TColumnDescriptor> columns;
  for (const auto& column : TEditControllerFEFunctionSet::GetColumns())
    columns.push_back({column.caption, column.width, 0});
  TVSTVisualizer::SetTreeColumns(tree_, columns.data(), static_cast<std::int32_t>(columns.size()));
  tree_->show();
  area_ = new QWidget(panel);
  area_->setObjectName(QStringLiteral("EncoderFunctionEditors"));
  area_->setGeometry(0, tree_->y() + tree_->height() + kEncFctAreaGap, kEncFctWidth, 0);
  area_->show();
  if (ownController_ && active_) BindTree(true);
  return area_;
}

void TQRBEdit_EncoderFunctions::BindTree(bool on) {
  if (!ownController_) return;
  const bool bind = on && tree_;
  if (bind == treeBound_) return;
  treeBound_ = bind;
  ownController_->SetVisualControl(bind ? static_cast<QWidget*>(tree_) : nullptr, false);
}

void TQRBEdit_EncoderFunctions::ReleaseChangeCallback() {
  if (callbackOn_ && callbackOn_ == ownController_) callbackOn_->OnAfterUpdateSlaves = nullptr;
  callbackOn_ = nullptr;
}

void TQRBEdit_EncoderFunctions::ApplyDefaultSize() {
  if (!area_) return;
  // The area below the tree, and the inner container's host in it, take the height of the
  // selected row's editors, laid out first: the inner frame leaves its own layout to the frame
  // that holds this editor.
  if (TQRBEditorGUIFrame* frame = inner_ ? inner_->GetCurrentFrame() : nullptr)
    if (frame->IsActivated()) frame->UpdateBounds();
  const std::int32_t height = inner_ ? std::max<std::int32_t>(inner_->GetContentHeight(), 0) : 0;
  area_->resize(area_->width(), height);
  if (QScrollArea* host = inner_ ? inner_->GetHostFrame() : nullptr) {
    host->setGeometry(0, 0, area_->width(), height);
    host->show();
  }
  FitSizeToControl(area_, 0, 0);
}

void TQRBEdit_EncoderFunctions::Activate() {
  BindTree(active_);
  TQRBEditorBase::Activate();
  if (inner_) inner_->SetActive(active_);
}

void TQRBEdit_EncoderFunctions::DoVisibleChanged() {
  TQRBEditorBase::DoVisibleChanged();
  if (inner_) inner_->SetActive(active_);
}

}  // namespace Qrbobjedit
