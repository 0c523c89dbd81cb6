#include "Mixplan/XMLViewForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "Components/Controls/VTControls/XMLTree.h"
#include "Mixplan/ToolWindowObjects.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/XMLFilter.h"

namespace Mixplan {

TXMLViewFrm::TXMLViewFrm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::Tool) {
  setObjectName(QStringLiteral("XMLViewFrm"));
  setWindowTitle(QStringLiteral("XML View"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  refresh_ = bar->addAction(QStringLiteral("Refresh"));
  refresh_->setObjectName(QStringLiteral("RefreshXML"));
  refresh_->setToolTip(QStringLiteral("Refresh XML"));
  refresh_->setShortcut(QKeySequence(Qt::Key_F5));
  refresh_->setShortcutContext(Qt::WindowShortcut);
  copy_ = bar->addAction(QStringLiteral("Copy to Clipboard"));
  copy_->setObjectName(QStringLiteral("ActCopyClipboard"));
  layout->addWidget(bar);
  tree_ = new VTControls::TXMLTree(this);
  tree_->setObjectName(QStringLiteral("Tree"));
  tree_->SetColumns({QStringLiteral("Tree"), QStringLiteral("Value")});
  tree_->SetHeaderVisible(true);
  tree_->setColumnWidth(0, 300);
  tree_->setColumnWidth(1, 384);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(tree_, 1);
  auto* statusBar = new QStatusBar(this);
  status_ = new QLabel(statusBar);
  status_->setObjectName(QStringLiteral("StatusPanel0"));
  statusBar->addWidget(status_, 1);
  layout->addWidget(statusBar);
  connect(refresh_, &QAction::triggered, this, [this] { RefreshXMLExecute(); });
  connect(copy_, &QAction::triggered, this, [this] { ActCopyClipboardExecute(); });
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(copy_);
    copy_->setEnabled(ActCopyClipboardUpdate());
    menu.exec(tree_->viewport()->mapToGlobal(at));
  });
  setGeometry(100, 100, 600, 400);
}

TXMLViewFrm::~TXMLViewFrm() = default;

QString TXMLViewFrm::StatusText() const { return status_->text(); }

void TXMLViewFrm::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }

void TXMLViewFrm::RefreshXMLExecute() {
  if (!Bo_ns::IBlockObject::IsBlockObject(object_, "TXMLViewFrm::RefreshXMLExecute")) return;
  status_->setText(QStringLiteral("Generating XML ..."));
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  Platform::MemoryStream stream;
  {
    std::wstring element = ToolObjects::ClassNameOf(object_);
    if (element.empty()) element = L"Object";
    Bo_ns::TXMLFilter filter(&stream, 8, nullptr);
    filter.Write(element.c_str(), object_);
  }
  const std::vector<std::uint8_t>& bytes = stream.Bytes();
  // The document is UTF-16LE behind a byte-order mark; the tree takes the text without it.
  const std::size_t skip = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE ? 2 : 0;
  const std::wstring text =
      bytes.size() > skip ? Platform::FromUtf16LE(bytes.data() + skip, bytes.size() - skip) : std::wstring();
  try {
    tree_->SetXml(text);
  } catch (const VTControls::EXMLTreeParseError& error) {
    tree_->Clear();
    status_->setText(QString::fromStdWString(error.Message()));
    QGuiApplication::restoreOverrideCursor();
    return;
  }
  QGuiApplication::restoreOverrideCursor();
  status_->setText(QStringLiteral("Ready (~ %1 objects)").arg(Bo_ns::IBlockObject::GetInstancesCount()));
}

bool TXMLViewFrm::ActCopyClipboardUpdate() const { return tree_->GetFirstSelected() != nullptr; }

void TXMLViewFrm::ActCopyClipboardExecute() {
  VTControls::PVirtualNode node = tree_->GetFirstSelected();
  if (!node) return;
  tree_->SetXmlNamespaces({});
  QGuiApplication::clipboard()->setText(QString::fromStdWString(tree_->NodeXmlText(node)));
}

}  // namespace Mixplan
