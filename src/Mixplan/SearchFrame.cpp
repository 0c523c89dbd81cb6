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
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlSearch.h"
#include "QRBMPLogic/MPCtrlFactory.h"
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
  contentLayout->setSpacing(2);
  // The text, the options and the button share one row: at the dock's first height the hit
  // list keeps the room for its header and rows.
  auto* top = new QWidget(content_);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addWidget(new QLabel(QStringLiteral("Search for item"), top));
  edit_ = new QLineEdit(top);
  edit_->setObjectName(QStringLiteral("Edit1"));
  edit_->setPlaceholderText(QStringLiteral("Enter search text here"));
  edit_->setToolTip(QStringLiteral("Enter search text here"));
  edit_->setMinimumWidth(120);
  topLayout->addWidget(edit_, 1);
  const char* captions[4] = {"Titles", "Comments", "Attributes && References", "Selected device only"};
  for (int i = 0; i < 4; ++i) {
    // A check box shows "&&" as the one ampersand the caption means.
    options_[i] = new QCheckBox(QString::fromLatin1(captions[i]), top);
    options_[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    options_[i]->setChecked(i < 3);
    topLayout->addWidget(options_[i]);
    connect(options_[i], &QCheckBox::clicked, this, [this, i] { OptionClicked(i); });
  }
  button_ = new QPushButton(QStringLiteral("Search"), top);
  button_->setObjectName(QStringLiteral("BitBtn1"));
  button_->setDefault(true);
  topLayout->addWidget(button_);
  contentLayout->addWidget(top);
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
  // A slim panel: the hit list keeps most of the dock while a search runs.
  progressLayout->setContentsMargins(2, 0, 2, 0);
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

  search_ = std::make_unique<Qrbobjedit::TEditControllerSearch>(nullptr, nullptr);
  search_->Initialize();
  search_->SetEditMode(Qrbobjedit::cmEdit);
  for (int i = 0; i < 4; ++i) search_->SetOption(static_cast<std::uint32_t>(i), options_[i]->isChecked());
  search_->OnResultsChanged = [this] { ShowResults(); };
  // Announced as a controller without container: the application tells it of every delete,
  // which it lets no search run through.
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    Qrbapp::SendWindowMessage(app->GetHandle(), Qrbobjedit::kMsgControllerCreated,
                              reinterpret_cast<Platform::WParam>(search_.get()), 0);
  search_->OnResultActivated = [this](Bo_ns::TObjectsList& selection) {
    if (selection.Count() == 0) return;
    auto* hit = dynamic_cast<Qrbobjedit::TSearchResultItem*>(selection.GetItem(0).TryGetEditObject());
    Bo_ns::IBlockObject* object = hit ? hit->GetLiveObject() : nullptr;
    if (object && OnSelectObject) OnSelectObject(object);
  };

  connect(button_, &QPushButton::clicked, this, [this] { Search(); });
  connect(edit_, &QLineEdit::returnPressed, this, [this] { CommitText(); });
  connect(results_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item, int) { ActivateResult(item); });
  connect(results_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item, int) { ActivateResult(item); });
}

TSearchFrm::~TSearchFrm() {
  if (search_) {
    search_->OnResultsChanged = nullptr;
    search_->OnResultActivated = nullptr;
    if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
      Qrbapp::SendWindowMessage(app->GetHandle(), Qrbobjedit::kMsgControllerReleased,
                                reinterpret_cast<Platform::WParam>(search_.get()), 0);
    search_->SetEditMode(Qrbobjedit::cmOff);
    search_.reset();
  }
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
    app->SetMessageDispatching(kMsgAfterAction, Handle(), false, false);
    app->SetMessageDispatching(kMsgSearchProgress, Handle(), false, false);
    app->SetMessageDispatching(kMsgProjectChangeCtrl, Handle(), false, false);
  }
}

void TSearchFrm::LoadOptions() {
  Bo_ns::IQRBPropertyManager* settings = SearchSettings();
  if (!settings) return;
  for (int i = 0; i < 4; ++i) {
    const bool on = settings->GetPropertyBool(kSearchSettings[i]);
    options_[i]->setChecked(i == 3 ? !on : on);
    if (search_ && search_->GetParams().HasOption(static_cast<std::uint32_t>(i)) != options_[i]->isChecked())
      search_->SetOption(static_cast<std::uint32_t>(i), options_[i]->isChecked());
  }
  UpdateControllerContext();
}

void TSearchFrm::OptionClicked(int index) {
  const bool on = options_[index]->isChecked();
  if (Bo_ns::IQRBPropertyManager* settings = SearchSettings())
    settings->SetPropertyBool(kSearchSettings[index], index == 3 ? !on : on);
  search_->SetOption(static_cast<std::uint32_t>(index), on);
  if (index == 3) UpdateControllerContext();
}

void TSearchFrm::UpdateControllerContext() {
  if (!search_) return;
  Bo_ns::IBlockObject* context = context_;
  if (context && options_[3]->isChecked() && OnGetSelectedDevice)
    if (Bo_ns::IBlockObject* device = OnGetSelectedDevice()) context = device;
  if (context && !Bo_ns::IBlockObject::IsBlockObject(context, "TSearchFrm::UpdateControllerContext"))
    context = nullptr;
  if (context != search_->GetContext()) search_->SetContext(context, true, nullptr);
}

void TSearchFrm::SetContext(Bo_ns::IBlockObject* context) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (app) {
    app->SetMessageDispatching(kMsgAfterAction, Handle(), false, false);
    app->SetMessageDispatching(kMsgSearchProgress, Handle(), false, false);
  }
  // The results stay while the objects searched stay.
  context_ = context;
  UpdateControllerContext();
  if (app) {
    app->SetMessageDispatching(kMsgSearchProgress, Handle(), true, false);
    app->SetMessageDispatching(kMsgAfterAction, Handle(), true, false);
    // Registered once for the frame's life: a change's end must not be missed.
    if (!projectChangeRegistered_) {
      projectChangeRegistered_ = true;
      app->SetMessageDispatching(kMsgProjectChangeCtrl, Handle(), true, false);
    }
  }
}

void TSearchFrm::FocusEdit() {
  if (edit_->isVisible()) {
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
  }
}

void TSearchFrm::CommitText() {
  UpdateControllerContext();
  search_->CommitLabelEdit(edit_->text().trimmed().toStdWString());
}

void TSearchFrm::Search() {
  UpdateControllerContext();
  const std::wstring text = edit_->text().trimmed().toStdWString();
  if (Qrbobjedit::SearchUpperCase(text) != search_->GetParams().GetText()) search_->CommitLabelEdit(text);
  else search_->ExecuteAction(Qrbobjedit::kActionSearch, nullptr);
}

void TSearchFrm::ShowResults() {
  results_->clear();
  QList<QTreeWidgetItem*> rows;
  for (const Qrbobjedit::TSearchHit& hit : search_->GetResults()) {
    auto* item = new QTreeWidgetItem;
    for (int column = 0; column < 3; ++column)
      item->setText(column, QString::fromStdWString(search_->GetElementText(hit.get(), column)));
    item->setData(0, kRoleObject,
                  QVariant::fromValue(static_cast<void*>(hit->GetFoundBlock())));
    rows.push_back(item);
  }
  results_->addTopLevelItems(rows);
  // The page's caption counts the results.
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    Qrbapp::SendWindowMessage(app->GetHandle(), 1233, 0, 0);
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
    case kMsgProjectChangeCtrl:
      // While the project changes as a whole no run reads it.
      if (wParam == 1) search_->SetProjectChanging(true);
      else if (wParam == 3) search_->SetProjectChanging(false);
      return 0;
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
