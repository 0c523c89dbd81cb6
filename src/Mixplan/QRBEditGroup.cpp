#include "Mixplan/QRBEditGroup.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>
#include <functional>
#include <utility>

#include "Mixplan/ControlOptions.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Qrbobjedit {

namespace {

// What a built group box adds to its content: its frame and its title.
constexpr std::int32_t kGroupBoxExtra = 25;
constexpr std::int32_t kGroupBoxClientTop = 18;
constexpr std::int32_t kHeaderHeight = 15;

// The header bar: a click on it is handed to the group.
class TGroupHeader : public QWidget {
 public:
  TGroupHeader(QWidget* parent, std::function<void()> onClick) : QWidget(parent), onClick_(std::move(onClick)) {
    setObjectName(QStringLiteral("EDGroupHeader"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::gray);
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

const TQRBClassDocInfo kGroupChildren[] = {{L"EDGroup", L"...", nullptr, 0}};

}  // namespace

TQRBEdit_EDGroup::TQRBEdit_EDGroup(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                   TQRBEditControllerBase* dataSource, std::int32_t kind)
    : TQRBEditorBase(guiFrame, parentControl, dataSource), kind_(kind) {
  if (guiFrame && kind != kGroupRoot) {
    groupIndex_ = static_cast<std::int32_t>(guiFrame->GetGroups().size());
    guiFrame->GetGroups().push_back(this);
  }
}

TQRBEdit_EDGroup::~TQRBEdit_EDGroup() {
  if (guiFrame_) {
    auto& panels = guiFrame_->GetGroupPanels();
    panels.erase(std::remove(panels.begin(), panels.end(), GetGroupPanel()), panels.end());
    auto& groups = guiFrame_->GetGroups();
    groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
    for (std::size_t i = 0; i < groups.size(); ++i) groups[i]->groupIndex_ = static_cast<std::int32_t>(i);
  }
  DeleteChildEditors();
}

TQRBEditorBase* TQRBEdit_EDGroup::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                         TQRBEditControllerBase* dataSource, const std::wstring&) {
  return new TQRBEdit_EDGroup(guiFrame, parentControl, dataSource, kGroupPlain);
}

const TQRBClassDocInfo* TQRBEdit_EDGroup::Describe() {
  static const TQRBClassDocInfo doc(L"EDGroup", L"...", kGroupChildren, 0);
  return &doc;
}

const wchar_t* TQRBEdit_EDGroup::GetKindName() const {
  switch (kind_) {
    case kGroupBox: return L"GroupBox";
    case kGroupPanel: return L"Panel";
    default: return L"RootGroup";
  }
}

bool TQRBEdit_EDGroup::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_EDGroup));
  return true;
}

bool TQRBEdit_EDGroup::IsVisibleByDef(Bo_ns::TObjectsList* properties) {
  return !children_.empty() && TQRBEditorBase::IsVisibleByDef(properties);
}

void TQRBEdit_EDGroup::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  if (!definition_) return;
  GetControlOptions()->Declare(L"ShowHeader", &Bo_ns::ttypUInt8);
  GetControlOptions()->SetPropertyUInt8(L"SHOWHEADER", 0);
}

void TQRBEdit_EDGroup::ReadDefParams(Bo_ns::TObjectsList*) {
  showHeader_ = GetControlOptions()->GetPropertyUInt8(L"SHOWHEADER") != 0;
}

QWidget* TQRBEdit_EDGroup::GetPanel() {
  if (IsInline()) return nullptr;
  if (panel_) return panel_;
  TQRBEditorBase::GetPanel();
  panel_->setObjectName(QStringLiteral("EDGroupPanel"));
  panel_->setProperty("tag", tag_);
  if (showHeader_) {
    // The base's panel becomes the outer one, carrying the header and the group's own panel.
    panel_->setObjectName(QStringLiteral("EDGroupOuter"));
    header_ = new TGroupHeader(panel_, [this] { ToggleCollapsed(); });
    header_->setGeometry(0, 0, panel_->width(), kHeaderHeight);
    header_->hide();
    groupPanel_ = new QWidget(panel_);
    groupPanel_->setObjectName(QStringLiteral("EDGroupPanel"));
    groupPanel_->setProperty("tag", tag_);
    groupPanel_->move(0, kHeaderHeight);
    groupPanel_->hide();
  }
  QWidget* body = GetGroupPanel();
  client_ = body;
  if (kind_ == kGroupBox) {
    groupBox_ = new QGroupBox(body);
    const std::size_t count = guiFrame_ ? guiFrame_->GetGroupPanels().size() : 0;
    groupBox_->setObjectName(QString::fromStdWString(Platform::FormatW(L"ED_GrpBox_%i", static_cast<int>(count))));
    groupBox_->setTitle(QString::fromStdWString(L" " + labelText_ + L" "));
    client_ = new QWidget(groupBox_);
    client_->setObjectName(QStringLiteral("EDGroupClient"));
    client_->move(0, kGroupBoxClientTop);
  }
  client_->setProperty("tag", tag_);
  if (guiFrame_) guiFrame_->GetGroupPanels().push_back(body);
  return panel_;
}

void TQRBEdit_EDGroup::ToggleCollapsed() {
  collapsed_ = !collapsed_;
  if (groupPanel_) groupPanel_->setVisible(active_ && !collapsed_);
  if (guiFrame_) guiFrame_->UpdateBounds();
}

void TQRBEdit_EDGroup::DoBeginUpdate() {
  if (!IsInline()) GetPanel();
}

QWidget* TQRBEdit_EDGroup::GetControl() {
  if (IsInline()) return parentControl_;
  GetPanel();
  return client_;
}

void TQRBEdit_EDGroup::DoEndUpdate() {
  if (IsInline()) return;
  if (!client_) {
    TQRBEditorBase::DoEndUpdate();
    return;
  }
  TQRBEditorBase::DoEndUpdate();
  QWidget* body = GetGroupPanel();
  if (header_) {
    header_->setGeometry(0, 0, panel_->width(), kHeaderHeight);
    header_->setVisible(active_);
    groupPanel_->setGeometry(0, kHeaderHeight, panel_->width(), std::max(0, panel_->height() - kHeaderHeight));
    groupPanel_->setVisible(active_ && !collapsed_);
  }
  if (groupBox_) {
    groupBox_->setGeometry(0, 0, body->width() - 3, body->height() - 3);
    client_->setGeometry(0, kGroupBoxClientTop, groupBox_->width(),
                         groupBox_->height() - kGroupBoxClientTop - 3);
    client_->setVisible(active_);
  }
  panel_->setVisible(active_);
}

std::int32_t TQRBEdit_EDGroup::CalcHeight() {
  if (IsInline()) {
    std::int32_t sum = 0;
    for (TQRBEditorBase* child : children_)
      if (child->IsActive()) sum += child->CalcHeight();
    return sum;
  }
  if (!panel_ || panel_->isHidden()) return 0;
  // A closed group keeps its header.
  const std::int32_t header = header_ ? kHeaderHeight : 0;
  if (header_ && collapsed_) return header;
  return TQRBEditorBase::CalcHeight() + (groupBox_ ? kGroupBoxExtra : 0) + header;
}

std::int32_t TQRBEdit_EDGroup::CalcWidth() {
  return TQRBEditorBase::CalcWidth() + (groupBox_ ? kGroupBoxExtra : 0);
}

std::int32_t TQRBEdit_EDGroup::GetInnerWidth() {
  return TQRBEditorBase::GetInnerWidth() + (groupBox_ ? kGroupBoxExtra : 0);
}

void TQRBEdit_EDGroup::ApplyDefaultSize() {
  // The extent follows the children; a group always reports a change.
  SetSize(CalcWidth(), CalcHeight());
  LogUpdate(L"SizeChange");
}

void TQRBEdit_EDGroup::Activate() {
  if (panel_) panel_->setVisible(active_);
  if (header_) header_->setVisible(active_);
  if (groupPanel_) groupPanel_->setVisible(active_ && !collapsed_);
  if (client_ && client_ != GetGroupPanel()) client_->setVisible(active_);
}

void TQRBEdit_EDGroup::ApplyParentControl() {
  if (panel_) panel_->setParent(parentControl_);
}

std::wstring TQRBEdit_EDGroup::GetDefinitionInfo() {
  if (children_.empty()) return L"<NO Client>";
  QWidget* control = IsInline() ? parentControl_ : panel_;
  const std::wstring className =
      control ? QString::fromLatin1(control->metaObject()->className()).toStdWString() : std::wstring();
  std::wstring text = Platform::FormatW(
      L"%s(\"%s\") dimensions T/H = %i/%u;  L/W = %i/%u; ID/ChildID(%i/%u)\n", GetKindName(),
      labelText_.c_str(), GetTop(), static_cast<unsigned>(CalcHeight()), GetLeft(),
      static_cast<unsigned>(CalcWidth()), static_cast<std::int32_t>(GetUniqueID()), DefinitionUInt32(L"ChildID"));
  text += Platform::FormatW(L"Clients(%u):\n", static_cast<unsigned>(children_.size()));
  text += Platform::FormatW(L"Control(%s) Control-Width/Height(%i/%i)\n", className.c_str(),
                            control ? control->width() : 0, control ? control->height() : 0);
  for (TQRBEditorBase* child : children_) {
    if (!child->IsActive()) continue;
    text += Platform::FormatW(L"\n%s(\"%s\") T/H = %i/%u;  L/W = %i/%u; ID/ChildID(%i/%u)",
                              child->GetFactoryInfo()->typeName.c_str(), child->GetLabelText().c_str(),
                              child->GetTop(), static_cast<unsigned>(child->CalcHeight()), child->GetLeft(),
                              static_cast<unsigned>(child->CalcWidth()),
                              static_cast<std::int32_t>(child->GetUniqueID()), child->DefinitionUInt32(L"ChildID"));
  }
  return text;
}

}  // namespace Qrbobjedit
