#pragma once
// TConfigDlg: the options dialog "Mixplan Configuration". It shows the program-wide user
// settings of the application's settings store on five pages (files, view, sources, product
// filter and, in developer mode, the hardware database's data sets), writes them back only when
// it ends with OK and runs the data-set commands (activate, delete, export, re-import) at once.
// One instance lives from start to exit, reached through GetConfigDlg.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace Bo_ns {
class TObjectsList;
}

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Mixplan {

class TConfigDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TConfigDlg(QWidget* owner = nullptr);
  ~TConfigDlg() override;

  void FormShow();
  // Writes the controls into the store and saves it when the result is OK (1).
  void FormClose();
  void OkClick();
  void AutoSaveClick();
  void Button1Click();
  void BtnResetViewsClick();
  void UpdateResetViewsButton();
  void RefreshDataSetList();
  // The text of a cell of the data-set list; empty outside the list.
  std::wstring VSTDBGetText(int row, int column) const;
  void VSTDBChange();
  void DBBoxSelect();
  void BitBtn2Click();
  void ExportBtnClick();
  void ActReImportHWDB_XMLExecute();

  QTabWidget* PageControl() const { return pages_; }
  // The data-set list: one entry per data set, sorted by version.
  Bo_ns::TObjectsList& DataSets() const { return *dataSets_; }
  // The row selected in the data-set tree, -1 without one.
  int SelectedDataSetRow() const;
  bool GetResetFlag() const { return resetFlag_; }
  // Ends the dialog with the result; the settings are written first when it is OK.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildFilesPage();
  void BuildViewPage();
  void BuildSourcesPage();
  void BuildFilterPage();
  void BuildDatabasePage();
  Hwinfo_ns::IHWInfoDB* Database() const;
  // Notes the active data set as one the open project may hold definitions of.
  void NoteProjectDataSet();
  bool ProjectMayUse(std::uint32_t version);

  std::unique_ptr<Bo_ns::TObjectsList> dataSets_;
  bool resetFlag_ = false;
  // The data sets that were active while the open project was (the project as a key only).
  const void* notedProject_ = nullptr;
  std::set<std::uint32_t> projectDataSets_;
  QTabWidget* pages_ = nullptr;
  QWidget* databasePage_ = nullptr;
  QLineEdit* backupLevels_ = nullptr;
  QSpinBox* backupLevelsSpin_ = nullptr;
  QCheckBox* autoSave_ = nullptr;
  QComboBox* autoSaveType_ = nullptr;
  QLineEdit* autoSaveInterval_ = nullptr;
  QSpinBox* autoSaveIntervalSpin_ = nullptr;
  QLineEdit* backupPath_ = nullptr;
  QCheckBox* recentlyUsed_ = nullptr;
  QLineEdit* recentlyUsedEntries_ = nullptr;
  QSpinBox* upDown1_ = nullptr;
  QCheckBox* followNav_ = nullptr;
  QPushButton* resetViews_ = nullptr;
  QCheckBox* renderSoft_ = nullptr;
  QCheckBox* hideUnlabeled_ = nullptr;
  QCheckBox* autoSelectNext_ = nullptr;
  QCheckBox* itemFilter_[4] = {};
  QTreeWidget* dataSetTree_ = nullptr;
  QPushButton* activate_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* reload_ = nullptr;
  QAction* reImport_ = nullptr;
};

// The options dialog of the process, null before it is made and after it has gone.
TConfigDlg* GetConfigDlg();
TConfigDlg* CreateConfigDlg(QWidget* owner);
void DestroyConfigDlg();

}  // namespace Mixplan
