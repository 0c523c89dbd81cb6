/*
 * Gathers usage figures for a project's devices, shows them as a table with one row per figure and
 * one column per virtual mixer, and turns that table into semicolon-separated text for the
 * clipboard. SetProject fills columns_ and cells_ through InsertDevice, ShowTable rebuilds the
 * tree from them, and ClipboardText reads the tree back, so the copy matches what is displayed.
 * The row index ties everything together: the caption table, TickStatsMixerRow and the two value
 * switches must agree on it. While SetProject gathers, foreignLogics_ points to a tally shared by
 * the devices, which also holds back redrawing.
 */
#include "Mixplan/TickStatsFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/RegisteredValues.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mixplan {

namespace {

constexpr int kTickStatsCaptionWidth = 150;
constexpr int kTickStatsMixerWidth = 80;
constexpr std::uint8_t kTickStatsMasterViewType = 255;

// A caption's position is the row number that the value switches use, so inserting one in the
// middle means renumbering the cases and TickStatsMixerRow as well. If kRowCount grows without a
// new caption, the last entries become null pointers.
constexpr const wchar_t* kTickStatsRows[TTickStatsFrm::kRowCount] = {
    L"Anzahl Mixer/Device",
    L"Anzahl Fader (L-FADER)/Mixer",
    L"Anzahl (PFL+AUX+PGM)/Mixer",
    L"Anzahl N-1/Mixer",
    L"Anzahl LogicFunktion",
    L"Genutzte LogicFunktion anderer Ger\u00e4te + GL",
    L"Anzahl (OF+SOF)",
    L"Anzahl Fixed Processing",
    L"Anzahl Level-Detects",
    L"Anzahl Logic Delays",
    L"Anzahl Scripts",
    L"Anzahl Virtual Keys",
    L"Anzahl Resourcenteilnehmer, wenn Master",
    L"Talkbackmatrix (gr\u00f6\u00dfe)",
    L"Anzahl Inputs in allen LogicFcts",
    L"Used DSP Cycles",
    L"Used DSP Memory (Code+Data)",
    L"Anzahl TFT Views Master",
    L"Anzahl TFT Views Fader",
    L"Anzahl TFT Elementanzahl Master",
    L"Anzahl TFT Elementanzahl Fader",
    L"Anzahl 5.1 Busse/Device",
    L"Anzahl Bus signal types (Voice+Music)/Device",
    L"Anzahl Fader Channels/Device",
    L"Anzahl benutzter Logikadr/Device (4000 max)",
    L"Anzahl Selectoren/Device",
    L"Anzahl Selector logics/Device",
};

// Rows counted per mixer; every other row is counted per device.
bool TickStatsMixerRow(int row) { return row >= 1 && row <= 3; }

std::int64_t TickStatsSize(Bo_ns::IBBaseContainer* vector) { return vector ? vector->Size() : 0; }

std::int64_t TickStatsSize(Mpd_ns::TMPObjectVec* vector) { return vector ? vector->Size() : 0; }

// A null redirector and a negative count both come out as 0.
std::int64_t TickStatsCount(Mpd_ns::IMPRedirector* redirector) {
  return redirector ? std::max(redirector->GetCount(), 0) : 0;
}

// Serves only the rows for which TickStatsMixerRow is true; other rows give 0. The mixer is
// dereferenced without a check, so callers must pass a non-null one.
std::int64_t TickStatsMixerValue(int row, Mpd_ns::IVirtualMixer* mixer) {
  switch (row) {
    case 1:
      return TickStatsCount(mixer->GetFaders());
    case 2: {
      Mpd_ns::IMPRedirector* buses = mixer->GetSumBuses();
      std::int64_t count = 0;
      for (std::int32_t i = 0, n = buses ? buses->GetCount() : 0; i < n; ++i) {
        auto* bus = dynamic_cast<Mpd_ns::ISumBus*>(buses->GetAt(i));
        // The cast gives null for an entry that is no ISumBus, and such entries are left out, as
        // are buses with a type outside 0 to 2.
        if (bus && bus->GetBusType() >= 0 && bus->GetBusType() <= 2) ++count;
      }
      return count;
    }
    case 3:
      return TickStatsCount(mixer->GetCleanFeeds());
    default:
      return 0;
  }
}

// Row 5: the logic IDs a device holds that name another device's signal or a global logic, for
// one device or (with none) for every device.
void TickStatsForeignLogics(Mpd_ns::IMPProject* project, Mpd_ns::IBaseDevice* only,
                            std::map<Mpd_ns::IBaseDevice*, std::int64_t>& counts) {
  // Without a project or registry the map stays as it was, and a device missing from it is later
  // read as 0.
  Mpd_ns::TValueRegistry* registry = project ? project->GetValueRegistry(1) : nullptr;
  if (!registry) return;
  // One pass over the registry tallies for the owners of the IDs, so a single call can serve all
  // devices. Entries are not compared with each other: two entries of one owner that name the same
  // foreign signal add 2.
  for (Bo_ns::IRegisteredValue* value : *registry) {
    auto* id = Qrbutil_ns::InterfaceCast<Mpd_ns::ILogicID>(value);
    Mpd_ns::IBaseDevice* owner = id ? id->GetOwnerDevice() : nullptr;
    if (!owner || (only && owner != only)) continue;
    Mpd_ns::IBaseDevice* named = id->GetDevice();
    // The count goes to the device that holds the ID, not to the one it names: an ID owned by A
    // that names B adds 1 to A. A global logic counts whatever device it names; any other ID
    // without a named device does not count.
    if (id->GetProviderType() == Mpd_ns::LOGIC_TYPE_GLOBAL_LOGIC || (named && named != owner)) ++counts[owner];
  }
}

// Adds up the subscribers of the global resources that have this device as master. Two such
// resources with 3 and 4 subscribers give 7, even if a subscriber appears in both.
std::int64_t TickStatsResourceParticipants(Mpd_ns::IBaseDevice* device, Mpd_ns::IGlobalData* global) {
  Bo_ns::IBOBaseVector* resources = global ? global->GetGlobalResources() : nullptr;
  std::int64_t count = 0;
  for (std::uint32_t i = 0, n = resources ? resources->Size() : 0; i < n; ++i) {
    auto* resource = Qrbutil_ns::InterfaceCast<Mpd_ns::IGlobalResource>(resources->GetByIndex(i));
    if (resource && resource->GetMaster() == device) count += TickStatsSize(resource->GetSubscribers());
  }
  return count;
}

// Returns no value, shown as a blank cell, when the device does not process the talkback matrix,
// and 0 when it does but there is no member list. The figure is the number of members, so 12
// members give 12, not 144.
std::optional<std::int64_t> TickStatsTalkbackMatrix(Mpd_ns::IBaseDevice* device, Mpd_ns::IGlobalData* global) {
  Mpd_ns::ITalkbackSystem* talkback = global ? global->GetTalkbackSystem() : nullptr;
  if (!talkback || talkback->GetMatrixDevice() != device) return std::nullopt;
  Mpd_ns::ITalkbackMatrix* matrix = talkback->GetMatrix();
  Mpd_ns::IMPObjectVec* members = matrix ? matrix->GetMembers() : nullptr;
  Bo_ns::IBaseObjectVector* vector = members ? members->GetBaseObjectVector() : nullptr;
  return vector ? TickStatsSize(vector->GetBOBaseVector()) : 0;
}

// Rows 17 to 20: views and their elements, master views (view type 255) apart.
std::int64_t TickStatsTFT(Mpd_ns::IBaseDevice* device, bool master, bool elements) {
  Mpd_ns::ITFTScheme* scheme = device->GetTFTScheme();
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  std::int64_t count = 0;
  for (std::uint32_t i = 0, n = views ? views->Size() : 0; i < n; ++i) {
    auto* view = Qrbutil_ns::InterfaceCast<Mpd_ns::ITFTView>(views->GetByIndex(i));
    // Skips the view when its kind differs from the one asked for. With master true, type 255 is
    // kept and type 3 is skipped; with master false it is the other way round.
    if (!view || (view->GetViewType() == kTickStatsMasterViewType) != master) continue;
    count += elements ? TickStatsSize(view->GetControls()) : 1;
  }
  return count;
}

// Yields two different figures from the same program buses: those with bus format 2, or, with
// signalTypes set, those whose "SignalType" property is 1 or 2.
std::int64_t TickStatsBuses(Mpd_ns::IAudio* audio, bool signalTypes) {
  Bo_ns::IBOBaseVector* buses = audio ? audio->GetPgmBuses() : nullptr;
  std::int64_t count = 0;
  for (std::uint32_t i = 0, n = buses ? buses->Size() : 0; i < n; ++i) {
    auto* bus = Qrbutil_ns::InterfaceCast<Mpd_ns::ISumBus>(buses->GetByIndex(i));
    if (!bus) continue;
    if (!signalTypes) {
      if (bus->GetBusFormat() == 2) ++count;
      continue;
    }
    Mpd_ns::IMPObject* object = bus->AsMPO();
    Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
    // A bus without a property manager gets type 0 and so is not counted.
    const std::int32_t type = properties ? properties->GetPropertyInt32(L"SignalType") : 0;
    if (type == 1 || type == 2) ++count;
  }
  return count;
}

// The device must not be null. The parts fetched from it may be missing, which gives 0 in the rows
// that depend on them. An empty result means a blank cell: a row not handled here, or row 13 on a
// device without the matrix.
std::optional<std::int64_t> TickStatsDeviceValue(int row, Mpd_ns::IBaseDevice* device,
                                                 std::map<Mpd_ns::IBaseDevice*, std::int64_t>* foreign) {
  Mpd_ns::ILogic* logic = device->GetLogic();
  Mpd_ns::IAudio* audio = device->GetAudio();
  Mpd_ns::IFittingProcessor* fitting = device->GetFittingProcessor();
  Mpd_ns::IMPObject* object = device->AsMPO();
  Mpd_ns::IMPProject* project = object ? object->GetProject() : nullptr;
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  switch (row) {
    case 0: return TickStatsSize(device->GetVirtualMixers());
    case 4: return logic ? TickStatsSize(logic->GetLogicFcts()) : 0;
    case 5: {
      std::map<Mpd_ns::IBaseDevice*, std::int64_t> own;
      // Without a shared tally the registry is scanned for this device alone. The shared one
      // spares a full scan per device when a whole project is loaded.
      if (!foreign) TickStatsForeignLogics(project, device, own);
      std::map<Mpd_ns::IBaseDevice*, std::int64_t>& counts = foreign ? *foreign : own;
      const auto found = counts.find(device);
      return found == counts.end() ? 0 : found->second;
    }
    case 6: return audio ? TickStatsSize(audio->GetOutputFcts()) + TickStatsSize(audio->GetSuperOutputFcts()) : 0;
    case 7: return audio ? TickStatsSize(audio->GetFixedProcs()) : 0;
    case 8: return logic ? TickStatsSize(logic->GetLevelDetects()) : 0;
    case 9: return logic ? TickStatsSize(logic->GetLogicDelays()) : 0;
    case 10: return logic ? TickStatsSize(logic->GetScripts()) : 0;
    case 11: return TickStatsSize(device->GetVirtualKeys());
    case 12: return TickStatsResourceParticipants(device, global);
    case 13: return TickStatsTalkbackMatrix(device, global);
    case 14: return logic ? static_cast<std::int64_t>(logic->GetLogicFctSourceCount()) : 0;
    case 15: return fitting ? fitting->GetTotalTicks() : 0;
    case 16: return fitting ? fitting->GetTotalMemory() : 0;
    case 17: return TickStatsTFT(device, true, false);
    case 18: return TickStatsTFT(device, false, false);
    case 19: return TickStatsTFT(device, true, true);
    case 20: return TickStatsTFT(device, false, true);
    case 21: return TickStatsBuses(audio, false);
    case 22: return TickStatsBuses(audio, true);
    case 23: return audio ? TickStatsSize(audio->GetFaderChannels()) : 0;
    case 24: {
      Mpd_ns::IAllocProvider* alloc = device->GetAllocProvider();
      // Each provider takes up its length but at least one address, so lengths 0, 1 and 8 add up
      // to 1 + 1 + 8 = 10.
      std::int64_t sum = 0;
      if (alloc)
        for (Mpd_ns::ILogicProviderID* provider : alloc->GetLogicProviderIDs())
          if (provider) sum += std::max<std::int64_t>(1, provider->GetLength());
      return sum;
    }
    case 25: return audio ? TickStatsSize(audio->GetSelectors()) : 0;
    case 26: return logic ? TickStatsSize(logic->GetSelectorLogics()) : 0;
    default: return std::nullopt;
  }
}

// Keeps "no value" apart from zero: the first becomes an empty cell, the second "0".
QString TickStatsText(const std::optional<std::int64_t>& value) {
  return value ? QString::number(*value) : QString();
}

}  // namespace

// Qt::Window makes this a separate top-level window even when it has an owner. The table has no
// columns until ShowTable runs.
TTickStatsFrm::TTickStatsFrm(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("TickStatsFrm"));
  setWindowTitle(QStringLiteral("Ticket Stats"));
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  setFont(tahoma);
  resize(643, 341);
  auto* layout = new QVBoxLayout(this);
  List = new QTreeWidget(this);
  List->setObjectName(QStringLiteral("List"));
  List->setRootIsDecorated(false);
  List->setUniformRowHeights(true);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setColumnCount(0);
  layout->addWidget(List, 1);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* bottom = new QHBoxLayout(panel);
  bottom->setContentsMargins(0, 0, 0, 0);
  CheckBox1 = new QCheckBox(QStringLiteral("Reihen mit Beschriftung kopieren"), panel);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  Button2 = new QPushButton(QStringLiteral("Clipboard"), panel);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button1 = new QPushButton(QStringLiteral("Close"), panel);
  Button1->setObjectName(QStringLiteral("Button1"));
  bottom->addWidget(CheckBox1);
  bottom->addStretch(1);
  bottom->addWidget(Button2);
  bottom->addWidget(Button1);
  layout->addWidget(panel);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// An index out of range gives an empty string, never a null pointer.
const wchar_t* TTickStatsFrm::RowCaption(int row) {
  return row >= 0 && row < kRowCount ? kTickStatsRows[row] : L"";
}

// A null project is stored, but the table keeps its previous contents. Otherwise the old columns
// and rows are dropped first, and the empty cells_ makes InsertDevice lay out the caption column
// again.
void TTickStatsFrm::SetProject(Mpd_ns::IMPProject* project) {
  project_ = project;
  if (!project) return;
  columns_.clear();
  cells_.clear();
  std::map<Mpd_ns::IBaseDevice*, std::int64_t> foreign;
  TickStatsForeignLogics(project, nullptr, foreign);
  // The map lives on this function's stack, so the pointer has to be reset before the function
  // ends. While it is set, InsertDevice takes row 5 from it and does not redraw.
  foreignLogics_ = &foreign;
  Mpd_ns::TMPObjectVec* devices = project->GetAllDevices();
  try {
    for (std::uint32_t i = 0, n = devices ? devices->Size() : 0; i < n; ++i) {
      auto* device = Qrbutil_ns::InterfaceCast<Mpd_ns::IBaseDevice>(devices->GetByIndex(i));
      // Only devices of kind DEVKIND_NET get columns.
      if (!device || device->GetDeviceKind() != Mpd_ns::DEVKIND_NET) continue;
      Qrbutil_ns::QRBDebug_Guarded("ProjStatsForm", "TTickStatsFrm::SetProject", 66, L"InsertDevice(BD)",
                                   [&] { InsertDevice(device); });
    }
  } catch (...) {
    // The pointer is cleared before the exception travels on, since the map dies with this scope.
    // The columns gathered so far are still shown.
    foreignLogics_ = nullptr;
    ShowTable();
    throw;
  }
  foreignLogics_ = nullptr;
  ShowTable();
}

// Appends one column per mixer, or a single "(no mixer)" column for a device without any. Each
// pass adds one entry to columns_ and one to every row of cells_, so header and rows stay equally
// long.
void TTickStatsFrm::InsertDevice(Mpd_ns::IBaseDevice* device) {
  if (!device) return;
  // The caption column and the rows come with the first device.
  if (cells_.empty()) {
    columns_.assign(1, QString());
    cells_.assign(kRowCount, {});
    for (int row = 0; row < kRowCount; ++row) cells_[row].push_back(QString::fromWCharArray(kTickStatsRows[row]));
  }
  Mpd_ns::TMPObjectVec* mixers = device->GetVirtualMixers();
  const std::uint32_t mixerCount = mixers ? mixers->Size() : 0;
  // Device figures do not depend on the mixer, so they are worked out once, before the mixer loop.
  std::vector<QString> deviceValues(kRowCount);
  for (int row = 0; row < kRowCount; ++row)
    if (!TickStatsMixerRow(row)) deviceValues[row] = TickStatsText(TickStatsDeviceValue(row, device, foreignLogics_));
  for (std::uint32_t i = 0; i < std::max<std::uint32_t>(1, mixerCount); ++i) {
    // An entry that fails the cast is handled like a missing mixer: it still takes a column, with
    // its mixer rows blank.
    auto* mixer = i < mixerCount ? Qrbutil_ns::InterfaceCast<Mpd_ns::IVirtualMixer>(mixers->GetByIndex(i)) : nullptr;
    columns_.push_back(mixer ? QString::fromStdWString(mixer->GetMixerName()) : QStringLiteral("(no mixer)"));
    for (int row = 0; row < kRowCount; ++row) {
      QString text;
      if (TickStatsMixerRow(row)) {
        if (mixer) text = QString::number(TickStatsMixerValue(row, mixer));
      } else if (i == 0) {
        // Device figures go only into the device's first column. A device with three mixers shows
        // them once and leaves them blank in the other two, so adding up a row does not count the
        // device three times.
        text = deviceValues[row];
      }
      cells_[row].push_back(text);
    }
  }
  // A call outside SetProject redraws at once; during SetProject the table is drawn once, after
  // the last device.
  if (!foreignLogics_) ShowTable();
}

void TTickStatsFrm::ShowTable() {
  List->setUpdatesEnabled(false);
  List->clear();
  // At least one column is kept, so column 0 exists for the width calls below even when no device
  // was inserted.
  const int columns = std::max<int>(1, static_cast<int>(columns_.size()));
  List->setColumnCount(columns);
  QStringList header;
  for (const QString& caption : columns_) header.append(caption);
  if (header.isEmpty()) header.append(QString());
  List->setHeaderLabels(header);
  List->setColumnWidth(0, kTickStatsCaptionWidth);
  for (int column = 1; column < columns; ++column) List->setColumnWidth(column, kTickStatsMixerWidth);
  QList<QTreeWidgetItem*> items;
  for (const std::vector<QString>& row : cells_) {
    QStringList texts;
    for (const QString& text : row) texts.append(text);
    // The items are created without a parent; addTopLevelItems hands them to the tree, which
    // deletes them on the next clear().
    items.append(new QTreeWidgetItem(texts));
  }
  List->addTopLevelItems(items);
  // Captions wider than the column at the program's font widen it: every row stays readable.
  List->resizeColumnToContents(0);
  // Fitting to the contents can also shrink the column, so the minimum is restored: a fitted width
  // of 90 goes back to 150, while 230 stays.
  if (List->columnWidth(0) < kTickStatsCaptionWidth) List->setColumnWidth(0, kTickStatsCaptionWidth);
  List->setUpdatesEnabled(true);
}

// The header line ends each name with a semicolon, while data lines put semicolons only between
// values. Two mixers without captions give "M1;M2;" and then lines such as "4;6". With captions,
// the header starts with the empty caption of column 0, giving ";M1;M2;", and each row starts with
// its caption.
std::wstring TTickStatsFrm::ClipboardText() const {
  const bool captions = CheckBox1->isChecked();
  std::wstring text;
  QTreeWidgetItem* header = List->headerItem();
  for (int column = captions ? 0 : 1; column < List->columnCount(); ++column)
    text += header->text(column).toStdWString() + L";";
  text += L"\n";
  for (int row = 0; row < List->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = List->topLevelItem(row);
    if (captions) text += item->text(0).toStdWString() + L";";
    for (int column = 1; column < List->columnCount(); ++column) {
      if (column > 1) text += L";";
      text += item->text(column).toStdWString();
    }
    text += L"\n";
  }
  return text;
}

// The constructor does not set WA_DeleteOnClose, so unless a caller sets it, closing hides the
// window and keeps the table.
void TTickStatsFrm::Button1Click() { close(); }

void TTickStatsFrm::Button2Click() {
  if (QClipboard* clipboard = QApplication::clipboard())
    clipboard->setText(QString::fromStdWString(ClipboardText()));
}

}  // namespace Mixplan
