/*
 * Edits the packed parameter words of one DSP function in a modal dialog. Open() copies the words
 * into words_, picks a panel by the function's type and lets FillPanel() set its controls from bit
 * fields. Each control's handler writes its own field back into words_ through SetField(),
 * provided Writes() allows it; initializing_ and quiet_ hold those writes off while code moves the
 * controls. OK copies words_ into the function, while Cancel and Escape leave the function as it
 * was. FillPanel() and the handlers in BuildPanels() must agree on word, shift, width and sign of
 * every field.
 */
#include "Mixplan/DSPParaFrm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Platform/Format.h"
#include "QRBDSPData/DSPParamInfo.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BVVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mixplan {

namespace {

using Qrbpotctrl::TQRBPotCtrl;

// Compared with the function's "Type" property. A value needs a case in FillPanel() to get a
// panel; without one the dialog keeps its "no options" label.
constexpr std::uint8_t kTypeEQ = 0x0A, kTypeSubSonic = 0x0B, kTypeLim = 0x0C, kTypeNoiseGate = 0x0D,
                       kTypeCompressor = 0x0E, kTypeExpander = 0x10, kTypeDeesser = 0x11, kTypeDeesser2 = 0x12,
                       kTypeAGC = 0x13, kTypeTLimiter = 0x14, kTypeVarFilter = 0x15, kTypeDelay1s = 0x16,
                       kTypeDelay10s = 0x17, kTypeSine = 0x1F, kTypeEnhancer = 0x21, kTypeSteel3 = 0x22,
                       kTypeSteel4 = 0x23, kTypeClipper = 0x2A, kTypeAdaPre = 0x2B, kTypePDelay = 0x2C,
                       kTypeLDNAGC = 0x2F, kTypeDGain = 0x3C, kTypePDelay2 = 0x42;

// ScaleText() relies on the exact shape of these texts: the first dash is at index 6, and each
// step moves two characters. Fifteen dashes hold the steps 0 to 7, the seven dashes of the second
// text the steps 0 to 3.
const wchar_t* const kFastSlow = L"fast [---------------] slow";
const wchar_t* const kWideNarrow = L"wide [-------] narrow";

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

// A static inside the function is built on first use, so the runner can be set from other static
// initialisers as well.
TDSPParaFrmRunner& Runner() {
  static TDSPParaFrmRunner runner;
  return runner;
}

// The parent must already have a layout. The panel gets a vertical one, on which the Make
// functions below depend, MakeCombo() even through a cast.
QWidget* MakePanel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(2);
  parent->layout()->addWidget(panel);
  return panel;
}

QCheckBox* MakeCheck(QWidget* panel, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), panel);
  box->setObjectName(QString::fromLatin1(name));
  panel->layout()->addWidget(box);
  return box;
}

QComboBox* MakeCombo(QWidget* panel, const char* name, const char* label, const QStringList& items) {
  auto* row = new QHBoxLayout;
  auto* caption = new QLabel(QString::fromUtf8(label), panel);
  auto* combo = new QComboBox(panel);
  combo->setObjectName(QString::fromLatin1(name));
  // The first item added to an empty box moves its index from -1 to 0 and raises the change
  // signal. Callers connect after this function returns, so this first change reaches no handler.
  combo->addItems(items);
  combo->setMinimumWidth(140);
  row->addWidget(caption);
  row->addWidget(combo, 1);
  static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
  return combo;
}

// The handlers are attached by the caller afterwards, so setting the first range here writes
// nothing. Null units count as an empty text.
TQRBPotCtrl* MakeKnob(QWidget* panel, const char* name, const char* caption, std::int32_t min, std::int32_t max,
                      const wchar_t* units) {
  auto* knob = new TQRBPotCtrl(panel);
  knob->setObjectName(QString::fromLatin1(name));
  knob->SetPotSize(18);
  knob->SetScalaSize(22);
  knob->SetPotX(150);
  knob->SetPotY(25);
  knob->SetValueFieldLength(120);
  knob->setMinimumSize(340, 52);
  knob->SetCaption(QString::fromUtf8(caption).toStdWString());
  knob->SetMin(min);
  knob->SetMax(max);
  knob->SetUnits(units ? units : L"");
  // Every move is a change: the handlers write at once.
  knob->SetChangeImmediate(true);
  panel->layout()->addWidget(knob);
  return knob;
}

TDSPRadioGroup* MakeRadio(QWidget* panel, const char* name, const char* caption, const QStringList& items) {
  // The name has to be set before SetItems(), which derives the names of the buttons from it.
  auto* group = new TDSPRadioGroup(panel, QString::fromUtf8(caption));
  group->setObjectName(QString::fromLatin1(name));
  group->SetItems(items);
  panel->layout()->addWidget(group);
  return group;
}

// The index in this list is the stored value: eight entries for the 0 to 7 of a three-bit field.
// Changing the order would change the meaning of stored words.
QStringList SpeedItems() {
  return {QStringLiteral("fast"), QStringLiteral("mid1"), QStringLiteral("mid2"), QStringLiteral("mid3"),
          QStringLiteral("mid4"), QStringLiteral("mid5"), QStringLiteral("mid6"), QStringLiteral("slow")};
}

// The index is stored as it is: 0 for off, 1 for 50 µs, 2 for 75 µs.
QStringList TimingItems() {
  return {QStringLiteral("Off"), QString::fromUtf8("50 \u00B5s"), QString::fromUtf8("75 \u00B5s")};
}

// Rounds toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
std::int32_t Trunc(double value) { return static_cast<std::int32_t>(std::trunc(value)); }

// A missing record or a scale of zero counts as 1, which lets callers divide by the result without
// a test.
double ScaleOf(const Qrbdspinfo_ns::TDSPParamInfo* record) {
  return record && record->Scale != 0.0F ? static_cast<double>(record->Scale) : 1.0;
}

}  // namespace

// ---- TDSPRadioGroup

TDSPRadioGroup::TDSPRadioGroup(QWidget* parent, const QString& caption) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  box_ = new QGroupBox(caption, this);
  // The layout installs itself in the box, which then owns it; SetItems() reaches it through
  // layout().
  new QVBoxLayout(box_);
  layout->addWidget(box_);
}

// Replaces the buttons as a whole, and none is checked afterwards, so the caller sets the index
// again. Event filters on the old buttons are lost with them.
void TDSPRadioGroup::SetItems(const QStringList& items) {
  for (QRadioButton* button : buttons_) delete button;
  buttons_.clear();
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], box_);
    button->setObjectName(objectName() + QString::number(i));
    // The group keeps one choice or none, by itself.
    button->setAutoExclusive(false);
    box_->layout()->addWidget(button);
    // clicked comes from the user's click and not from setChecked(), so setting the index from
    // code does not reach OnClick. A click on the checked button would uncheck it, as automatic
    // exclusion is off; SetItemIndex() checks it again before the handler reads the index.
    connect(button, &QRadioButton::clicked, this, [this, i](bool) {
      SetItemIndex(i);
      if (OnClick) OnClick();
    });
    buttons_.push_back(button);
  }
}

int TDSPRadioGroup::GetItemIndex() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

// An index outside the list clears the choice. A two-bit field holding 3 over three items, for
// example, leaves nothing checked; GetItemIndex() then returns -1 and the stored value stays until
// the user chooses.
void TDSPRadioGroup::SetItemIndex(int index) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setChecked(static_cast<int>(i) == index);
}

QRadioButton* TDSPRadioGroup::Button(int index) const {
  return index >= 0 && index < Count() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

// ---- tables

const std::array<std::int32_t, 61>& TDSPParaFrm::ThirdOctaveTable() {
  // A knob's position is an index into this table: position 33 stands for 1000 Hz. The entries
  // must stay in ascending order for ThirdOctaveIndexAtLeast(), and the last index, 60, is written
  // as a number where ranges are set and positions clamped.
  static const std::array<std::int32_t, 61> table = {
      22,   25,   28,   32,   36,   40,   45,   50,   56,   63,    71,    80,    90,    100,   112,   125,
      140,  160,  180,  200,  224,  250,  280,  315,  355,  400,   450,   500,   560,   630,   710,   800,
      900,  1000, 1120, 1250, 1400, 1600, 1800, 2000, 2240, 2350,  2500,  2800,  3150,  3550,  4000,  4500,
      5000, 5600, 6300, 7100, 8000, 9000, 10000, 11200, 12500, 14000, 16000, 18000, 20000};
  return table;
}

const std::array<std::int32_t, 8>& TDSPParaFrm::DTMFTable() {
  // The four row tones come first, then the four column tones; the text of the sine frequency
  // tells them apart by that order.
  static const std::array<std::int32_t, 8> table = {697, 770, 852, 941, 1209, 1336, 1477, 1633};
  return table;
}

// Returns the first entry not below the frequency: 1000 gives 33, 1050 gives 34 (1120 Hz), and
// anything above 20000 gives -1.
int TDSPParaFrm::ThirdOctaveIndexAtLeast(std::int32_t frequency) {
  const auto& table = ThirdOctaveTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] >= frequency) return static_cast<int>(i);
  return -1;
}

std::wstring TDSPParaFrm::ScaleText(const std::wstring& text, int n) {
  std::wstring shown = text;
  // For n = 3 the plus sign goes to index 12, the fourth of the marks. An index outside the text
  // leaves the text unchanged.
  const long at = 6L + 2L * n;
  if (at >= 0 && static_cast<std::size_t>(at) < shown.size()) shown[static_cast<std::size_t>(at)] = L'+';
  return shown;
}

// ---- the runner

TDSPParaFrmRunner SetDSPParaFrmRunner(TDSPParaFrmRunner runner) {
  // Returns the runner that was set before, so a caller can put it back when done. An empty runner
  // brings back the modal dialog.
  TDSPParaFrmRunner before = std::move(Runner());
  Runner() = std::move(runner);
  return before;
}

int RunDSPParaFrm(TDSPParaFrm& dialog) {
  // A runner that is set takes the place of the modal loop, and its result is returned in place of
  // the dialog's.
  if (Runner()) return Runner()(dialog);
  return dialog.ShowModal();
}

// ---- the dialog

TDSPParaFrm::TDSPParaFrm(QWidget* owner, Mpd_ns::IFixedProcFct* function) : QDialog(owner), function_(function) {
  setObjectName(QStringLiteral("DSPParaFrm"));
  setWindowTitle(QStringLiteral("DSPParaFrm"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* client = new QVBoxLayout(Panel1);
  client->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(Panel1, 1);
  NoOptionPanel = new QLabel(QStringLiteral("This DSP-function has no options."), Panel1);
  NoOptionPanel->setObjectName(QStringLiteral("NoOptionPanel"));
  NoOptionPanel->setAlignment(Qt::AlignCenter);
  NoOptionPanel->setMinimumSize(300, 60);
  client->addWidget(NoOptionPanel);
  // The panels must exist before the event filters are installed, because findChildren() finds
  // only what has been created, and before Open(), which fills them.
  BuildPanels();

  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("Panel2"));
  auto* buttons = new QHBoxLayout(bottom);
  buttons->addStretch(1);
  Button1 = new QPushButton(QStringLiteral("OK"), bottom);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Cancel"), bottom);
  Button2->setObjectName(QStringLiteral("Button2"));
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addWidget(bottom);
  // The words are written into the function before the dialog closes. The results are 1 for OK and
  // 2 for Cancel, not Qt's accepted and rejected codes.
  connect(Button1, &QPushButton::clicked, this, [this] {
    Button1Click();
    done(1);
  });
  connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
  // Escape anywhere in the dialog cancels it.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  Open();
}

TDSPParaFrm::~TDSPParaFrm() = default;

// Closing the window by its frame makes exec() return Qt's 0, which is reported as 2 like a
// cancel.
int TDSPParaFrm::ShowModal() { return exec() == 1 ? 1 : 2; }

void TDSPParaFrm::keyPressEvent(QKeyEvent* event) {
  // Handled here because QDialog would answer Escape with reject() and thus with the result 0.
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  QDialog::keyPressEvent(event);
}

// A focused child sees a key before the dialog does and may consume it, so Escape is caught on its
// way to the child. Returning true keeps it from being delivered as well.
bool TDSPParaFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    done(2);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Copies no more words than both sides have: a shorter vector is not extended, and further
// elements of a longer one keep their values. Without a function or a vector of this type nothing
// happens.
void TDSPParaFrm::Button1Click() {
  auto* params = function_ ? dynamic_cast<Bo_ns::TBVVector<std::uint32_t>*>(function_->GetParams()) : nullptr;
  if (!params) return;
  const std::uint32_t count = std::min<std::uint32_t>(params->Size(), kWordCount);
  for (std::uint32_t i = 0; i < count; ++i) (*params)[i] = words_[i];
}

// An index outside the words reads as 0, so Field() needs no range test of its own.
std::uint32_t TDSPParaFrm::GetWord(int index) const {
  return index >= 0 && index < kWordCount ? words_[static_cast<std::size_t>(index)] : 0;
}

QWidget* TDSPParaFrm::ShownPanel() const {
  // isHidden() tells whether a panel was hidden on purpose. isVisible() would not do: Open() asks
  // before the dialog is on screen, when no child counts as visible yet.
  for (QWidget* panel : {EqualizerPanel, SubSonicPanel2, LimiterPanel, NoiseGatePanel2, DynPanel, DeesserPanel,
                         Deesser2Panel, AGCPanel2, VarLPHPPanel, DelayPanel, SinePanel2, EnhancerPanel, SUPanel,
                         ClipperPanel, AdaPrePanel, PDelayPanel, LDNAGCPanel, DGainPanel, PDelay2Panel})
    if (panel && !panel->isHidden()) return panel;
  return NoOptionPanel;
}

// Null without parameter information or for an index outside it. Callers then keep the range and
// units a control was built with, or use a scale of 1.
const Qrbdspinfo_ns::TDSPParamInfo* TDSPParaFrm::Record(int index) const {
  return info_ && index >= 0 && index < info_->ParamCount ? &info_->Params[index] : nullptr;
}

// Cuts a field out of a word and extends its sign when asked. The EQ gain is an example: bits 20
// to 27 holding 0xF0 read as 240; the top bit is set, so 256 is subtracted and -16 remains. A
// width of 32 is treated apart because shifting a 32-bit value by 32 is undefined.
std::int32_t TDSPParaFrm::Field(int word, int shift, int width, bool isSigned) const {
  const std::uint32_t mask = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
  const std::uint32_t raw = (GetWord(word) >> shift) & mask;
  if (isSigned && width < 32 && (raw & (1u << (width - 1))) != 0)
    return static_cast<std::int32_t>(static_cast<std::int64_t>(raw) - (std::int64_t{1} << width));
  return static_cast<std::int32_t>(raw);
}

// Replaces the field's bits and keeps the rest of the word. Writing -16 to bits 20 to 27 gives
// 0xFF000000 after the shift, and the mask 0x0FF00000 leaves 0x0F000000, so the sign bits do not
// spill into the flags above. A value too large for the field loses its upper bits.
void TDSPParaFrm::SetField(int word, int shift, int width, std::int32_t value) {
  if (word < 0 || word >= kWordCount) return;
  const std::uint32_t mask = (width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u)) << shift;
  std::uint32_t& target = words_[static_cast<std::size_t>(word)];
  target = (target & ~mask) | ((static_cast<std::uint32_t>(value) << shift) & mask);
}

// Asked by the handlers before they write. Frequency handlers pass true and also need a visible
// dialog: their knobs hold table positions, so a write replaces the stored frequency with a table
// entry, which should happen on a user's move and not while the dialog is being set up.
bool TDSPParaFrm::Writes(bool frequency) const {
  if (initializing_ || quiet_) return false;
  return !frequency || isVisible();
}

// The order keeps the minimum from passing the maximum on the way. Going from -50..10 to 20..40,
// the maximum has to rise first, since 20 is above the old 10; otherwise the minimum is set first.
// quiet_ stops writes from a position that the new range pushes along, and its former value is
// restored so that nested calls work.
void TDSPParaFrm::SetKnobRange(TQRBPotCtrl* knob, std::int32_t min, std::int32_t max) {
  const bool was = quiet_;
  quiet_ = true;
  if (min > knob->GetMax()) {
    knob->SetMax(max);
    knob->SetMin(min);
  } else {
    knob->SetMin(min);
    knob->SetMax(max);
  }
  quiet_ = was;
  knob->update();
}

// Cuts the range down to the table's last index, 60, then goes to the first entry at or above the
// frequency. A stored 1050 Hz is shown as 1120 Hz, but the word keeps 1050 until the knob is
// moved. Above 20000 Hz no entry fits and the position is left alone.
void TDSPParaFrm::SetThirdOctave(TQRBPotCtrl* knob, std::int32_t frequency) {
  SetKnobRange(knob, knob->GetMin(), 60);
  const int index = ThirdOctaveIndexAtLeast(frequency);
  if (index >= 0) knob->SetPosition(index);
}

// The tab index is also the index of the word holding that band's fields. A tab bar without tabs
// reports -1, which is read as the first band.
std::int32_t TDSPParaFrm::SelectedBand() const {
  const int band = SuBand ? SuBand->currentIndex() : 0;
  return band < 0 ? 0 : band;
}

// Creates the panels for every type at once; Open() hides them and FillPanel() shows the one that
// fits. Ranges given here are often provisional and replaced from the parameter records. The
// handlers are attached after a knob has its first range, and they look up records and words when
// they run, since neither is loaded yet.
void TDSPParaFrm::BuildPanels() {
  const auto third = [](std::int32_t position) {
    const auto& table = ThirdOctaveTable();
    // The clamp matters because the frequency knobs start with ranges up to 64 or 100, beyond the
    // table, until SetThirdOctave() narrows them.
    return table[static_cast<std::size_t>(std::clamp(position, 0, 60))];
  };
  // Bit 28 holds the enabled flag for the panels that use this helper. It listens to clicked, so
  // FillPanel() can set the box without causing a write.
  const auto checkBit28 = [this](QCheckBox* box, int word = 0) {
    connect(box, &QCheckBox::clicked, this, [this, word](bool checked) {
      if (Writes()) SetField(word, 28, 1, checked ? 1 : 0);
    });
  };

  // EQ
  EqualizerPanel = MakePanel(Panel1, "EqualizerPanel");
  EQEnabled = MakeCheck(EqualizerPanel, "EQEnabled", "Enabled");
  checkBit28(EQEnabled);
  EQType = MakeCombo(EqualizerPanel, "EQType", "EQ Type",
                     {QStringLiteral("Bell"), QStringLiteral("Notch"), QStringLiteral("Shelving High"),
                      QStringLiteral("Shelving Low")});
  connect(EQType, &QComboBox::currentIndexChanged, this, [this](int index) {
    // currentIndexChanged also comes from code, hence the Writes() test; -1 means that nothing is
    // selected and must not reach the field.
    if (Writes() && index >= 0) SetField(0, 29, 2, index);
  });
  EQFrequency = MakeKnob(EqualizerPanel, "EQFrequency", "Frequency", 0, 64, L"");
  EQFrequency->OnChange = [this, third](TQRBPotCtrl* knob) {
    // The EQ word is tightly packed: frequency in bits 0 to 14, quality in 15 to 19, gain in 20 to
    // 27, the enabled flag in 28 and the type in 29 and 30.
    if (Writes(true)) SetField(0, 0, 15, third(knob->GetPosition()));
  };
  EQFrequency->OnGetValueStr = [third](TQRBPotCtrl* knob, std::wstring& text) {
    text = std::to_wstring(third(knob->GetPosition())) + L" Hz";
  };
  EQGain = MakeKnob(EqualizerPanel, "EQGain", "Gain", -60, 60, L"");
  EQGain->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 20, 8, knob->GetPosition());
  };
  // One step is a quarter of a decibel: the range -60 to 60 stands for -15 to 15 dB, and position
  // 10 reads "2.50 dB".
  EQGain->OnGetValueStr = [](TQRBPotCtrl* knob, std::wstring& text) {
    text = Platform::FormatW(L"%3.2f dB", knob->GetPosition() * 0.25);
  };
  EQQuality = MakeKnob(EqualizerPanel, "EQQuality", "Quality", 1, 30, L"");
  EQQuality->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 15, 5, knob->GetPosition());
  };
  EQQuality->OnGetValueStr = [this](TQRBPotCtrl* knob, std::wstring& text) {
    const Qrbdspinfo_ns::TDSPParamInfo* record = Record(3);
    text = record ? Qrbdspinfo_ns::FormatDSPParamValue(*record, knob->GetPosition(), false, true) : L"NODATA";
  };

  // SubSonic
  SubSonicPanel2 = MakePanel(Panel1, "SubSonicPanel2");
  SubSonicEnabled = MakeCheck(SubSonicPanel2, "SubSonicEnabled", "Enabled");
  checkBit28(SubSonicEnabled);
  SubSonicFreq = MakeKnob(SubSonicPanel2, "SubSonicFreq", "Frequency", 0, 100, L"");
  SubSonicFreq->OnChange = [this, third](TQRBPotCtrl* knob) {
    if (Writes(true)) SetField(0, 0, 16, third(knob->GetPosition()));
  };
  SubSonicFreq->OnGetValueStr = [third](TQRBPotCtrl* knob, std::wstring& text) {
    text = Platform::FormatW(L"%d Hz", third(knob->GetPosition()));
  };

  // Lim and T-Limiter
  LimiterPanel = MakePanel(Panel1, "LimiterPanel");
  LimiterEnabled = MakeCheck(LimiterPanel, "LimiterEnabled", "Enabled");
  checkBit28(LimiterEnabled);
  LimiterThreshold = MakeKnob(LimiterPanel, "LimiterThreshold", "Threshold", -20, 20, L"dB int");
  LimiterThreshold->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 0, 8, knob->GetPosition());
  };
  LimiterRelease = MakeKnob(LimiterPanel, "LimiterRelease", "Release Time", 3, 50, L"dB/s");
  LimiterRelease->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 8, 8, knob->GetPosition());
  };
  TLimiterTimes = MakeRadio(LimiterPanel, "TLimiterTimes", "Additional options", TimingItems());
  // These two bits belong to the T-Limiter; for the plain limiter FillPanel() hides the group, so
  // they are not changed there.
  TLimiterTimes->OnClick = [this] {
    if (Writes() && TLimiterTimes->GetItemIndex() >= 0) SetField(0, 16, 2, TLimiterTimes->GetItemIndex());
  };

  // NoiseGate
  NoiseGatePanel2 = MakePanel(Panel1, "NoiseGatePanel2");
  NoiseGateEnabled = MakeCheck(NoiseGatePanel2, "NoiseGateEnabled", "Enabled");
  checkBit28(NoiseGateEnabled);
  NoiseGateThreshold = MakeKnob(NoiseGatePanel2, "NoiseGateThreshold", "Threshold", -50, -10, L"dB");
  NoiseGateThreshold->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 0, 8, knob->GetPosition());
  };
  // Shared by the attack and release knobs here and the release knob of the steel unit. Position 0
  // puts the mark next to "fast", 7 next to "slow".
  const auto fastSlow = [](TQRBPotCtrl* knob, std::wstring& text) { text = ScaleText(kFastSlow, knob->GetPosition()); };
  NoiseGateAttack = MakeKnob(NoiseGatePanel2, "NoiseGateAttack", "Attack", 0, 7, L"");
  NoiseGateAttack->OnChange = [this](TQRBPotCtrl* knob) {
    // Attack sits above release in the word: bits 19 to 21 and 16 to 18. The compressor and
    // expander panel uses the same two places for its boxes.
    if (Writes()) SetField(0, 19, 3, knob->GetPosition());
  };
  NoiseGateAttack->OnGetValueStr = fastSlow;
  NoiseGateRelease = MakeKnob(NoiseGatePanel2, "NoiseGateRelease", "Release", 0, 7, L"");
  NoiseGateRelease->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 16, 3, knob->GetPosition());
  };
  NoiseGateRelease->OnGetValueStr = fastSlow;
  NoiseGateAtten = MakeKnob(NoiseGatePanel2, "NoiseGateAtten", "Attenuation", 0, 30, L"dB");
  NoiseGateAtten->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 22, 5, knob->GetPosition());
  };

  // Compressor and Expander
  DynPanel = MakePanel(Panel1, "DynPanel");
  DynEnabled = MakeCheck(DynPanel, "DynEnabled", "Enabled");
  checkBit28(DynEnabled);
  DynThreshold = MakeKnob(DynPanel, "DynThreshold", "Threshold", -50, 10, L"dB");
  DynThreshold->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 0, 8, knob->GetPosition());
  };
  DynGain = MakeKnob(DynPanel, "DynGain", "Gain", 0, 30, L"dB");
  DynGain->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 22, 5, knob->GetPosition());
  };
  DynRatio = MakeKnob(DynPanel, "DynRatio", "Ratio", 10, 50, L"");
  // Both read "Type" again: the compressor stores the ratio, the expander its negative.
  DynRatio->OnChange = [this](TQRBPotCtrl* knob) {
    if (!Writes()) return;
    const bool compressor = function_ && function_->AsMPO() &&
                            function_->AsMPO()->AsPM()->GetPropertyInt32(L"Type") == kTypeCompressor;
    // At position 25 the compressor stores 25 and shows "2.5:1"; the expander stores -25, which is
    // 0xE7 in the eight bits, and shows "1:2.5". FillPanel() turns the sign back when it loads the
    // value.
    SetField(0, 8, 8, compressor ? knob->GetPosition() : -knob->GetPosition());
  };
  DynRatio->OnGetValueStr = [this](TQRBPotCtrl* knob, std::wstring& text) {
    const bool compressor = function_ && function_->AsMPO() &&
                            function_->AsMPO()->AsPM()->GetPropertyInt32(L"Type") == kTypeCompressor;
    text = Platform::FormatW(compressor ? L"%3.1f:1" : L"1:%3.1f", knob->GetPosition() * 0.1);
  };
  AttackBox = MakeCombo(DynPanel, "AttackBox", "Attack:", SpeedItems());
  connect(AttackBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (Writes() && index >= 0) SetField(0, 19, 3, index);
  });
  ReleaseBox = MakeCombo(DynPanel, "ReleaseBox", "Relase:", SpeedItems());
  connect(ReleaseBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (Writes() && index >= 0) SetField(0, 16, 3, index);
  });

  // Deesser
  DeesserPanel = MakePanel(Panel1, "DeesserPanel");
  DeesserEnabled = MakeCheck(DeesserPanel, "DeesserEnabled", "Enabled");
  checkBit28(DeesserEnabled);
  DeesserRatio = MakeKnob(DeesserPanel, "DeesserRatio", "Ratio", 10, 40, L"");
  DeesserRatio->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 0, 8, knob->GetPosition());
  };
  DeesserRatio->OnGetValueStr = [](TQRBPotCtrl* knob, std::wstring& text) {
    text = Platform::FormatW(L"%3.1f:1", knob->GetPosition() * 0.1);
  };
  DeesserThreshold = MakeKnob(DeesserPanel, "DeesserThreshold", "Sharpness Threshold", 10, 18, L"acum");
  DeesserThreshold->OnChange = [this](TQRBPotCtrl* knob) {
    // The threshold is stored in tenths: position 15 is written as 15 and shown as "1.5 acum".
    if (Writes()) SetField(0, 8, 8, knob->GetPosition());
  };
  DeesserThreshold->OnGetValueStr = [](TQRBPotCtrl* knob, std::wstring& text) {
    text = Platform::FormatW(L"%3.1f acum", knob->GetPosition() * 0.1);
  };
  DeesserBandwidth = MakeKnob(DeesserPanel, "DeesserBandwidth", "Bandwidth", 2, 5, L"");
  DeesserBandwidth->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 16, 8, knob->GetPosition());
  };
  DeesserBandwidth->OnGetValueStr = [](TQRBPotCtrl* knob, std::wstring& text) {
    // The scale counts from 0 while the knob starts at 2, so the minimum is subtracted: positions
    // 2 to 5 become the steps 0 to 3.
    text = ScaleText(kWideNarrow, knob->GetPosition() - knob->GetMin());
  };

  // Deesser2
  Deesser2Panel = MakePanel(Panel1, "Deesser2Panel");
  Deesser2Enabled = MakeCheck(Deesser2Panel, "Deesser2Enabled", "Enabled");
  checkBit28(Deesser2Enabled);
  Deesser2Frequency = MakeKnob(Deesser2Panel, "Deesser2Frequency", "Frequency", 0, 100, L"Hz");
  Deesser2Frequency->OnChange = [this, third](TQRBPotCtrl* knob) {
    if (Writes(true)) SetField(0, 0, 16, third(knob->GetPosition()));
  };
  Deesser2Frequency->OnGetValueStr = [third](TQRBPotCtrl* knob, std::wstring& text) {
    text = Platform::FormatW(L"%d Hz", third(knob->GetPosition()));
  };
  Deesser2Threshold = MakeKnob(Deesser2Panel, "Deesser2Threshold", "Threshold", 10, 18, L"dB");
  Deesser2Threshold->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 16, 8, knob->GetPosition());
  };

  // AGC
  AGCPanel2 = MakePanel(Panel1, "AGCPanel2");
  AGCEnabled = MakeCheck(AGCPanel2, "AGCEnabled", "Enabled");
  checkBit28(AGCEnabled);
  AGCFreeze = MakeKnob(AGCPanel2, "AGCFreeze", "Threshold", -40, -20, L"dB");
  AGCFreeze->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 0, 8, knob->GetPosition());
  };
  AGCLevel = MakeKnob(AGCPanel2, "AGCLevel", "Level", -20, 20, L"dB");
  AGCLevel->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 8, 8, knob->GetPosition());
  };
  AGCGain = MakeKnob(AGCPanel2, "AGCGain", "Gain", 0, 30, L"dB");
  AGCGain->OnChange = [this](TQRBPotCtrl* knob) {
    // Gain and velocity have six bits each, which hold 0 to 63; both knobs stay within that, with
    // upper limits of 30 and 60.
    if (Writes()) SetField(0, 16, 6, knob->GetPosition());
  };
  AGCVelocity = MakeKnob(AGCPanel2, "AGCVelocity", "Velocity", 3, 60, L"dB");
  AGCVelocity->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 22, 6, knob->GetPosition());
  };
  AGCVelocity->OnGetValueStr = [](TQRBPotCtrl* knob, std::wstring& text) {
    text = Platform::FormatW(L"%3.1f dB/s", knob->GetPosition() * 0.1);
  };

  // VarFilter
  VarLPHPPanel = MakePanel(Panel1, "VarLPHPPanel");
  VarLPHPEnabled = MakeCheck(VarLPHPPanel, "VarLPHPEnabled", "Enabled");
  checkBit28(VarLPHPEnabled);
  VarLPHPType = MakeCombo(VarLPHPPanel, "VarLPHPType", "Filter Type",
                          {QStringLiteral("Low Pass"), QStringLiteral("High Pass")});
  connect(VarLPHPType, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The list index is the bit itself: 0 for low pass, 1 for high pass. It lies just above the
    // four bits of the filter order.
    if (Writes() && index >= 0) SetField(0, 20, 1, index);
  });
  VarLPHPFrequency = MakeKnob(VarLPHPPanel, "VarLPHPFrequency", "Frequency", 0, 100, L"");
  VarLPHPFrequency->OnChange = [this, third](TQRBPotCtrl* knob) {
    if (Writes(true)) SetField(0, 0, 15, third(knob->GetPosition()));
  };
  VarLPHPFrequency->OnGetValueStr = [third](TQRBPotCtrl* knob, std::wstring& text) {
    text = Platform::FormatW(L"%d Hz", third(knob->GetPosition()));
  };
  VarLPHPFilterOrder = MakeKnob(VarLPHPPanel, "VarLPHPFilterOrder", "Filter Order", 1, 10, L"");
  VarLPHPFilterOrder->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 16, 4, knob->GetPosition());
  };

  // Delay 1s and Delay 10s
  DelayPanel = MakePanel(Panel1, "DelayPanel");
  DelayOnOff = MakeCheck(DelayPanel, "DelayOnOff", "Enabled");
  checkBit28(DelayOnOff);
  DelayPot = MakeKnob(DelayPanel, "DelayPot", "Delay time", 0, 100, L"");
  // Attached once the range and position are set.

  // Sine
  SinePanel2 = MakePanel(Panel1, "SinePanel2");
  SineLevel = MakeKnob(SinePanel2, "SineLevel", "Level", -80, 15, L"dB int");
  SineLevel->OnChange = [this](TQRBPotCtrl* knob) {
    // The level is stored in tenths: position -18 is written as -180. Thirteen signed bits hold
    // -4096 to 4095, enough for -800 to 150. They reach up to bit 28, so the sine has no enabled
    // flag there.
    if (Writes()) SetField(0, 16, 13, knob->GetPosition() * 10);
  };
  SineLevel->OnGetValueStr = [](TQRBPotCtrl* knob, std::wstring& text) {
    text = std::to_wstring(knob->GetPosition()) + L" dB int";
  };
  SineFreq = MakeKnob(SinePanel2, "SineFreq", "Frequency", 0, 10, L"");
  FreqTable = MakeRadio(SinePanel2, "FreqTable", "Frequency table selection",
                        {QStringLiteral("Terz"), QStringLiteral("DTMF")});
  // The position means different frequencies depending on the chosen table. The clamps keep the
  // index inside the table while the knob still has the range of the other one.
  const auto sineFrequency = [this](std::int32_t position) {
    const bool terz = FreqTable->GetItemIndex() == 0;
    if (terz) return ThirdOctaveTable()[static_cast<std::size_t>(std::clamp(position, 0, 60))];
    return DTMFTable()[static_cast<std::size_t>(std::clamp(position, 0, 7))];
  };
  SineFreq->OnChange = [this, sineFrequency](TQRBPotCtrl* knob) {
    if (Writes(true)) SetField(0, 0, 16, sineFrequency(knob->GetPosition()));
  };
  SineFreq->OnGetValueStr = [this, sineFrequency](TQRBPotCtrl* knob, std::wstring& text) {
    const std::int32_t position = knob->GetPosition();
    const std::int32_t frequency = sineFrequency(position);
    if (FreqTable->GetItemIndex() == 0) {
      text = std::to_wstring(frequency) + L" Hz";
      return;
    }
    // Positions 0 to 3 are rows and 4 to 7 columns, each counted from 1: position 5 reads "1336 Hz
    // (Column 2)".
    text = Platform::FormatW(L"%d Hz (%s %d)", frequency, position < 4 ? L"Row" : L"Column", position % 4 + 1);
  };
  FreqTable->OnClick = [this] { FreqTableClick(); };

  // Stereo Enhancer
  EnhancerPanel = MakePanel(Panel1, "EnhancerPanel");
  EnhancerEnabled = MakeCheck(EnhancerPanel, "EnhancerEnabled", "Enabled");
  // The enhancer has no flag bit: it counts as enabled when its widening is not 0. Bit 28 is part
  // of its "Rel" field, so the helper for the flag must not be used here.
  connect(EnhancerEnabled, &QCheckBox::clicked, this, [this](bool) { EnhancerEnabledClick(); });
  EnhancerWidening = MakeKnob(EnhancerPanel, "EnhancerWidening", "Widening", 0, 100, L"%");
  EnhancerWidening->OnChange = [this](TQRBPotCtrl* knob) {
    if (!Writes()) return;
    SetField(0, 0, 8, knob->GetPosition());
    // Turning the knob to 0 unchecks the box, and any other position checks it. setChecked() does
    // not raise clicked, so EnhancerEnabledClick() is not entered from here.
    EnhancerEnabled->setChecked(knob->GetPosition() != 0);
  };
  Enhancer3DMix = MakeKnob(EnhancerPanel, "Enhancer3DMix", "3DMix", 0, 100, L"%");
  Enhancer3DMix->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 8, 8, knob->GetPosition());
  };
  Enhancer3DEffect = MakeKnob(EnhancerPanel, "Enhancer3DEffect", "3D Effect", 0, 100, L"%");
  Enhancer3DEffect->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 16, 8, knob->GetPosition());
  };
  EnhancerRel = MakeKnob(EnhancerPanel, "EnhancerRel", "Rel", 0, 100, L"%");
  EnhancerRel->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 24, 7, knob->GetPosition());
  };

  // Steel Unit 3 and 4
  SUPanel = MakePanel(Panel1, "SUPanel");
  SuBand = new QTabBar(SUPanel);
  SuBand->setObjectName(QStringLiteral("SuBand"));
  SUPanel->layout()->addWidget(SuBand);
  SuEnabled = MakeCheck(SUPanel, "SuEnabled", "Enabled");
  connect(SuEnabled, &QCheckBox::clicked, this, [this](bool checked) {
    if (!Writes()) return;
    // The flag goes into four words, one for each possible band, whichever tab is selected.
    // FillPanel() reads it back from the first.
    for (int word = 0; word < 4; ++word) SetField(word, 28, 1, checked ? 1 : 0);
  });
  SUGainPot = MakeKnob(SUPanel, "SUGainPot", "Input Gain", 0, 100, L"dB");
  SUGainPot->OnChange = [this](TQRBPotCtrl* knob) {
    // The selected band is looked up at each change, so the same four knobs serve every tab.
    if (Writes()) SetField(SelectedBand(), 0, 8, knob->GetPosition());
  };
  // Both gains are counted in fifths of a decibel: position 25 reads "5.0 dB", and the output
  // range of -100 to 100 stands for -20 to 20 dB.
  const auto fifths = [](TQRBPotCtrl* knob, std::wstring& text) {
    text = Platform::FormatW(L"%3.1f dB", knob->GetPosition() * 0.2);
  };
  SUGainPot->OnGetValueStr = fifths;
  SUMixPot = MakeKnob(SUPanel, "SUMixPot", "Output Gain", -100, 100, L"dB");
  SUMixPot->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(SelectedBand(), 8, 8, knob->GetPosition());
  };
  SUMixPot->OnGetValueStr = fifths;
  SURelease = MakeKnob(SUPanel, "SURelease", "Release", 0, 7, L"");
  SURelease->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(SelectedBand(), 16, 3, knob->GetPosition());
  };
  SURelease->OnGetValueStr = fastSlow;
  SuCompression = MakeKnob(SUPanel, "SuCompression", "Compression", 0, 15, L"dB");
  SuCompression->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(SelectedBand(), 20, 4, knob->GetPosition());
  };
  connect(SuBand, &QTabBar::currentChanged, this, [this](int) { SuBandChange(); });

  // Soft Clipper
  ClipperPanel = MakePanel(Panel1, "ClipperPanel");
  SoftClipperEnabled = MakeCheck(ClipperPanel, "SoftClipperEnabled", "Enabled");
  checkBit28(SoftClipperEnabled);
  ClipperOutputLevel = MakeKnob(ClipperPanel, "ClipperOutputLevel", "Max. Output Level", -20, 20, L"dB");
  ClipperOutputLevel->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 0, 8, knob->GetPosition());
  };

  // Adaptive Preemphasis
  AdaPrePanel = MakePanel(Panel1, "AdaPrePanel");
  AdaPreLim = MakeCheck(AdaPrePanel, "AdaPreLim", "Limiter enabled");
  checkBit28(AdaPreLim);
  AdaPreDeemph = MakeCheck(AdaPrePanel, "AdaPreDeemph", "Deemphasis");
  connect(AdaPreDeemph, &QCheckBox::clicked, this, [this](bool checked) {
    // The check box takes a whole byte, bits 8 to 15, and the timing the byte below it.
    if (Writes()) SetField(0, 8, 8, checked ? 1 : 0);
  });
  AdaPreTiming = MakeRadio(AdaPrePanel, "AdaPreTiming", "Timing options", TimingItems());
  AdaPreTiming->OnClick = [this] {
    if (Writes() && AdaPreTiming->GetItemIndex() >= 0) SetField(0, 0, 8, AdaPreTiming->GetItemIndex());
  };

  // Profanity Delay
  PDelayPanel = MakePanel(Panel1, "PDelayPanel");
  PDelayEnabled = MakeCheck(PDelayPanel, "PDelayEnabled", "Enabled");
  checkBit28(PDelayEnabled);
  PDelayTime = MakeKnob(PDelayPanel, "PDelayTime", "Delay", 0, 100, L"");
  PDelayTime->OnChange = [this](TQRBPotCtrl* knob) {
    if (!Writes()) return;
    // The knob counts in display units and the word in units multiplied by the record's scale.
    // With a scale of 10, position 4 would be stored as 40; FillPanel() divides by the same scale.
    SetField(0, 0, 15, Trunc(knob->GetPosition() * ScaleOf(Record(3))));
    // The text of the pitch knob contains a time worked out from the delay, so it has to be drawn
    // again when the delay changes.
    PDelayPitch->update();
  };
  PDelayTime->OnGetValueStr = [this](TQRBPotCtrl* knob, std::wstring& text) {
    if (const Qrbdspinfo_ns::TDSPParamInfo* record = Record(3))
      text = Qrbdspinfo_ns::FormatDSPParamValue(*record, Trunc(knob->GetPosition() * ScaleOf(record)), false, false);
  };
  PDelayPitch = MakeKnob(PDelayPanel, "PDelayPitch", "Minimum Pitch", 0, 15, L"");
  PDelayPitch->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 16, 4, knob->GetPosition());
  };
  PDelayPitch->OnGetValueStr = [this](TQRBPotCtrl* knob, std::wstring& text) { text = PitchText(knob->GetPosition()); };
  // Starts without buttons; FillPanel() creates them from the texts of the parameter record.
  PDelayDump = MakeRadio(PDelayPanel, "PDelayDump", "Dump Amount", {});
  PDelayDump->OnClick = [this] {
    if (Writes() && PDelayDump->GetItemIndex() >= 0) SetField(0, 20, 2, PDelayDump->GetItemIndex());
  };

  // Loudness AGC
  LDNAGCPanel = MakePanel(Panel1, "LDNAGCPanel");
  LDNAGCEnabled = MakeCheck(LDNAGCPanel, "LDNAGCEnabled", "Enabled");
  checkBit28(LDNAGCEnabled);
  // Makes a text handler for one record index. The record is looked up at each call, because info_
  // is not loaded while the panels are built; without a record the text stays as the knob gave it.
  const auto recordText = [this](int index) {
    return [this, index](TQRBPotCtrl* knob, std::wstring& text) {
      if (const Qrbdspinfo_ns::TDSPParamInfo* record = Record(index))
        text = Qrbdspinfo_ns::FormatDSPParamValue(*record, knob->GetPosition(), false, false);
    };
  };
  LDNAGCFreeze = MakeKnob(LDNAGCPanel, "LDNAGCFreeze", "Threshold", 0, 100, L"");
  LDNAGCFreeze->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 0, 8, knob->GetPosition());
  };
  LDNAGCFreeze->OnGetValueStr = recordText(1);
  LDNAGCLevel = MakeKnob(LDNAGCPanel, "LDNAGCLevel", "Level", 0, 100, L"");
  LDNAGCLevel->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 8, 8, knob->GetPosition());
  };
  LDNAGCLevel->OnGetValueStr = recordText(2);
  LDNAGCGainPot = MakeKnob(LDNAGCPanel, "LDNAGCGainPot", "Gain", 0, 100, L"");
  LDNAGCGainPot->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 16, 6, knob->GetPosition());
  };
  LDNAGCVelocity = MakeKnob(LDNAGCPanel, "LDNAGCVelocity", "Velocity", 0, 100, L"");
  LDNAGCVelocity->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 22, 6, knob->GetPosition());
  };
  LDNAGCVelocity->OnGetValueStr = recordText(4);

  // DGain
  DGainPanel = MakePanel(Panel1, "DGainPanel");
  DGainPot = MakeKnob(DGainPanel, "DGainPot", "Gain", 0, 100, L"");
  DGainPot->OnChange = [this](TQRBPotCtrl* knob) {
    // Ten signed bits for the gain, then three for the mode and one for the phase, so the fields
    // adjoin without overlapping.
    if (Writes()) SetField(0, 0, 10, knob->GetPosition());
  };
  DGainPot->OnGetValueStr = recordText(2);
  DGainMode = MakeCombo(DGainPanel, "DGainMode", "Mode", {});
  connect(DGainMode, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (Writes() && index >= 0) SetField(0, 10, 3, index);
  });
  DGainPhase = MakeCheck(DGainPanel, "DGainPhase", "Phase");
  connect(DGainPhase, &QCheckBox::clicked, this, [this](bool checked) {
    if (Writes()) SetField(0, 13, 1, checked ? 1 : 0);
  });

  // Profanity Delay 2
  PDelay2Panel = MakePanel(Panel1, "PDelay2Panel");
  PDelay2Enabled = MakeCheck(PDelay2Panel, "PDelay2Enabled", "Enabled");
  checkBit28(PDelay2Enabled);
  const auto tenths = [](TQRBPotCtrl* knob, std::wstring& text) {
    text = Platform::FormatW(L"%3.1f s", knob->GetPosition() * 0.1);
  };
  PDelay2Time = MakeKnob(PDelay2Panel, "PDelay2Time", "Delay", 0, 100, L"");
  PDelay2Time->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) {
      const std::int32_t t = Trunc(knob->GetPosition() * ScaleOf(Record(6)));
      SetField(0, 0, 11, t);
      // The dump amount may not exceed the delay. With a scale of 1, a delay of 80 and a dump of
      // 60, turning the delay down to 40 also stores 40 as the dump.
      if (t < Field(0, 12, 11, false)) SetField(0, 12, 11, t);
    }
    // Outside the Writes() test on purpose of order: the word is settled first, then the dump
    // knob's range follows the new position, even when the move came from code.
    PDelay2TimeFollow();
  };
  PDelay2Time->OnGetValueStr = tenths;
  PDelay2Dump = MakeKnob(PDelay2Panel, "PDelay2Dump", "Dump Amount", 0, 100, L"");
  PDelay2Dump->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 12, 11, Trunc(knob->GetPosition() * ScaleOf(Record(4))));
  };
  PDelay2Dump->OnGetValueStr = tenths;
  PDelay2Pitch = MakeKnob(PDelay2Panel, "PDelay2Pitch", "Minimum Pitch", 0, 15, L"");
  PDelay2Pitch->OnChange = [this](TQRBPotCtrl* knob) {
    if (Writes()) SetField(0, 24, 4, knob->GetPosition());
  };
  PDelay2Pitch->OnGetValueStr = [this](TQRBPotCtrl* knob, std::wstring& text) { text = PitchText2(knob->GetPosition()); };

  // The stretch takes the spare height, so the panel shown stays at the top.
  static_cast<QVBoxLayout*>(Panel1->layout())->addStretch(1);
}

// Makes the delay's position the upper limit of the dump knob. quiet_ keeps a position pushed down
// by the new limit from being written; the delay's handler has already lowered the stored dump
// itself. The pitch knob is redrawn because its text depends on the delay.
void TDSPParaFrm::PDelay2TimeFollow() {
  if (!PDelay2Dump || !PDelay2Time) return;
  const bool was = quiet_;
  quiet_ = true;
  PDelay2Dump->SetMax(PDelay2Time->GetPosition());
  quiet_ = was;
  PDelay2Dump->update();
  PDelay2Pitch->update();
}

// The percentage comes from the knob's position, the times from the stored fields. With a scale of
// 1, a delay of 10 and a pitch of 15, t is 10 * 128 / 16 = 80 seconds, and position 15 gives
// "12.5% (1 min 20 s : 10 s)". Adding 1 to the pitch keeps the divisor from being 0.
std::wstring TDSPParaFrm::PitchText(std::int32_t position) const {
  const double s3 = ScaleOf(Record(3));
  const std::int32_t d = Trunc(Field(0, 0, 15, false) / s3);
  const std::int32_t p = Field(0, 16, 4, false);
  const std::int32_t t = Trunc(d * 128.0 / (p + 1));
  return Platform::FormatW(L"%3.1f%% (%d min %d s : %d s)", (position + 1) * 100.0 / 128.0, t / 60, t % 60, d);
}

// Works like PitchText(), but the delay is kept in tenths of a second and the pitch in other bits.
// With a scale of 1, a stored delay of 100 is 10.0 seconds; a pitch of 15 then gives 80 seconds,
// shown at position 15 as "12.5% (1 min 20 s : 10.0 s)".
std::wstring TDSPParaFrm::PitchText2(std::int32_t position) const {
  const double s6 = ScaleOf(Record(6));
  const float d = static_cast<float>(Field(0, 0, 11, false) / s6 * 0.1);
  const std::int32_t p = Field(0, 24, 4, false);
  const std::int32_t t = Trunc(d * 128.0 / (p + 1));
  return Platform::FormatW(L"%3.1f%% (%d min %d s : %3.1f s)", (position + 1) * 100.0 / 128.0, t / 60, t % 60,
                           static_cast<double>(d));
}

void TDSPParaFrm::Open() {
  // Stays set until the end of Open(), so none of the positions set while filling the panel is
  // written back into words_.
  initializing_ = true;
  Mpd_ns::IMPObject* object = function_ ? function_->AsMPO() : nullptr;
  type_ = object ? static_cast<std::uint8_t>(object->AsPM()->GetPropertyInt32(L"Type")) : 0;
  Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
  Mpd_ns::IFittingProcessor* processor = device ? device->GetFittingProcessor() : nullptr;
  std::uint32_t mask = processor ? processor->GetDSPPluginMask() : 0;
  // A device read from a file has not been fitted yet: the mask its fitting will read.
  if (mask == 0 && device && device->AsMPO())
    mask = static_cast<std::uint32_t>(device->AsMPO()->GetConst(L"RESOURCE.DSP_PLUGIN_MASK"));
  Dspfunctions_ns::TDSPFunction entry;
  // The mask takes part in finding the function's entry. When none is found, label_ keeps the
  // value it had.
  if (Dspfunctions_ns::DSPFunctionsInfo().GetFunction(type_, mask, entry)) label_ = entry.Label;
  info_ = Qrbdspinfo_ns::FindDSPParamInfo(type_);
  auto* params = function_ ? dynamic_cast<Bo_ns::TBVVector<std::uint32_t>*>(function_->GetParams()) : nullptr;
  const std::uint32_t count = params ? params->Size() : 0;
  // Words the function does not have are set to 0, so each field read later has a defined value.
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kWordCount); ++i) words_[i] = i < count ? (*params)[i] : 0;
  NoOptionPanel->show();
  NoOptionPanel->lower();
  for (QWidget* panel : {EqualizerPanel, SubSonicPanel2, LimiterPanel, NoiseGatePanel2, DynPanel, DeesserPanel,
                         Deesser2Panel, AGCPanel2, VarLPHPPanel, DelayPanel, SinePanel2, EnhancerPanel, SUPanel,
                         ClipperPanel, AdaPrePanel, PDelayPanel, LDNAGCPanel, DGainPanel, PDelay2Panel})
    panel->hide();
  // A type without parameter information keeps the plain window title and shows no panel.
  if (info_) {
    setWindowTitle(Q(label_ + L" Parameters"));
    FillPanel();
  }
  // The label gives way once a panel is shown. A type with information but without a case in
  // FillPanel() keeps it.
  if (ShownPanel() != NoOptionPanel) NoOptionPanel->hide();
  // Hidden widgets take no room in a layout, so the size is worked out after the choice of panel.
  adjustSize();
  initializing_ = false;
}

// Shows the panel for type_ and loads its controls from words_. Signed fields are read with true
// as the last argument: without it a stored -20 in eight bits would come out as 236. The calls
// rely on initializing_ being set by Open().
void TDSPParaFrm::FillPanel() {
  const auto check28 = [this](QCheckBox* box) { box->setChecked(Field(0, 28, 1, false) != 0); };
  // A stored value beyond the list selects nothing instead of a wrong entry. The handlers ignore
  // -1, so the value stays in the word until the user picks an entry.
  const auto combo = [](QComboBox* box, int index) { box->setCurrentIndex(index < box->count() ? index : -1); };
  switch (type_) {
    case kTypeEQ:
      EqualizerPanel->show();
      check28(EQEnabled);
      combo(EQType, Field(0, 29, 2, false));
      SetThirdOctave(EQFrequency, Field(0, 0, 15, false));
      EQGain->SetPosition(Field(0, 20, 8, true));
      EQQuality->SetPosition(Field(0, 15, 5, false));
      break;
    case kTypeSubSonic:
      SubSonicPanel2->show();
      check28(SubSonicEnabled);
      SetThirdOctave(SubSonicFreq, Field(0, 0, 16, false));
      break;
    case kTypeLim:
    case kTypeTLimiter:
      LimiterPanel->show();
      TLimiterTimes->setVisible(type_ == kTypeTLimiter);
      check28(LimiterEnabled);
      LimiterThreshold->SetPosition(Field(0, 0, 8, true));
      LimiterRelease->SetPosition(Field(0, 8, 8, false));
      TLimiterTimes->SetItemIndex(Field(0, 16, 2, false));
      break;
    case kTypeNoiseGate:
      NoiseGatePanel2->show();
      check28(NoiseGateEnabled);
      NoiseGateThreshold->SetPosition(Field(0, 0, 8, true));
      NoiseGateAttack->SetPosition(Field(0, 19, 3, false));
      NoiseGateRelease->SetPosition(Field(0, 16, 3, false));
      NoiseGateAtten->SetPosition(Field(0, 22, 5, false));
      break;
    case kTypeCompressor:
    case kTypeExpander: {
      DynPanel->show();
      check28(DynEnabled);
      DynThreshold->SetPosition(Field(0, 0, 8, true));
      DynGain->SetPosition(Field(0, 22, 5, false));
      const std::int32_t ratio = Field(0, 8, 8, true);
      // The expander's field is negative, for example -25, while its knob runs from 10 to 50, so
      // the sign is turned here and again when writing.
      DynRatio->SetPosition(type_ == kTypeCompressor ? ratio : -ratio);
      combo(AttackBox, Field(0, 19, 3, false));
      combo(ReleaseBox, Field(0, 16, 3, false));
      break;
    }
    case kTypeDeesser:
      DeesserPanel->show();
      check28(DeesserEnabled);
      DeesserRatio->SetPosition(Field(0, 0, 8, true));
      DeesserThreshold->SetPosition(Field(0, 8, 8, false));
      DeesserBandwidth->SetPosition(Field(0, 16, 8, false));
      break;
    case kTypeDeesser2:
      Deesser2Panel->show();
      check28(Deesser2Enabled);
      SetThirdOctave(Deesser2Frequency, Field(0, 0, 16, false));
      Deesser2Threshold->SetPosition(Field(0, 16, 8, true));
      break;
    case kTypeAGC:
      AGCPanel2->show();
      check28(AGCEnabled);
      AGCFreeze->SetPosition(Field(0, 0, 8, true));
      AGCLevel->SetPosition(Field(0, 8, 8, true));
      AGCGain->SetPosition(Field(0, 16, 6, false));
      AGCVelocity->SetPosition(Field(0, 22, 6, false));
      break;
    case kTypeVarFilter:
      VarLPHPPanel->show();
      check28(VarLPHPEnabled);
      combo(VarLPHPType, Field(0, 20, 1, false));
      SetThirdOctave(VarLPHPFrequency, Field(0, 0, 15, false));
      VarLPHPFilterOrder->SetPosition(Field(0, 16, 4, false));
      break;
    case kTypeDelay1s:
    case kTypeDelay10s: {
      DelayPanel->show();
      DelayOnOff->setChecked(Field(0, 28, 1, false) != 0);
      // Range and position without the change event, which is attached after.
      DelayPot->OnChange = nullptr;
      if (const Qrbdspinfo_ns::TDSPParamInfo* record = Record(1)) {
        // The record decides the range, because the panel serves two delay types. Without a record
        // the provisional 0 to 100 remains.
        SetKnobRange(DelayPot, record->Min, record->Max);
        DelayPot->SetUnits(record->Unit ? record->Unit : L"");
      }
      DelayPot->SetPosition(Field(0, 0, 28, false));
      DelayPot->OnChange = [this](TQRBPotCtrl* knob) {
        if (Writes()) SetField(0, 0, 28, knob->GetPosition());
      };
      break;
    }
    case kTypeSine: {
      SinePanel2->show();
      // Stored tenths are cut to whole decibels: -185 is shown as -18. The word keeps -185 until
      // the knob is moved.
      SineLevel->SetPosition(Trunc(Field(0, 16, 13, true) / 10.0));
      const std::int32_t frequency = Field(0, 0, 16, false);
      const auto& dtmf = DTMFTable();
      const auto& third = ThirdOctaveTable();
      // The word holds only the frequency, not the table it came from, so the table is found by
      // searching for an exact match. No value occurs in both tables, so the order of the tests
      // does not decide the result.
      const auto inDTMF = std::find(dtmf.begin(), dtmf.end(), frequency);
      const auto inThird = std::find(third.begin(), third.end(), frequency);
      if (inDTMF != dtmf.end()) {
        // The table is chosen before the knob is set, since the knob's text and its frequency
        // depend on that choice.
        FreqTable->SetItemIndex(1);
        SetKnobRange(SineFreq, 0, 7);
        SineFreq->SetPosition(static_cast<std::int32_t>(inDTMF - dtmf.begin()));
      } else if (inThird != third.end()) {
        FreqTable->SetItemIndex(0);
        SetKnobRange(SineFreq, 0, 60);
        SineFreq->SetPosition(static_cast<std::int32_t>(inThird - third.begin()));
      } else {
        // In neither table: the third octaves, at the first entry at or above it.
        FreqTable->SetItemIndex(0);
        SetThirdOctave(SineFreq, frequency);
      }
      break;
    }
    case kTypeEnhancer:
      EnhancerPanel->show();
      EnhancerWidening->SetPosition(Field(0, 0, 8, false));
      Enhancer3DMix->SetPosition(Field(0, 8, 8, false));
      Enhancer3DEffect->SetPosition(Field(0, 16, 8, false));
      EnhancerRel->SetPosition(Field(0, 24, 7, false));
      EnhancerEnabled->setChecked(Field(0, 0, 8, false) != 0);
      break;
    case kTypeSteel3:
    case kTypeSteel4: {
      SUPanel->show();
      {
        // Removing and adding tabs changes the current tab and would call SuBandChange() over a
        // half-built bar. With the signals blocked, it is called once below, after the first tab
        // has been selected.
        const QSignalBlocker block(SuBand);
        while (SuBand->count() > 0) SuBand->removeTab(0);
        const QStringList tabs = type_ == kTypeSteel3
                                     ? QStringList{QStringLiteral("Low"), QStringLiteral("Mid"), QStringLiteral("High")}
                                     : QStringList{QStringLiteral("Low"), QStringLiteral("Mid"), QStringLiteral("Mid"),
                                                   QStringLiteral("High")};
        for (const QString& tab : tabs) SuBand->addTab(tab);
        SuBand->setCurrentIndex(0);
      }
      check28(SuEnabled);
      SuBandChange();
      break;
    }
    case kTypeClipper:
      ClipperPanel->show();
      check28(SoftClipperEnabled);
      ClipperOutputLevel->SetPosition(Field(0, 0, 8, true));
      break;
    case kTypeAdaPre:
      AdaPrePanel->show();
      check28(AdaPreLim);
      AdaPreDeemph->setChecked(Field(0, 8, 8, false) != 0);
      AdaPreTiming->SetItemIndex(Field(0, 0, 8, false));
      break;
    case kTypePDelay: {
      PDelayPanel->show();
      check28(PDelayEnabled);
      const Qrbdspinfo_ns::TDSPParamInfo* delay = Record(3);
      const double s3 = ScaleOf(delay);
      if (delay) {
        // The limits of the record are in stored units and are divided by the scale like the value
        // itself. With a scale of 10, limits of 0 and 300 would give a knob from 0 to 30.
        SetKnobRange(PDelayTime, Trunc(delay->Min / s3), Trunc(delay->Max / s3));
        PDelayTime->SetUnits(delay->Unit ? delay->Unit : L"");
      }
      PDelayTime->SetPosition(Trunc(Field(0, 0, 15, false) / s3));
      if (const Qrbdspinfo_ns::TDSPParamInfo* pitch = Record(2)) {
        SetKnobRange(PDelayPitch, pitch->Min, pitch->Max);
        PDelayPitch->SetUnits(pitch->Unit ? pitch->Unit : L"");
      }
      PDelayPitch->SetPosition(Field(0, 16, 4, false));
      QStringList dumps;
      if (const Qrbdspinfo_ns::TDSPParamInfo* dump = Record(1))
        for (std::int32_t i = 0; i < dump->Max && i < dump->TextCount; ++i) dumps << Q(dump->Texts[i]);
      // The loop above stops at the smaller of the record's maximum and its number of texts, so no
      // text beyond the array is read. Without a record the group is left empty.
      PDelayDump->SetItems(dumps);
      // These buttons did not exist when the constructor installed its event filters, so Escape
      // has to be hooked up for them here.
      for (int i = 0; i < PDelayDump->Count(); ++i) PDelayDump->Button(i)->installEventFilter(this);
      PDelayDump->SetItemIndex(Field(0, 20, 2, false));
      break;
    }
    case kTypeLDNAGC: {
      LDNAGCPanel->show();
      check28(LDNAGCEnabled);
      // Each row names the knob, its parameter record, the place of its field in the first word
      // and whether it is signed. The shifts and widths must match the handlers of this panel.
      struct {
        TQRBPotCtrl* knob;
        int record;
        int shift;
        int width;
        bool isSigned;
      } rows[] = {{LDNAGCFreeze, 1, 0, 8, true},
                  {LDNAGCLevel, 2, 8, 8, true},
                  {LDNAGCGainPot, 3, 16, 6, false},
                  {LDNAGCVelocity, 4, 22, 6, false}};
      for (auto& row : rows) {
        if (const Qrbdspinfo_ns::TDSPParamInfo* record = Record(row.record)) {
          SetKnobRange(row.knob, record->Min, record->Max);
          row.knob->SetUnits(record->Unit ? record->Unit : L"");
        }
        // Set after the range, so the position is not judged by the provisional 0 to 100, which
        // would not fit a negative level.
        row.knob->SetPosition(Field(0, row.shift, row.width, row.isSigned));
      }
      break;
    }
    case kTypeDGain: {
      DGainPanel->show();
      if (const Qrbdspinfo_ns::TDSPParamInfo* gain = Record(2)) {
        SetKnobRange(DGainPot, gain->Min, gain->Max);
        DGainPot->SetUnits(gain->Unit ? gain->Unit : L"");
      }
      DGainPot->SetPosition(Field(0, 0, 10, true));
      // Emptying and refilling the list changes its index and raises the signal; initializing_
      // keeps the handler from writing. The real choice is made after the loop.
      DGainMode->clear();
      if (const Qrbdspinfo_ns::TDSPParamInfo* mode = Record(1))
        for (std::int32_t i = 0; i < mode->Max && i < mode->TextCount; ++i) DGainMode->addItem(Q(mode->Texts[i]));
      combo(DGainMode, Field(0, 10, 3, false));
      DGainPhase->setChecked(Field(0, 13, 1, false) != 0);
      break;
    }
    case kTypePDelay2: {
      PDelay2Panel->show();
      check28(PDelay2Enabled);
      const Qrbdspinfo_ns::TDSPParamInfo* delay = Record(6);
      const Qrbdspinfo_ns::TDSPParamInfo* dump = Record(4);
      const double s6 = ScaleOf(delay);
      const double s4 = ScaleOf(dump);
      if (delay) {
        SetKnobRange(PDelay2Time, Trunc(delay->Min / s6), Trunc(delay->Max / s6));
        PDelay2Time->SetUnits(delay->Unit ? delay->Unit : L"");
      }
      // The delay has to be set before the dump, because its position becomes the dump's upper
      // limit.
      PDelay2Time->SetPosition(Trunc(Field(0, 0, 11, false) / s6));
      PDelay2TimeFollow();
      if (dump) {
        // The lower limit comes from the record, the upper one from the delay's current position,
        // which keeps the rule that a dump is no longer than the delay.
        SetKnobRange(PDelay2Dump, Trunc(dump->Min / s4), PDelay2Time->GetPosition());
        PDelay2Dump->SetUnits(dump->Unit ? dump->Unit : L"");
      }
      PDelay2Dump->SetPosition(Trunc(Field(0, 12, 11, false) / s4));
      if (const Qrbdspinfo_ns::TDSPParamInfo* pitch = Record(2)) {
        SetKnobRange(PDelay2Pitch, pitch->Min, pitch->Max);
        PDelay2Pitch->SetUnits(pitch->Unit ? pitch->Unit : L"");
      }
      PDelay2Pitch->SetPosition(Field(0, 24, 4, false));
      break;
    }
    default: break;
  }
}

// Changes the range to the last index of the chosen table, 7 or 60. SetKnobRange() works quietly,
// so switching tables does not write a frequency by itself.
void TDSPParaFrm::FreqTableClick() {
  const bool dtmf = FreqTable->GetItemIndex() == 1;
  SetKnobRange(SineFreq, 0, dtmf ? 7 : 60);
  SineFreq->update();
}

void TDSPParaFrm::EnhancerEnabledClick() {
  if (!Writes()) return;
  std::int32_t widening = 0;
  if (EnhancerEnabled->isChecked()) {
    widening = EnhancerWidening->GetPosition();
    // Enabling with the knob at 0 stores 1, since a widening of 0 would mean disabled. Unchecking
    // stores 0, and the former widening is not remembered.
    if (widening == 0) widening = 1;
  }
  SetField(0, 0, 8, widening);
  const bool was = quiet_;
  // The knob's own handler must not answer this move; the field has just been written, and the box
  // is already in the user's state.
  quiet_ = true;
  EnhancerWidening->SetPosition(widening);
  quiet_ = was;
  EnhancerWidening->update();
}

// Loads the knobs from the word of the selected band. Without quiet_, moving a knob to the new
// band's value would run its handler as if the user had turned it. The enabled box is not touched,
// as its flag is shared by the bands.
void TDSPParaFrm::SuBandChange() {
  const int band = SelectedBand();
  const bool was = quiet_;
  quiet_ = true;
  SUGainPot->SetPosition(Field(band, 0, 8, true));
  SUMixPot->SetPosition(Field(band, 8, 8, true));
  SURelease->SetPosition(Field(band, 16, 3, false));
  SuCompression->SetPosition(Field(band, 20, 4, false));
  quiet_ = was;
}

}  // namespace Mixplan
