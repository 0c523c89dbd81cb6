/*
 * Shows a catalogue index as a list of painted rows and returns the entry the user takes.
 * LoadCatalog parses the text and creates one list item per index row; the filter only hides
 * items, so a list row number is also the index row number and the slot of its cached picture. The
 * delegate reads texts and pictures back through the dialog while painting. Both ways of choosing
 * end in Choose, which copies the entry before closing the dialog, and RunCatalogFrm hands that
 * copy to its caller.
 */
#include "Mixplan/CatalogFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "QRBData/BlockStream.h"
#include "services/QRBCatalogue.h"

namespace Mixplan {

namespace {

// Shared by the delegate and the list items; a picture gets this less a margin of 2 above and
// below, so 60 pixels.
constexpr int kCatalogRowHeight = 64;

// A font sized in points reports a pixel size of -1, so its line height serves as the base
// instead: a height of 16 with delta -2 gives 14 pixels. The floor of 4 keeps that result a valid
// size.
QFont FontSized(const QFont& base, int delta) {
  QFont font = base;
  if (font.pixelSize() > 0) font.setPixelSize(font.pixelSize() + delta);
  else {
    const int pixels = QFontMetrics(base).height();
    font.setPixelSize(std::max(4, pixels + delta));
  }
  return font;
}

// Each row: the name a little larger, the description below it, the licence smaller at the
// bottom, and the picture at the right edge.
class TCatalogRowDelegate : public QStyledItemDelegate {
 public:
  explicit TCatalogRowDelegate(TCatalogFrm* frame) : QStyledItemDelegate(frame), frame_(frame) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width() > 0 ? option.rect.width() : 200, kCatalogRowHeight);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const auto& rows = frame_->Index().Rows();
    // LoadCatalog replaces the index before it clears the list, so an old item may briefly have no
    // row behind it; such an item draws nothing.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(option.rect, option.palette.highlight());
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text));
    const QRect area = option.rect.adjusted(4, 2, -4, -2);
    int right = area.right();
    // The first paint of a row can trigger its download, and painting continues only once Download
    // has returned.
    if (const QPixmap* picture = frame_->RowPicture(row)) {
      // Only pictures that are too tall are scaled, keeping their proportions: 120 by 80 becomes
      // 90 by 60. Smaller ones keep their size.
      const QPixmap shown = picture->height() > kCatalogRowHeight - 4
                                ? picture->scaledToHeight(kCatalogRowHeight - 4, Qt::SmoothTransformation)
                                : *picture;
      const QPoint at(option.rect.right() - shown.width() - 2, option.rect.top() + 2);
      painter->drawPixmap(at, shown);
      right = at.x() - 4;
    }
    // The text ends 4 pixels before the picture. In a row 400 wide starting at 0, a picture 90
    // wide sits at 307, right becomes 303 and the text is 299 wide. A picture wider than the row
    // would make this negative, hence the lower bound of 0.
    const QRect text(area.left(), area.top(), std::max(0, right - area.left()), area.height());
    const QFont base = option.font;
    const QFont title = FontSized(base, 2);
    const QFont small = FontSized(base, -2);
    painter->setFont(title);
    const int titleHeight = QFontMetrics(title).height();
    painter->drawText(QRect(text.left(), text.top(), text.width(), titleHeight), Qt::AlignLeft | Qt::AlignTop,
                      QString::fromStdWString(frame_->Index().RowTitle(static_cast<std::size_t>(row))));
    painter->setFont(base);
    painter->drawText(QRect(text.left(), text.top() + titleHeight, text.width(), QFontMetrics(base).height()),
                      Qt::AlignLeft | Qt::AlignTop, QString::fromStdWString(rows[static_cast<std::size_t>(row)].description));
    painter->setFont(small);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                      QString::fromStdWString(rows[static_cast<std::size_t>(row)].license));
    painter->restore();
  }

 private:
  TCatalogFrm* frame_;
};

}  // namespace

TCatalogFrm::TCatalogFrm(Qrbsvc_web::IQRBServiceWeb* service, QWidget* parent)
    : QDialog(parent), service_(service), index_(std::make_unique<Qrbsvc_web::TCatalogueIndex>()) {
  setObjectName(QStringLiteral("CatalogFrm"));
  setWindowTitle(QStringLiteral("QRB CDN File Catalog"));
  resize(560, 480);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("VSTCatalog"));
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The view doesn't take ownership of a delegate; the dialog, as its parent, deletes it.
  list_->setItemDelegate(new TCatalogRowDelegate(this));
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  select_ = new QPushButton(QStringLiteral("Select"), this);
  select_->setObjectName(QStringLiteral("btnSelect"));
  select_->setEnabled(false);
  select_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(select_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this]() { UpdateSelect(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (item) Choose(list_->row(item));
  });
  connect(select_, &QPushButton::clicked, this, [this]() {
    if (select_->isEnabled() && list_->currentRow() >= 0) Choose(list_->currentRow());
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr needs the complete TCatalogueIndex to delete it, and the
// header only declares that class.
TCatalogFrm::~TCatalogFrm() = default;

std::int32_t TCatalogFrm::GetState() const { return static_cast<std::int32_t>(index_->State()); }

// Load must come first, since the caption, row count and titles are read from the index. The
// picture flags and slots are reset to one per row, so pictures of an earlier catalogue aren't
// shown for new rows.
void TCatalogFrm::LoadCatalog(const std::wstring& text) {
  index_->Load(text);
  setWindowTitle(QString::fromStdWString(index_->Caption()));
  list_->clear();
  const std::size_t count = index_->Rows().size();
  initialised_.assign(count, false);
  pictures_.clear();
  pictures_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Passing the list appends the item and gives the list ownership. The delegate paints its own
    // text, but the view's keyboard search uses this one.
    auto* item = new QListWidgetItem(QString::fromStdWString(index_->RowTitle(i)), list_);
    item->setSizeHint(QSize(0, kCatalogRowHeight));
  }
  ApplyFilter();
  UpdateSelect();
}

void TCatalogFrm::SetTypeFilter(const std::wstring& filter) {
  filter_ = filter;
  ApplyFilter();
  UpdateSelect();
}

void TCatalogFrm::ApplyFilter() {
  // Rows are hidden rather than removed, which keeps list rows and index rows aligned.
  for (int i = 0; i < list_->count(); ++i)
    list_->setRowHidden(i, !index_->RowVisible(static_cast<std::size_t>(i), filter_));
}

const QPixmap* TCatalogFrm::RowPicture(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= initialised_.size()) return nullptr;
  const auto at = static_cast<std::size_t>(row);
  if (!initialised_[at]) {
    // Set before the attempt, so a failed download or an undecodable picture isn't requested again
    // on every repaint; the slot stays null until the next LoadCatalog.
    initialised_[at] = true;
    const std::wstring address = index_->PictureAddress(at);
    if (service_ && !address.empty()) {
      Bo_ns::TQRBMemoryStream stream;
      if (service_->Download(address, stream) == Qrbsvc_web::kWebOK && stream.Size() > 0) {
        QImage image;
        if (image.loadFromData(stream.Memory(), static_cast<int>(stream.Size())) && !image.isNull())
          pictures_[at] = std::make_unique<QPixmap>(QPixmap::fromImage(image));
      }
    }
  }
  return pictures_[at].get();
}

void TCatalogFrm::UpdateSelect() {
  const int row = list_->currentRow();
  // The current row can be deselected or hidden by a filter while staying current, so both are
  // checked besides the row number.
  const bool chosen = row >= 0 && list_->item(row) && list_->item(row)->isSelected() && !list_->isRowHidden(row);
  select_->setEnabled(index_->State() == Qrbsvc_web::TCatalogueIndex::csLoaded && chosen && Choosable(row));
}

// The error row says why there is nothing to choose: it is no entry to download.
bool TCatalogFrm::Choosable(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < index_->Rows().size() &&
         index_->Rows()[static_cast<std::size_t>(row)].type != L"ErrorMessage";
}

void TCatalogFrm::Choose(int row) {
  // A double click arrives here without passing the Select button's enabled state, so the row is
  // checked again.
  if (!Choosable(row) || list_->isRowHidden(row)) return;
  chosen_ = index_->ItemOf(static_cast<std::size_t>(row));
  accept();
}

std::uint32_t RunCatalogFrm(Qrbsvc_web::IQRBServiceWeb* service, const std::wstring& index,
                            const std::wstring& filter, Qrbsvc_web::TCatalogueItem& item) {
  TCatalogFrm frame(service, QApplication::activeWindow());
  frame.LoadCatalog(index);
  frame.SetTypeFilter(filter);
  // On a cancel the caller's item is left as it was.
  if (frame.exec() != QDialog::Accepted) return Qrbsvc_web::kWebNothingChosen;
  // Copied out while the dialog still exists, as GetChosenItem returns a reference into it.
  item = frame.GetChosenItem();
  return Qrbsvc_web::kWebOK;
}

}  // namespace Mixplan
