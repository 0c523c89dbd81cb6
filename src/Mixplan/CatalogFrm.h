#pragma once
// TCatalogFrm: the online resource catalogue, a modal window listing the entries of a catalogue
// index (name, description, licence and picture per row) filtered to one entry type; "Select",
// or a double click on a row, takes the entry. The web service shows it through
// RunCatalogFrm, which the application installs.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/QRBServiceWeb.h"

class QListWidget;
class QPushButton;

namespace Qrbsvc_web {
class TCatalogueIndex;
}

namespace Mixplan {

class TCatalogFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCatalogFrm(Qrbsvc_web::IQRBServiceWeb* service, QWidget* parent = nullptr);
  ~TCatalogFrm() override;

  void LoadCatalog(const std::wstring& text);
  void SetTypeFilter(const std::wstring& filter);
  const Qrbsvc_web::TCatalogueItem& GetChosenItem() const { return chosen_; }
  // 0 new, 1 error, 2 loaded.
  std::int32_t GetState() const;
  QListWidget* VSTCatalog() const { return list_; }
  QPushButton* BtnSelect() const { return select_; }
  QPushButton* BtnCancel() const { return cancel_; }
  // The row's picture, downloaded on its first use (null when it has none).
  const QPixmap* RowPicture(int row);
  const Qrbsvc_web::TCatalogueIndex& Index() const { return *index_; }

 private:
  void UpdateSelect();
  bool Choosable(int row) const;
  void Choose(int row);
  void ApplyFilter();

  Qrbsvc_web::IQRBServiceWeb* service_;
  std::unique_ptr<Qrbsvc_web::TCatalogueIndex> index_;
  std::wstring filter_;
  // Per row: whether its picture was asked for, and the picture.
  std::vector<bool> initialised_;
  std::vector<std::unique_ptr<QPixmap>> pictures_;
  Qrbsvc_web::TCatalogueItem chosen_;
  QListWidget* list_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// Shows the window modally on the index and filter: 0 with the chosen item, 201 without.
std::uint32_t RunCatalogFrm(Qrbsvc_web::IQRBServiceWeb* service, const std::wstring& index,
                            const std::wstring& filter, Qrbsvc_web::TCatalogueItem& item);

}  // namespace Mixplan
