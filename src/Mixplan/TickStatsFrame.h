#pragma once
// TTickStatsFrm: the "Project Statistics" tool window. It tabulates the sizes of a project for
// support and sizing: one row per counted item, one column per virtual mixer of every device of
// type 7, device values in each device's first column; the table goes to the clipboard as text.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace Mpd_ns {
class IBaseDevice;
class IMPProject;
}  // namespace Mpd_ns

namespace Mixplan {

class TTickStatsFrm final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRowCount = 27;

  explicit TTickStatsFrm(QWidget* owner);

  // Fills the list anew from the project; with none the list stays as it is.
  void SetProject(Mpd_ns::IMPProject* project);
  Mpd_ns::IMPProject* GetProject() const { return project_; }
  void InsertDevice(Mpd_ns::IBaseDevice* device);
  // What "Clipboard" copies: the header, then one line per row, with the row captions when
  // the check box is ticked.
  std::wstring ClipboardText() const;
  void Button1Click();
  void Button2Click();

  static const wchar_t* RowCaption(int row);

  QTreeWidget* List = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;

 private:
  // The table is collected first and handed to the list in one go.
  void ShowTable();

  Mpd_ns::IMPProject* project_ = nullptr;
  std::vector<QString> columns_;
  std::vector<std::vector<QString>> cells_;
  // While SetProject fills: row 5 of every device, counted in one walk of the project's IDs.
  std::map<Mpd_ns::IBaseDevice*, std::int64_t>* foreignLogics_ = nullptr;
};

}  // namespace Mixplan
