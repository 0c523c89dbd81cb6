#include "Mixplan/SearchFrame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Mixplan/MP5App.h"
#include "Mixplan/ToolWindowObjects.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"
#include "services/MPConfig.h"

namespace Mixplan {

namespace {

// The settings of the four boxes, in box order; the last is stored negated.
const wchar_t* const kSearchSettings[4] = {L"SearchInName", L"SearchInDoc", L"SearchInData",
                                           L"SearchInAllDevs"};

Bo_ns::IQRBPropertyManager* SearchSettings() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetConfig().GetPropertyManager() : nullptr;
}

bool SearchContains(const std::wstring& text, const QString& wanted) {
  return !text.empty() && QString::fromStdWString(text).contains(wanted, Qt::CaseInsensitive);
}

}  // namespace

TSearchFrm::TSearchFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("SearchFrm"));
  // The dock and the tree's pane may be dragged small: the frame asks for no room of its own.
  setMinimumSize(1, 1);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("Panel2"));
  layout->addWidget(content_, 1);
  auto* contentLayout = new QVBoxLayout(content_);
  contentLayout->setContentsMargins(2, 2, 2, 2);
  auto* top = new QWidget(content_);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addWidget(new QLabel(QStringLiteral("Search for item"), top));
  edit_ = new QLineEdit(top);
  edit_->setObjectName(QStringLiteral("Edit1"));
  edit_->setPlaceholderText(QStringLiteral("Enter search text here"));
  edit_->setToolTip(QStringLiteral("Enter search text here"));
  topLayout->addWidget(edit_, 1);
  auto* optionsRow = new QWidget(content_);
  auto* optionsLayout = new QHBoxLayout(optionsRow);
  optionsLayout->setContentsMargins(0, 0, 0, 0);
  const char* captions[4] = {"Titles", "Comments", "Attributes && References", "Selected device only"};
  for (int i = 0; i < 4; ++i) {
    // A check box shows "&&" as the one ampersand the caption means.
    options_[i] = new QCheckBox(QString::fromLatin1(captions[i]), optionsRow);
    options_[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    options_[i]->setChecked(i < 3);
    optionsLayout->addWidget(options_[i]);
    connect(options_[i], &QCheckBox::clicked, this, [this, i] { OptionClicked(i); });
  }
  button_ = new QPushButton(QStringLiteral("Search"), top);
  button_->setObjectName(QStringLiteral("BitBtn1"));
  button_->setDefault(true);
  topLayout->addWidget(button_);
  optionsLayout->addStretch(1);
  contentLayout->addWidget(top);
  contentLayout->addWidget(optionsRow);
  results_ = new QTreeWidget(content_);
  results_->setObjectName(QStringLiteral("VSTResultTree"));
  results_->setColumnCount(3);
  results_->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("Element"), QStringLiteral("Details")});
  results_->setColumnWidth(0, 150);
  results_->setColumnWidth(1, 200);
  results_->setColumnWidth(2, 300);
  results_->setRootIsDecorated(false);
  results_->setSelectionBehavior(QAbstractItemView::SelectRows);
  contentLayout->addWidget(results_, 1);

  progressPanel_ = new QWidget(this);
  progressPanel_->setObjectName(QStringLiteral("ProgressPanel"));
  auto* progressLayout = new QHBoxLayout(progressPanel_);
  progressLayout->addWidget(new QLabel(QStringLiteral("Searching..."), progressPanel_));
  percent_ = new QLabel(QStringLiteral("0%"), progressPanel_);
  percent_->setObjectName(QStringLiteral("Label3"));
  progressLayout->addWidget(percent_);
  progress_ = new QProgressBar(progressPanel_);
  progress_->setObjectName(QStringLiteral("ProgressBar"));
  progress_->setRange(0, 100);
  progressLayout->addWidget(progress_, 1);
  progressPanel_->setVisible(false);
  layout->addWidget(progressPanel_);

  connect(button_, &QPushButton::clicked, this, [this] { Search(); });
  connect(edit_, &QLineEdit::returnPressed, this, [this] { Search(); });
  connect(results_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item, int) { ActivateResult(item); });
  connect(results_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item, int) { ActivateResult(item); });
}

TSearchFrm::~TSearchFrm() {
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
    app->SetMessageDispatching(kMsgAfterAction, Handle(), false, false);
    app->SetMessageDispatching(kMsgSearchProgress, Handle(), false, false);
  }
}

void TSearchFrm::LoadOptions() {
  Bo_ns::IQRBPropertyManager* settings = SearchSettings();
  if (!settings) return;
  for (int i = 0; i < 4; ++i) {
    const bool on = settings->GetPropertyBool(kSearchSettings[i]);
    options_[i]->setChecked(i == 3 ? !on : on);
  }
}

void TSearchFrm::OptionClicked(int index) {
  Bo_ns::IQRBPropertyManager* settings = SearchSettings();
  if (!settings) return;
  const bool on = options_[index]->isChecked();
  settings->SetPropertyBool(kSearchSettings[index], index == 3 ? !on : on);
}

void TSearchFrm::SetContext(Bo_ns::IBlockObject* context) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (app) {
    app->SetMessageDispatching(kMsgAfterAction, Handle(), false, false);
    app->SetMessageDispatching(kMsgSearchProgress, Handle(), false, false);
  }
  // The results stay while the objects searched stay.
  if (context != context_) results_->clear();
  context_ = context;
  if (app) {
    app->SetMessageDispatching(kMsgSearchProgress, Handle(), true, false);
    app->SetMessageDispatching(kMsgAfterAction, Handle(), true, false);
  }
}

void TSearchFrm::FocusEdit() {
  if (edit_->isVisible()) {
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
  }
}

void TSearchFrm::Search() {
  results_->clear();
  const QString wanted = edit_->text().trimmed();
  if (wanted.isEmpty() || !Bo_ns::IBlockObject::IsBlockObject(context_, "TSearchFrm::Search")) return;
  Bo_ns::IBlockObject* root = context_;
  if (options_[3]->isChecked()) {
    root = OnGetSelectedDevice ? OnGetSelectedDevice() : nullptr;
    if (!root) return;
  }
  const bool names = options_[0]->isChecked();
  const bool docs = options_[1]->isChecked();
  const bool data = options_[2]->isChecked();
  // The walk counts the objects of the root's first level as its progress.
  std::vector<Bo_ns::IBlockObject*> first;
  if (Bo_ns::TBoPtrQueue* children = root->GetChildList())
    first.assign(children->begin(), children->end());
  QList<QTreeWidgetItem*> found;
  std::function<void(Bo_ns::IBlockObject*)> visit = [&](Bo_ns::IBlockObject* object) {
    auto* mpo = dynamic_cast<Mpd_ns::IMPObject*>(object);
    if (mpo) {
      const std::wstring name = ToolObjects::ObjectText(object);
      std::wstring detail;
      if (names && SearchContains(name, wanted)) detail = L"Title";
      if (detail.empty() && docs && SearchContains(mpo->GetDescriptionText(), wanted)) detail = L"Comment";
      if (detail.empty() && data && (SearchContains(mpo->GetHWLabel(), wanted) ||
                                     SearchContains(mpo->GetTypeName(), wanted)))
        detail = L"Attribute";
      if (!detail.empty()) {
        auto* item = new QTreeWidgetItem;
        const std::wstring type = mpo->GetTypeName();
        item->setText(0, QString::fromStdWString(type.empty() ? ToolObjects::ClassNameOf(object) : type));
        item->setText(1, QString::fromStdWString(name));
        Bo_ns::IBlockObject* device = ToolObjects::DeviceOf(object);
        std::wstring where = detail;
        if (device && device != object) where += L" in " + ToolObjects::ObjectText(device);
        item->setText(2, QString::fromStdWString(where));
        item->setData(0, kRoleObject, QVariant::fromValue(static_cast<void*>(object)));
        found.push_back(item);
      }
    }
    if (Bo_ns::TBoPtrQueue* children = object->GetChildList())
      for (Bo_ns::IBlockObject* child : std::vector<Bo_ns::IBlockObject*>(children->begin(), children->end()))
        visit(child);
  };
  Progress(0, static_cast<std::int64_t>(first.size()));
  for (std::size_t i = 0; i < first.size(); ++i) {
    visit(first[i]);
    Progress(static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(first.size()));
  }
  Progress(1, 1);
  results_->addTopLevelItems(found);
  // The page's caption counts the results.
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    Qrbapp::SendWindowMessage(app->GetHandle(), 1233, 0, 0);
}

void TSearchFrm::Progress(std::int64_t done, std::int64_t total) {
  WndProc(kMsgSearchProgress, static_cast<Platform::WParam>(done), static_cast<Platform::LParam>(total));
}

void TSearchFrm::ActivateResult(QTreeWidgetItem* item) {
  if (!item) return;
  auto* object = static_cast<Bo_ns::IBlockObject*>(item->data(0, kRoleObject).value<void*>());
  if (!Bo_ns::IBlockObject::IsBlockObject(object, "TSearchFrm::ActivateResult")) return;
  if (OnSelectObject) OnSelectObject(object);
}

std::uint32_t TSearchFrm::GetToolPageCount() {
  return static_cast<std::uint32_t>(results_->topLevelItemCount());
}

Platform::LResult TSearchFrm::WndProc(std::uint32_t message, Platform::WParam wParam,
                                      Platform::LParam lParam) {
  switch (message) {
    case kMsgToolPageQuery:
      if (auto* query = reinterpret_cast<TToolTabQuery*>(wParam)) {
        query->object = this;
        query->text = L"Search result for \"" + edit_->text().toStdWString() + L"\"";
      }
      return 1;
    case kMsgSearchProgress: {
      const auto done = static_cast<std::int64_t>(wParam);
      const auto total = static_cast<std::int64_t>(lParam);
      const int position = total < 1 ? 0 : static_cast<int>(done * 100 / total);
      progress_->setValue(position);
      percent_->setText(QStringLiteral("%1 %").arg(position));
      progressPanel_->setVisible(position < 99);
      content_->setEnabled(progressPanel_->isHidden());
      return 0;
    }
    case kMsgAfterAction:
      // The results lists objects an action may have removed: those go.
      for (int i = results_->topLevelItemCount() - 1; i >= 0; --i) {
        auto* object = static_cast<Bo_ns::IBlockObject*>(
            results_->topLevelItem(i)->data(0, kRoleObject).value<void*>());
        if (!Bo_ns::IBlockObject::IsBlockObject(object, "TSearchFrm::AfterAction"))
          delete results_->takeTopLevelItem(i);
      }
      return 0;
    default:
      return TBaseFrame::WndProc(message, wParam, lParam);
  }
}

}  // namespace Mixplan
