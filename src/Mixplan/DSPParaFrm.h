#pragma once
// TDSPParaFrm: the modal dialog that edits the parameter words of one function of a fixed
// processing. It works on a copy of ten words; each DSP function type it knows has a panel of
// knobs, check boxes, combo boxes and radio groups, every control one bit field of a word. OK
// writes the copy back into the function, Cancel and Escape drop it. A type without a panel of
// its own shows "This DSP-function has no options.".
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWidget;

namespace Mpd_ns {
class IFixedProcFct;
}

namespace Qrbdspinfo_ns {
struct TDSPPluginInfo;
struct TDSPParamInfo;
}  // namespace Qrbdspinfo_ns

namespace Qrbpotctrl {
class TQRBPotCtrl;
}

namespace Mixplan {

// A radio group: a titled box of exclusive buttons whose choice is an item index (-1 none).
class TDSPRadioGroup final : public QWidget {
  Q_OBJECT

 public:
  TDSPRadioGroup(QWidget* parent, const QString& caption);
  void SetItems(const QStringList& items);
  int Count() const { return static_cast<int>(buttons_.size()); }
  int GetItemIndex() const;
  // Without OnClick; an index outside the items selects none.
  void SetItemIndex(int index);
  QRadioButton* Button(int index) const;
  std::function<void()> OnClick;

 private:
  QGroupBox* box_ = nullptr;
  std::vector<QRadioButton*> buttons_;
};

class TDSPParaFrm final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWordCount = 10;

  TDSPParaFrm(QWidget* owner, Mpd_ns::IFixedProcFct* function);
  ~TDSPParaFrm() override;

  // 1 when the user pressed OK, 2 on Cancel or Escape.
  int ShowModal();
  // OK: the working words go back into the function (those it has, at most ten).
  void Button1Click();

  std::uint32_t GetWord(int index) const;
  const std::array<std::uint32_t, kWordCount>& Words() const { return words_; }
  bool IsInitializing() const { return initializing_; }
  std::uint8_t GetType() const { return type_; }
  const Qrbdspinfo_ns::TDSPPluginInfo* GetDescription() const { return info_; }
  // The panel shown for the type; NoOptionPanel when the type has none.
  QWidget* ShownPanel() const;

  // The frequency tables, in Hz.
  static const std::array<std::int32_t, 61>& ThirdOctaveTable();
  static const std::array<std::int32_t, 8>& DTMFTable();
  // The first index whose value is at least the frequency; -1 when none.
  static int ThirdOctaveIndexAtLeast(std::int32_t frequency);
  // The text with the character at 6 + 2 * n replaced by "+".
  static std::wstring ScaleText(const std::wstring& text, int n);

  // ---- controls, by their component names
  QWidget* Panel1 = nullptr;
  QLabel* NoOptionPanel = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  QWidget* EqualizerPanel = nullptr;
  QCheckBox* EQEnabled = nullptr;
  QComboBox* EQType = nullptr;
  Qrbpotctrl::TQRBPotCtrl* EQFrequency = nullptr;
  Qrbpotctrl::TQRBPotCtrl* EQGain = nullptr;
  Qrbpotctrl::TQRBPotCtrl* EQQuality = nullptr;

  QWidget* SubSonicPanel2 = nullptr;
  QCheckBox* SubSonicEnabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* SubSonicFreq = nullptr;

  QWidget* LimiterPanel = nullptr;
  QCheckBox* LimiterEnabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* LimiterThreshold = nullptr;
  Qrbpotctrl::TQRBPotCtrl* LimiterRelease = nullptr;
  TDSPRadioGroup* TLimiterTimes = nullptr;

  QWidget* NoiseGatePanel2 = nullptr;
  QCheckBox* NoiseGateEnabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* NoiseGateThreshold = nullptr;
  Qrbpotctrl::TQRBPotCtrl* NoiseGateAttack = nullptr;
  Qrbpotctrl::TQRBPotCtrl* NoiseGateRelease = nullptr;
  Qrbpotctrl::TQRBPotCtrl* NoiseGateAtten = nullptr;

  QWidget* DynPanel = nullptr;
  QCheckBox* DynEnabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* DynThreshold = nullptr;
  Qrbpotctrl::TQRBPotCtrl* DynGain = nullptr;
  Qrbpotctrl::TQRBPotCtrl* DynRatio = nullptr;
  QComboBox* AttackBox = nullptr;
  QComboBox* ReleaseBox = nullptr;

  QWidget* DeesserPanel = nullptr;
  QCheckBox* DeesserEnabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* DeesserRatio = nullptr;
  Qrbpotctrl::TQRBPotCtrl* DeesserThreshold = nullptr;
  Qrbpotctrl::TQRBPotCtrl* DeesserBandwidth = nullptr;

  QWidget* Deesser2Panel = nullptr;
  QCheckBox* Deesser2Enabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* Deesser2Frequency = nullptr;
  Qrbpotctrl::TQRBPotCtrl* Deesser2Threshold = nullptr;

  QWidget* AGCPanel2 = nullptr;
  QCheckBox* AGCEnabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* AGCFreeze = nullptr;
  Qrbpotctrl::TQRBPotCtrl* AGCLevel = nullptr;
  Qrbpotctrl::TQRBPotCtrl* AGCGain = nullptr;
  Qrbpotctrl::TQRBPotCtrl* AGCVelocity = nullptr;

  QWidget* VarLPHPPanel = nullptr;
  QCheckBox* VarLPHPEnabled = nullptr;
  QComboBox* VarLPHPType = nullptr;
  Qrbpotctrl::TQRBPotCtrl* VarLPHPFrequency = nullptr;
  Qrbpotctrl::TQRBPotCtrl* VarLPHPFilterOrder = nullptr;

  QWidget* DelayPanel = nullptr;
  QCheckBox* DelayOnOff = nullptr;
  Qrbpotctrl::TQRBPotCtrl* DelayPot = nullptr;

  QWidget* SinePanel2 = nullptr;
  Qrbpotctrl::TQRBPotCtrl* SineLevel = nullptr;
  Qrbpotctrl::TQRBPotCtrl* SineFreq = nullptr;
  TDSPRadioGroup* FreqTable = nullptr;

  QWidget* EnhancerPanel = nullptr;
  Qrbpotctrl::TQRBPotCtrl* EnhancerWidening = nullptr;
  Qrbpotctrl::TQRBPotCtrl* Enhancer3DMix = nullptr;
  Qrbpotctrl::TQRBPotCtrl* Enhancer3DEffect = nullptr;
  Qrbpotctrl::TQRBPotCtrl* EnhancerRel = nullptr;
  QCheckBox* EnhancerEnabled = nullptr;

  QWidget* SUPanel = nullptr;
  QTabBar* SuBand = nullptr;
  QCheckBox* SuEnabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* SUGainPot = nullptr;
  Qrbpotctrl::TQRBPotCtrl* SUMixPot = nullptr;
  Qrbpotctrl::TQRBPotCtrl* SURelease = nullptr;
  Qrbpotctrl::TQRBPotCtrl* SuCompression = nullptr;

  QWidget* ClipperPanel = nullptr;
  QCheckBox* SoftClipperEnabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* ClipperOutputLevel = nullptr;

  QWidget* AdaPrePanel = nullptr;
  QCheckBox* AdaPreLim = nullptr;
  QCheckBox* AdaPreDeemph = nullptr;
  TDSPRadioGroup* AdaPreTiming = nullptr;

  QWidget* PDelayPanel = nullptr;
  QCheckBox* PDelayEnabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* PDelayTime = nullptr;
  Qrbpotctrl::TQRBPotCtrl* PDelayPitch = nullptr;
  TDSPRadioGroup* PDelayDump = nullptr;

  QWidget* LDNAGCPanel = nullptr;
  QCheckBox* LDNAGCEnabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* LDNAGCFreeze = nullptr;
  Qrbpotctrl::TQRBPotCtrl* LDNAGCLevel = nullptr;
  Qrbpotctrl::TQRBPotCtrl* LDNAGCGainPot = nullptr;
  Qrbpotctrl::TQRBPotCtrl* LDNAGCVelocity = nullptr;

  QWidget* DGainPanel = nullptr;
  Qrbpotctrl::TQRBPotCtrl* DGainPot = nullptr;
  QComboBox* DGainMode = nullptr;
  QCheckBox* DGainPhase = nullptr;

  QWidget* PDelay2Panel = nullptr;
  QCheckBox* PDelay2Enabled = nullptr;
  Qrbpotctrl::TQRBPotCtrl* PDelay2Time = nullptr;
  Qrbpotctrl::TQRBPotCtrl* PDelay2Dump = nullptr;
  Qrbpotctrl::TQRBPotCtrl* PDelay2Pitch = nullptr;

  // ---- handlers the controls run
  void FreqTableClick();
  void EnhancerEnabledClick();
  void SuBandChange();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPanels();
  void Open();
  void FillPanel();
  const Qrbdspinfo_ns::TDSPParamInfo* Record(int index) const;
  // The field of word `word` from bit `shift`, `width` bits wide; signed fields sign-extended.
  std::int32_t Field(int word, int shift, int width, bool isSigned) const;
  void SetField(int word, int shift, int width, std::int32_t value);
  // The change guard: false while initialising (and, for frequency knobs, while hidden).
  bool Writes(bool frequency = false) const;
  void SetThirdOctave(Qrbpotctrl::TQRBPotCtrl* knob, std::int32_t frequency);
  void SetKnobRange(Qrbpotctrl::TQRBPotCtrl* knob, std::int32_t min, std::int32_t max);
  std::wstring PitchText(std::int32_t position) const;
  std::wstring PitchText2(std::int32_t position) const;
  std::int32_t SelectedBand() const;
  void PDelay2TimeFollow();

  Mpd_ns::IFixedProcFct* function_ = nullptr;
  std::uint8_t type_ = 0;
  const Qrbdspinfo_ns::TDSPPluginInfo* info_ = nullptr;
  std::array<std::uint32_t, kWordCount> words_{};
  bool initializing_ = false;
  // Set while the dialog moves a knob itself (a range change, a band loaded): no handler writes.
  bool quiet_ = false;
  std::wstring label_;
};

// How the fixed-processing frame shows the dialog: the program runs it modally; tests install an
// answer that works on the dialog and returns its result. Returns the one installed before.
using TDSPParaFrmRunner = std::function<int(TDSPParaFrm& dialog)>;
TDSPParaFrmRunner SetDSPParaFrmRunner(TDSPParaFrmRunner runner);
int RunDSPParaFrm(TDSPParaFrm& dialog);

}  // namespace Mixplan
