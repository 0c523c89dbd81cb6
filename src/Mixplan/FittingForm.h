#pragma once
// The DSP fitting report: TFittingForm, the window "Fitting", hosts a TFittingTreeFrm that shows
// how the fitting processor placed a device's processing on its DSPs. "Fitting Result Graph"
// draws per slot and DSP the load of each resource, one bar per processing; "Fitting Result Tree"
// lists per DSP what is available and what each processing uses, and the processings left
// unplaced under "Over All". "Export as CSV" writes the tree as UTF-16LE text.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"
#include "QRBMPData/IOUnit/DSPModule.h"

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QScrollArea;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {
class IBaseDevice;
class IDSPProcessBlock;
class IFittingProcessor;
}  // namespace Mpd_ns

namespace Mixplan {

// The ten column titles of the tree for a device kind.
std::vector<std::wstring> FittingColumnTitles(std::int32_t deviceKind);

struct TFitTreeNodeData {
  std::wstring caption;
  Bo_ns::IBlockObject* object = nullptr;
  std::int32_t nodeType = 4;
  Mpd_ns::TDSPResource amounts;
};

struct TProcDrawInfo {
  std::int32_t slot = 0;
  std::int32_t dspInSlot = 0;
  std::int32_t dspIndex = 0;
  Mpd_ns::TDSPResource start;
  Mpd_ns::TDSPResource own;
  Mpd_ns::TDSPResource capacity;
};

// One row of the tree as the CSV writes it: its level and its ten cell texts.
struct TFitTreeRow {
  int level = 0;
  std::vector<std::wstring> cells;
};

struct TFittingTreeFrmData {
  std::vector<TProcDrawInfo> draws;
  std::map<std::uint32_t, std::set<std::uint32_t>> counted;
  std::map<std::uint64_t, std::int32_t> rowCache;
};

class TFittingTreeFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TFittingTreeFrm(QWidget* owner);
  ~TFittingTreeFrm() override;

  void SetFittingSource(Mpd_ns::IBaseDevice* device);
  // The source without its device: a fitting processor and the device kind its titles follow.
  void SetFittingProcessor(Mpd_ns::IFittingProcessor* source, std::int32_t deviceKind);
  Mpd_ns::IBaseDevice* GetSourceDevice() const { return device_; }
  Mpd_ns::IFittingProcessor* GetSource() const { return source_; }
  const std::vector<TProcDrawInfo>& DrawRecords() const { return data_->draws; }
  const std::vector<std::wstring>& ColumnTitles() const { return titles_; }
  // The tree's rows in tree order, children of collapsed rows included.
  std::vector<TFitTreeRow> TreeRows() const;
  // The CSV as it is written: UTF-16LE bytes without byte-order mark.
  std::string CSVBytes() const;
  bool WriteCSV(const std::wstring& path) const;
  const QImage& GraphImage() const { return image_; }
  // The row number of a slot's DSP (or its header row) in the graph.
  std::int32_t RowOf(std::int32_t slot, std::int32_t dsp, bool header);
  // The colour of the bars of draw record r as the list's selection gives it.
  std::vector<QColor> RecordColours() const;

  void InitFrame() override {}
  void ExitFrame() override {}

  // ---- controls, by their component names
  QToolBar* ToolBar1 = nullptr;
  QAction* RefreshActn = nullptr;
  QAction* ExportCSV = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QListWidget* ProcListBox = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QLabel* Img = nullptr;
  QTreeWidget* VSTFit = nullptr;

 public slots:
  void RefreshActnExecute();
  void ExportCSVExecute();
  void ProcListBoxClick();
  void DrawGraph();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildTree();
  void BuildGraphData();
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, TFitTreeNodeData node);
  void AddBlockNodes(QTreeWidgetItem* parent, Mpd_ns::IDSPProcessBlock* block, std::set<std::uint32_t>& counted);
  std::wstring CellText(const TFitTreeNodeData& node, int column) const;

  Mpd_ns::IBaseDevice* device_ = nullptr;
  Mpd_ns::IFittingProcessor* source_ = nullptr;
  std::int32_t deviceKind_ = 0;
  std::unique_ptr<TFittingTreeFrmData> data_;
  std::vector<std::unique_ptr<TFitTreeNodeData>> nodes_;
  std::vector<std::wstring> titles_;
  QImage image_;
};

class TFittingForm : public QWidget {
  Q_OBJECT

 public:
  explicit TFittingForm(QWidget* owner);
  ~TFittingForm() override;
  TFittingTreeFrm* Frame() const { return frame_; }

 protected:
  bool event(QEvent* event) override;

 private:
  TFittingTreeFrm* frame_ = nullptr;
};

class TMPMainForm;

// The window of the main window, made on first use.
TFittingForm* GetFittingForm(QWidget* owner);
// The device of kind 7 that the project tree's selection is or lies in; null when none.
Mpd_ns::IBaseDevice* FittingReportDevice();
// "Fitting Report" in the main window's View menu: the report of the selected device.
void BuildFittingReportAction(TMPMainForm& form);

}  // namespace Mixplan
