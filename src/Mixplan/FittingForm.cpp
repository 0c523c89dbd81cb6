/*
 * Shows how a device's processing blocks fill its DSPs, as a tree of amounts and as a painted bar
 * graph, and exports the tree as CSV. A source set on the frame leads to RefreshActnExecute, which
 * updates the fitting, fills the tree, collects one draw record per block and paints them. Draw
 * record r and list item r belong to the same block, so the list's selection decides the bar
 * colours. The export reads the texts held in the tree and so writes what the last refresh put
 * there. A single window hosts the frame, and an action of the main form opens it for the current
 * device.
 */
#include "Mixplan/FittingForm.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <QPointer>

#include "Mixplan/MP5App.h"
#include "Mixplan/MainFormDialogs.h"
#include "Mixplan/MPMain.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Mixplan {

namespace {

// This count must match the titles from FittingColumnTitles and the entries of kFitColumnAmount,
// since all three are indexed by the same column number.
constexpr int kFitColumns = 10;
constexpr int kFitBarX = 150;
constexpr int kFitSlotBoxWidth = 140;
constexpr int kFitWidthMargin = 70;
constexpr std::uint32_t kFitSlotBox = 0xC0C0C0;
constexpr std::uint32_t kFitEven = 0xF8B084;
constexpr std::uint32_t kFitOdd = 0x40C440;
// Percentages for FitShade from the top line of a bar to its bottom: dark at both edges and 30
// percent brighter in the middle, which makes the bar look round.
constexpr int kFitProfile[22] = {-100, -55, -35, -15, 0,  10, 17, 22,  26,  29,  30,
                                 30,   29,  26,  23,  17, 10, 0,  -15, -35, -55, -100};
// Amount of each column from column 3 on.
constexpr int kFitColumnAmount[kFitColumns] = {-1, -1, -1, Mpd_ns::TDSPResource::COUNT, Mpd_ns::TDSPResource::TICKS,
                                               Mpd_ns::TDSPResource::SDRAM, Mpd_ns::TDSPResource::PMEM,
                                               Mpd_ns::TDSPResource::DMEM, Mpd_ns::TDSPResource::CH_IN,
                                               Mpd_ns::TDSPResource::CH_OUT};
constexpr int kFitRowRole = Qt::UserRole + 1;

// A colour of the form 0x00BBGGRR.
QColor FitColour(std::uint32_t value) {
  // Red sits in the lowest byte: 0xF8B084 becomes red 0x84, green 0xB0 and blue 0xF8, a light
  // blue.
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// Each channel (0 counting as 1) times 1 + percent / 100, capped at 255 and rounded.
QColor FitShade(const QColor& colour, int percent) {
  auto channel = [percent](int value) {
    // With 30 percent, 132 becomes 171.6 and is rounded to 172, while 248 becomes 322.4 and is
    // capped at 255. With -100 percent the result is 0.
    const double scaled = std::max(1, value) * (1.0 + percent / 100.0);
    return std::clamp(static_cast<int>(std::lround(scaled)), 0, 255);
  };
  return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

// An empty result means no object, no model object or no name; the callers then put their own text
// in its place.
std::wstring FitObjectName(Bo_ns::IBlockObject* object) {
  auto* model = object ? dynamic_cast<Mpd_ns::IMPObject*>(object) : nullptr;
  return model && model->AsEO() ? model->AsEO()->GetName() : std::wstring();
}

// The index is not checked here, so callers must stay below the vector's Size(). An entry that is
// not a processing block gives null.
Mpd_ns::IDSPProcessBlock* FitBlockAt(Mpd_ns::TMPObjectVec* vector, std::uint32_t index) {
  Bo_ns::IBlockObject* object = vector ? vector->GetByIndex(index) : nullptr;
  return object ? dynamic_cast<Mpd_ns::IDSPProcessBlock*>(object) : nullptr;
}

// Unlike FitBlockAt this checks the index, so an index past the last DSP gives null, as does a
// missing source.
Mpd_ns::TDSP* FitDSPAt(Mpd_ns::IFittingProcessor* source, std::uint32_t index) {
  Mpd_ns::TMPObjectVec* dsps = source ? source->GetDSPs() : nullptr;
  Bo_ns::IBlockObject* object = dsps && index < dsps->Size() ? dsps->GetByIndex(index) : nullptr;
  return object ? dynamic_cast<Mpd_ns::TDSP*>(object) : nullptr;
}

std::uint32_t FitDSPAddress(Mpd_ns::TDSP* dsp) { return dsp ? dsp->GetID() : 0; }

}  // namespace

// Each branch adds three memory titles to the five common ones, and the two channel titles make
// ten. Only the titles depend on the device kind; the amounts behind the columns stay the same.
std::vector<std::wstring> FittingColumnTitles(std::int32_t deviceKind) {
  std::vector<std::wstring> titles = {L"Hierarchy", L"Name", L"OrderID", L"Count", L"Cycles"};
  if (deviceKind == 3) titles.insert(titles.end(), {L"SDRAM", L"J-Heap", L"K-Heap"});
  else if (deviceKind == 7) titles.insert(titles.end(), {L"SDRAM", L"PMEM", L"DMEM"});
  else titles.insert(titles.end(), {L"Mem Plugin", L"Mem Code/Inst", L"Mem Data/Inst"});
  titles.insert(titles.end(), {L"Ch In", L" Ch Out"});
  return titles;
}

TFittingTreeFrm::TFittingTreeFrm(QWidget* owner) : TBaseFrame(owner), data_(std::make_unique<TFittingTreeFrmData>()) {
  setObjectName(QStringLiteral("FittingTreeFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  RefreshActn = ToolBar1->addAction(QStringLiteral("Refresh"));
  RefreshActn->setObjectName(QStringLiteral("RefreshActn"));
  ExportCSV = ToolBar1->addAction(QStringLiteral("Export as CSV"));
  ExportCSV->setObjectName(QStringLiteral("ExportCSV"));
  connect(RefreshActn, &QAction::triggered, this, &TFittingTreeFrm::RefreshActnExecute);
  connect(ExportCSV, &QAction::triggered, this, &TFittingTreeFrm::ExportCSVExecute);
  layout->addWidget(ToolBar1);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(PageControl1, 1);
  auto* graph = new QWidget(PageControl1);
  graph->setObjectName(QStringLiteral("TabSheet1"));
  auto* graphLayout = new QHBoxLayout(graph);
  graphLayout->setContentsMargins(2, 2, 2, 2);
  GroupBox1 = new QGroupBox(QStringLiteral("List of processings"), graph);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* listLayout = new QVBoxLayout(GroupBox1);
  listLayout->setContentsMargins(2, 2, 2, 2);
  ProcListBox = new QListWidget(GroupBox1);
  ProcListBox->setObjectName(QStringLiteral("ProcListBox"));
  ProcListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listLayout->addWidget(ProcListBox);
  GroupBox1->setMinimumWidth(180);
  GroupBox1->setMaximumWidth(260);
  graphLayout->addWidget(GroupBox1);
  ScrollBox1 = new QScrollArea(graph);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  // DrawGraph sizes the label to the painted image itself, so the scroll area must not resize it.
  // The image takes its width from the viewport, which is why only vertical scrolling is offered.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Img = new QLabel;
  Img->setObjectName(QStringLiteral("Img"));
  Img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox1->setWidget(Img);
  graphLayout->addWidget(ScrollBox1, 1);
  PageControl1->addTab(graph, QStringLiteral("Fitting Result Graph"));
  VSTFit = new QTreeWidget(PageControl1);
  VSTFit->setObjectName(QStringLiteral("VSTFit"));
  VSTFit->setColumnCount(kFitColumns);
  PageControl1->addTab(VSTFit, QStringLiteral("Fitting Result Tree"));
  PageControl1->setCurrentIndex(0);
  connect(ProcListBox, &QListWidget::itemSelectionChanged, this, &TFittingTreeFrm::ProcListBoxClick);
  // Titles for kind 0 stand in until the first refresh, so an export before that still has a
  // heading line.
  titles_ = FittingColumnTitles(0);
}

TFittingTreeFrm::~TFittingTreeFrm() { BeforeDestruction(); }

// Null is allowed and empties the views through the refresh. The kind is read along with the
// processor because the column titles depend on it.
void TFittingTreeFrm::SetFittingSource(Mpd_ns::IBaseDevice* device) {
  device_ = device;
  source_ = device ? device->GetFittingProcessor() : nullptr;
  deviceKind_ = device ? device->GetDeviceKind() : 0;
  RefreshActnExecute();
}

// For a processor without a device object: the caller has to supply the kind that SetFittingSource
// would read from the device.
void TFittingTreeFrm::SetFittingProcessor(Mpd_ns::IFittingProcessor* source, std::int32_t deviceKind) {
  device_ = nullptr;
  source_ = source;
  deviceKind_ = deviceKind;
  RefreshActnExecute();
}

void TFittingTreeFrm::RefreshActnExecute() {
  data_->counted.clear();
  VSTFit->clear();
  // Tree items hold indexes into nodes_, so the two are emptied together and filled again
  // together.
  nodes_.clear();
  if (!source_) {
    data_->draws.clear();
    ProcListBox->clear();
    return;
  }
  titles_ = FittingColumnTitles(deviceKind_);
  QStringList headers;
  for (const std::wstring& title : titles_) headers << QString::fromStdWString(title);
  VSTFit->setHeaderLabels(headers);
  // The update comes before both builders, because they read the DSPs, their blocks and their
  // amounts from the source.
  source_->UpdateFitting(false);
  BuildTree();
  BuildGraphData();
  ProcListBox->clearSelection();
  // Painting comes last: it needs the draw records and the list items that BuildGraphData has just
  // made.
  DrawGraph();
}

// Moves the node into nodes_ and writes all its cell texts at once, so a caller must have the
// caption, type and amounts complete before the call. Amounts added later would not show.
QTreeWidgetItem* TFittingTreeFrm::AddNode(QTreeWidgetItem* parent, TFitTreeNodeData node) {
  nodes_.push_back(std::make_unique<TFitTreeNodeData>(std::move(node)));
  const TFitTreeNodeData& data = *nodes_.back();
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(VSTFit);
  for (int column = 0; column < kFitColumns; ++column)
    item->setText(column, QString::fromStdWString(CellText(data, column)));
  // The item remembers its place in nodes_: the first node added after a refresh gets 0, the next
  // 1.
  item->setData(0, kFitRowRole, QVariant::fromValue<qulonglong>(nodes_.size() - 1));
  return item;
}

// The node type decides what is shown: 0 is the overall sum, 1 a DSP, 2 its free amounts, 3 a
// block or the "Processings" heading, 4 the unfitted blocks. Name and order stay empty for rows
// without a block.
std::wstring TFittingTreeFrm::CellText(const TFitTreeNodeData& node, int column) const {
  if (column == 0) return node.caption;
  // A processing block's node; a DSP's "Processings" node names no block.
  auto* block = node.object && node.nodeType == 3 && !dynamic_cast<Mpd_ns::TDSP*>(node.object)
                    ? dynamic_cast<Mpd_ns::TDSPProcessBlock*>(node.object)
                    : nullptr;
  if (column == 1)
    return block ? block->GetName() + Platform::FormatW(L" (%s)", block->GetDescription().c_str()) : std::wstring();
  if (column == 2) return block ? std::to_wstring(block->GetFitIndex()) : std::wstring();
  // The DSP row and its "Available" row leave the two channel columns empty.
  if (column >= 8 && (node.nodeType == 1 || node.nodeType == 2)) return std::wstring();
  // Columns 0 to 2 have returned by now, so the -1 entries of the table are not used as an amount
  // index.
  return std::to_wstring(node.amounts.Get(kFitColumnAmount[column]));
}

// Adds the block and then, depth first, its sub-blocks. One set is passed by reference through the
// whole recursion, so what one leaf records in it reaches the leaves after it; keep the order and
// use one set per DSP.
void TFittingTreeFrm::AddBlockNodes(QTreeWidgetItem* parent, Mpd_ns::IDSPProcessBlock* block,
                                    std::set<std::uint32_t>& counted) {
  if (!block) return;
  TFitTreeNodeData node;
  node.caption = block->GetFunction().Label;
  node.object = block->AsMPO() ? block->AsMPO()->AsBO() : nullptr;
  node.nodeType = 3;
  const std::int32_t subs = block->CountSubProcs(Mpd_ns::DSP_SUBPROC_ANY);
  // Only a block without sub-blocks goes through the counted set. A block with sub-blocks shows
  // its own total, and its leaves are counted when the recursion reaches them.
  node.amounts = subs == 0 ? block->GetResourcesCounted(counted) : block->GetResources();
  QTreeWidgetItem* item = AddNode(parent, std::move(node));
  for (std::int32_t i = 0; i < subs; ++i) AddBlockNodes(item, block->GetSubProc(i, Mpd_ns::DSP_SUBPROC_ANY), counted);
}

// Makes "Over All" the first top-level row, with the unfitted blocks beneath it when there are
// any, followed by one top-level row per DSP holding "Available" and "Processings".
void TFittingTreeFrm::BuildTree() {
  Mpd_ns::TMPObjectVec* dsps = source_->GetDSPs();
  Mpd_ns::TMPObjectVec* unfitted = source_->GetUnassigned();
  const std::uint32_t dspCount = dsps ? dsps->Size() : 0;
  TFitTreeNodeData all;
  all.caption = L"Over All";
  all.nodeType = 0;
  // Only the DSPs add to this sum; the amounts of unfitted blocks appear in their own row alone.
  for (std::uint32_t i = 0; i < dspCount; ++i)
    if (Mpd_ns::TDSP* dsp = FitDSPAt(source_, i)) all.amounts += dsp->GetResources();
  QTreeWidgetItem* root = AddNode(nullptr, std::move(all));
  const std::uint32_t unfittedCount = unfitted ? unfitted->Size() : 0;
  if (unfittedCount > 0) {
    TFitTreeNodeData node;
    node.caption = L"Unfitted processings";
    node.nodeType = 4;
    // The sum needs a loop of its own before the one that adds the rows, since AddNode fixes the
    // heading's texts and the rows need that item as parent.
    for (std::uint32_t i = 0; i < unfittedCount; ++i)
      if (Mpd_ns::IDSPProcessBlock* block = FitBlockAt(unfitted, i)) node.amounts += block->GetResources();
    QTreeWidgetItem* item = AddNode(root, std::move(node));
    std::set<std::uint32_t> counted;
    for (std::uint32_t i = 0; i < unfittedCount; ++i) AddBlockNodes(item, FitBlockAt(unfitted, i), counted);
  }
  for (std::uint32_t i = 0; i < dspCount; ++i) {
    Mpd_ns::TDSP* dsp = FitDSPAt(source_, i);
    if (!dsp) continue;
    TFitTreeNodeData node;
    // The bits above the lowest eight of the DSP's ID select the module: an ID of 0x0203 asks for
    // module 2. When the module has no name, the DSP's own name is used.
    Mpd_ns::TDSPModule* module = source_->GetModule(FitDSPAddress(dsp) >> 8);
    node.caption = FitObjectName(module ? dynamic_cast<Bo_ns::IBlockObject*>(module) : nullptr);
    if (node.caption.empty()) node.caption = dsp->GetName();
    node.object = dsp;
    node.nodeType = 1;
    node.amounts = dsp->GetResources();
    QTreeWidgetItem* item = AddNode(nullptr, std::move(node));
    // The set stays in data_ under the DSP's ID until the next refresh. It is emptied before use,
    // so an entry already present under this ID has no effect on the counts.
    std::set<std::uint32_t>& counted = data_->counted[FitDSPAddress(dsp)];
    counted.clear();
    TFitTreeNodeData available;
    available.caption = L"Available";
    available.object = dsp;
    available.nodeType = 2;
    available.amounts = dsp->GetFree();
    AddNode(item, std::move(available));
    counted.clear();
    TFitTreeNodeData processings;
    processings.caption = L"Processings";
    processings.object = dsp;
    processings.nodeType = 3;
    processings.amounts = dsp->GetResources();
    QTreeWidgetItem* used = AddNode(item, std::move(processings));
    Mpd_ns::TMPObjectVec& blocks = dsp->GetSubProcList();
    for (std::uint32_t j = 0; j < blocks.Size(); ++j) AddBlockNodes(used, FitBlockAt(&blocks, j), counted);
  }
  // Levels 0 and 1 start expanded.
  for (int i = 0; i < VSTFit->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = VSTFit->topLevelItem(i);
    top->setExpanded(true);
    for (int j = 0; j < top->childCount(); ++j) top->child(j)->setExpanded(true);
  }
}

// Walks modules and their DSPs together and makes one draw record and one list item per block. The
// fitting processor's DSP vector must be in module order, since dspIndex simply counts on: with
// modules of 2 and 1 DSPs, slot 1 begins at index 2.
void TFittingTreeFrm::BuildGraphData() {
  ProcListBox->setUpdatesEnabled(false);
  ProcListBox->clear();
  data_->draws.clear();
  const std::vector<Mpd_ns::TDSPModule*>* modules = source_->GetModules();
  std::uint32_t dspIndex = 0;
  for (std::size_t k = 0; modules && k < modules->size(); ++k) {
    Mpd_ns::TDSPModule* module = (*modules)[k];
    const std::int32_t count = module ? module->GetDSPCount() : 0;
    // Both counters advance in the loop head, so a DSP that is skipped still uses up its index and
    // later ones stay aligned.
    for (std::int32_t n = 0; n < count; ++n, ++dspIndex) {
      Mpd_ns::TDSP* dsp = FitDSPAt(source_, dspIndex);
      if (!dsp) continue;
      std::set<std::uint32_t> counted;
      // Running sum of what the earlier blocks of this DSP take. Blocks of 10, 20 and 5 in one
      // resource start at 0, 10 and 30, which sets their bars end to end.
      Mpd_ns::TDSPResource start;
      Mpd_ns::TMPObjectVec& blocks = dsp->GetSubProcList();
      for (std::uint32_t j = 0; j < blocks.Size(); ++j) {
        Mpd_ns::IDSPProcessBlock* block = FitBlockAt(&blocks, j);
        if (!block) continue;
        TProcDrawInfo draw;
        draw.slot = static_cast<std::int32_t>(k);
        draw.dspInSlot = n;
        draw.dspIndex = static_cast<std::int32_t>(dspIndex);
        draw.start = start;
        draw.own = block->GetResourcesCounted(counted);
        draw.capacity = dsp->GetCapacity();
        data_->draws.push_back(draw);
        start += draw.own;
        auto* model = dynamic_cast<Mpd_ns::TDSPProcessBlock*>(block);
        // An item is added even when the block yields no name, because leaving one out would shift
        // the later items against their draw records.
        ProcListBox->addItem(QString::fromStdWString(model ? model->GetName() : std::wstring()));
      }
    }
  }
  ProcListBox->setUpdatesEnabled(true);
}

// Gives the graph row where a slot (header true) or one of its DSPs begins. A slot takes 3 rows
// plus 6 per DSP. With slots of 2 and 1 DSPs, slot 0 starts at row 0, its second DSP at 3 + 6 = 9,
// slot 1 at 15 and its DSP at 18. Slot 2, past the end, gives 24, the total number of rows.
std::int32_t TFittingTreeFrm::RowOf(std::int32_t slot, std::int32_t dsp, bool header) {
  // Bit 0 holds the header flag, the next 32 bits the DSP and the bits above them the slot, so
  // different questions get different keys. Slot 1, DSP 2 without header gives 2^33 + 4.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(slot)) << 33) |
                            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(dsp)) << 1) | (header ? 1u : 0u);
  auto found = data_->rowCache.find(key);
  if (found != data_->rowCache.end()) return found->second;
  const std::vector<Mpd_ns::TDSPModule*>* modules = source_ ? source_->GetModules() : nullptr;
  std::int32_t row = 0;
  // A null module still takes its 3 header rows.
  for (std::int32_t k = 0; modules && k < slot && k < static_cast<std::int32_t>(modules->size()); ++k)
    row += ((*modules)[static_cast<std::size_t>(k)] ? (*modules)[static_cast<std::size_t>(k)]->GetDSPCount() : 0) * 6 + 3;
  if (!header) {
    const std::int32_t count =
        modules && slot < static_cast<std::int32_t>(modules->size()) && (*modules)[static_cast<std::size_t>(slot)]
            ? (*modules)[static_cast<std::size_t>(slot)]->GetDSPCount()
            : 0;
    // A DSP number above the slot's count is held at the count, which gives the row just after the
    // slot's last DSP.
    row += 3 + 6 * std::min(dsp, count);
  }
  data_->rowCache[key] = row;
  return row;
}

// Gives one colour per draw record: two alternating colours for unselected blocks and highlights
// for selected ones. Highlights are handed out in list order, not in the order of clicking, and
// the seventh selected block repeats the first colour.
std::vector<QColor> TFittingTreeFrm::RecordColours() const {
  const std::uint32_t highlights[6] = {0x2020C8, 0, 0x00FFFF, 0x008000, 0x800080, 0x008080};
  std::vector<QColor> colours;
  int selected = 0;
  for (std::size_t r = 0; r < data_->draws.size(); ++r) {
    QColor colour = FitColour(r % 2 == 0 ? kFitEven : kFitOdd);
    QListWidgetItem* item = static_cast<int>(r) < ProcListBox->count() ? ProcListBox->item(static_cast<int>(r)) : nullptr;
    if (item && item->isSelected()) {
      const int which = selected++ % 6;
      // Entry 1 of the table is only a placeholder; the second selected block takes the highlight
      // colour of the current palette.
      colour = which == 1 ? QApplication::palette().color(QPalette::Highlight) : FitColour(highlights[which]);
    }
    colours.push_back(colour);
  }
  return colours;
}

// Paints the whole graph anew into image_: first the bars of the blocks, then slot boxes, frames
// and labels over them, so that the text stays readable on the bars.
void TFittingTreeFrm::DrawGraph() {
  // Cached rows depend on the DSP counts of the modules, which may have changed since the last
  // painting.
  data_->rowCache.clear();
  const QFont font = this->font();
  constexpr int kFontHeight = 12;
  // 1.2 times 12 is 14.4, so a bar is 14 pixels high; one more pixel of spacing makes a row 15.
  const int h = static_cast<int>(std::abs(std::lround(1.2 * kFontHeight)));
  const int s = h + 1;
  // The lower bound of 150 + 70 + 10 = 230 pixels keeps the bar width positive while the viewport
  // is still tiny.
  const int width = std::max(kFitBarX + kFitWidthMargin + 10, ScrollBox1->viewport()->width());
  const int barWidth = width - kFitWidthMargin;
  const std::vector<Mpd_ns::TDSPModule*>* modules = source_ ? source_->GetModules() : nullptr;
  const std::int32_t slotCount = modules ? static_cast<std::int32_t>(modules->size()) : 0;
  // The header row of the slot after the last one equals the number of rows: 24 rows give 360
  // pixels. Without slots an empty strip of 20 pixels remains.
  const int height = slotCount > 0 ? RowOf(slotCount, 0, true) * s : 20;
  image_ = QImage(width, std::max(1, height), QImage::Format_RGB32);
  image_.fill(QApplication::palette().color(QPalette::Button));
  QPainter painter(&image_);
  QFont drawFont = font;
  drawFont.setPixelSize(kFontHeight);
  painter.setFont(drawFont);
  painter.setPen(Qt::black);
  auto shadedBar = [&](int x1, int x2, int y, const QColor& colour) {
    if (x2 <= x1) return;
    for (int line = 0; line < h; ++line) {
      const int index = std::clamp(static_cast<int>(std::lround(22.0 * line / h)), 0, 21);
      painter.fillRect(x1, y + line, x2 - x1, 1, FitShade(colour, kFitProfile[index]));
    }
  };
  const std::vector<QColor> colours = RecordColours();
  for (std::size_t r = 0; r < data_->draws.size(); ++r) {
    const TProcDrawInfo& draw = data_->draws[r];
    const std::int32_t row = RowOf(draw.slot, draw.dspInSlot, false);
    for (int i = 0; i <= Mpd_ns::TDSPResource::COUNT; ++i) {
      const std::int64_t capacity = draw.capacity.Get(i);
      // A resource the DSP does not have draws no bar.
      if (capacity == 0) continue;
      const int y = (row + i) * s;
      // The product is formed in 64 bits before the division. With a capacity of 100 and a bar
      // width of 400, a start of 25 gives x1 = 100 + 150 = 250, and an own amount of 50 gives x2 =
      // 450. Both divisions drop fractions, so neighbouring bars may lie a pixel apart.
      const int x1 = static_cast<int>(static_cast<std::int64_t>(draw.start.Get(i)) * barWidth / capacity) + kFitBarX;
      const int x2 = x1 + static_cast<int>(static_cast<std::int64_t>(draw.own.Get(i)) * barWidth / capacity);
      shadedBar(x1, x2, y, colours[r]);
    }
  }
  const QColor box = FitColour(kFitSlotBox);
  std::uint32_t dspIndex = 0;
  for (std::int32_t k = 0; k < slotCount; ++k) {
    Mpd_ns::TDSPModule* module = (*modules)[static_cast<std::size_t>(k)];
    const std::int32_t count = module ? module->GetDSPCount() : 0;
    const int top = RowOf(k, 0, true) * s;
    // For the last slot this asks for a slot past the end, which RowOf answers with the total, so
    // the box reaches the bottom of the image.
    const int bottom = RowOf(k + 1, 0, true) * s;
    painter.fillRect(0, top, kFitSlotBoxWidth, bottom - top, box);
    std::wstring label = FitObjectName(module ? dynamic_cast<Bo_ns::IBlockObject*>(module) : nullptr);
    if (label.empty()) label = Platform::FormatW(L"Slot %d", static_cast<int>(k));
    painter.drawText(QRect(QPoint(5, top + 5), QPoint(kFitSlotBoxWidth, top + 5 + s)), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdWString(label));
    // The channels of the slot's module: used against its totals.
    Mpd_ns::TDSP* first = FitDSPAt(source_, dspIndex);
    const Mpd_ns::TDSPModuleChannels total = module ? module->GetChannelCapacity() : Mpd_ns::TDSPModuleChannels();
    // The module's channel use is read from its first DSP, found through the running dspIndex.
    const Mpd_ns::TDSPModuleChannels used = first ? first->GetModuleChannelsUsed() : Mpd_ns::TDSPModuleChannels();
    const wchar_t* channelLabels[2] = {L"Channels In", L"Channels Out"};
    for (int c = 0; c < 2; ++c) {
      const int y = top + c * s;
      // A total of 0 draws no bar and so also avoids a division by zero; the frame and label are
      // drawn regardless.
      if (total.Get(c) > 0)
        painter.fillRect(kFitBarX, y, static_cast<int>(static_cast<std::int64_t>(used.Get(c)) * barWidth / total.Get(c)), h,
                         FitColour(kFitEven));
      painter.setPen(box);
      painter.drawRect(kFitBarX, y, barWidth, h);
      painter.setPen(Qt::black);
      painter.drawText(kFitBarX + 2, y + h - 3, QString::fromWCharArray(channelLabels[c]));
    }
    // Label i names the bar that the loop over the draw records painted at row + i, so this order
    // must follow the indexes of TDSPResource. The sixth row of a DSP gets no label.
    const wchar_t* barLabels[5] = {L"PM", L"DM", L"SD-RAM", L"Ticks", L"Count"};
    for (std::int32_t n = 0; n < count; ++n) {
      const std::int32_t row = RowOf(k, n, false);
      for (int i = 0; i < 5; ++i) {
        const int y = (row + i) * s;
        painter.setPen(box);
        painter.drawRect(kFitBarX, y, barWidth, h);
        painter.setPen(Qt::black);
        painter.drawText(kFitBarX + 2, y + h - 3, QString::fromWCharArray(barLabels[i]));
      }
    }
    // Moves on to the first DSP of the next slot, in step with the count in BuildGraphData.
    dspIndex += static_cast<std::uint32_t>(std::max(0, count));
  }
  // Painting has to be finished before the image is turned into a pixmap.
  painter.end();
  Img->setPixmap(QPixmap::fromImage(image_));
  Img->resize(image_.size());
}

// A changed selection alters only the colours, so the draw records are kept and the fitting is not
// updated.
void TFittingTreeFrm::ProcListBoxClick() { DrawGraph(); }

void TFittingTreeFrm::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  // The image is as wide as the viewport and must be painted again after a resize; without a
  // source, or with the tree in front, that work is skipped.
  if (PageControl1 && PageControl1->currentIndex() == 0 && source_) DrawGraph();
}

// Lists the rows depth first, a parent before its children, with level 0 for the top rows. The
// cells come from the item texts, not from nodes_.
std::vector<TFitTreeRow> TFittingTreeFrm::TreeRows() const {
  std::vector<TFitTreeRow> rows;
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
    TFitTreeRow row;
    row.level = level;
    for (int column = 0; column < kFitColumns; ++column) row.cells.push_back(item->text(column).toStdWString());
    rows.push_back(std::move(row));
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), level + 1);
  };
  for (int i = 0; i < VSTFit->topLevelItemCount(); ++i) walk(VSTFit->topLevelItem(i), 0);
  return rows;
}

// Returns the titles and tree rows as UTF-16 text, low byte first and without a byte order mark.
// Each cell ends in a semicolon, the last one included.
std::string TFittingTreeFrm::CSVBytes() const {
  std::u16string text;
  auto append = [&text](const std::wstring& part) {
    // QString turns the wide text into UTF-16 units whatever the size of wchar_t on the platform.
    const QString converted = QString::fromStdWString(part);
    text.append(reinterpret_cast<const char16_t*>(converted.utf16()), static_cast<std::size_t>(converted.size()));
  };
  for (const std::wstring& title : titles_) append(title + L";");
  text.push_back(u'\n');
  int previous = 0;
  for (const TFitTreeRow& row : TreeRows()) {
    // A step back up the tree adds one blank line, however many levels it spans, which sets the
    // groups apart.
    if (row.level < previous) text.push_back(u'\n');
    previous = row.level;
    // The level is written as plus signs and a space before the caption: a row of level 2 named X
    // begins with "++ X;", one of level 0 with just the space.
    append(std::wstring(static_cast<std::size_t>(row.level), L'+') + L" ");
    for (const std::wstring& cell : row.cells) append(cell + L";");
    text.push_back(u'\n');
  }
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    // The letter A, 0x0041, becomes the bytes 0x41 and 0x00.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
  return bytes;
}

// Replaces an existing file. The answer is false when the file cannot be opened, takes fewer bytes
// than given or fails to flush.
bool TFittingTreeFrm::WriteCSV(const std::wstring& path) const {
  QFile file(QString::fromStdWString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const std::string bytes = CSVBytes();
  const bool written = file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
  return file.flush() && written;
}

void TFittingTreeFrm::ExportCSVExecute() {
  TFileDialogSetup setup;
  setup.filter = L"Comma seperated values|*.csv";
  setup.defaultExt = L"csv";
  setup.fileName = L"*.csv";
  std::wstring name;
  // Cancelling the dialog or leaving the name empty writes nothing.
  if (!MainFormDialogs().ExecuteSave(this, setup, name) || name.empty()) return;
  WriteCSV(name);
}

// ---- the window

TFittingForm::TFittingForm(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("FittingForm"));
  setWindowTitle(QStringLiteral("Fitting"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new TFittingTreeFrm(this);
  frame_->AfterConstruction();
  layout->addWidget(frame_);
  resize(760, 560);
}

TFittingForm::~TFittingForm() = default;

bool TFittingForm::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // The base class handles the event first. Each time the window becomes active the report is
  // built again, so changes made meanwhile in other windows show up.
  if (event->type() == QEvent::WindowActivate && frame_) frame_->RefreshActnExecute();
  return handled;
}

TFittingForm* GetFittingForm(QWidget* owner) {
  // The pointer turns null by itself when the window is destroyed, for example along with its
  // owner, and the next call then makes a new one. While a window exists, the owner argument has
  // no effect.
  static QPointer<TFittingForm> form;
  if (!form) form = new TFittingForm(owner);
  return form.data();
}

// Climbs from the current object through its parents to the nearest device and returns it only if
// its kind is 7. A nearer device of another kind ends the search with null, even if one of kind 7
// lies above it. At most 16 objects are looked at, which also ends a circular parent chain.
Mpd_ns::IBaseDevice* FittingReportDevice() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Bo_ns::IBlockObject* object = app ? app->GetCurrentObject(0) : nullptr;
  for (int depth = 0; object && depth < 16; ++depth, object = object->GetParent())
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device->GetDeviceKind() == 7 ? device : nullptr;
  return nullptr;
}

void BuildFittingReportAction(TMPMainForm& form) {
  QMenu* view = form.findChild<QMenu*>(QStringLiteral("View1"));
  auto* action = new QAction(QStringLiteral("Fitting Report"), &form);
  action->setObjectName(QStringLiteral("FittingReportActn"));
  if (view) {
    view->addAction(action);
    // The enabled state is worked out each time the menu opens, because the current object changes
    // while the program runs. The connection ends with the action, which the lambda captures.
    QObject::connect(view, &QMenu::aboutToShow, action, [action] { action->setEnabled(FittingReportDevice() != nullptr); });
  }
  QObject::connect(action, &QAction::triggered, &form, [&form] {
    // The device is looked up again here, since the state set when the menu opened may be out of
    // date.
    Mpd_ns::IBaseDevice* device = FittingReportDevice();
    if (!device) return;
    TFittingForm* window = GetFittingForm(&form);
    window->show();
    window->raise();
    window->activateWindow();
    // The source is set after showing the window, so the refresh it starts can paint to the width
    // of the laid-out viewport.
    window->Frame()->SetFittingSource(device);
  });
}

}  // namespace Mixplan
