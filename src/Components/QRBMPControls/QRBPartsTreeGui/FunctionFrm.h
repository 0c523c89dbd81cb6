#pragma once
// TQRBFunctionFrm: the key-function browser frame. It holds the key-function tree, a button row
// ("Re-Read Ini", "Select", "Cancel") and the carrier-mode choice (" Filter tree as... "). It
// makes and owns the tree controller; when a key edit starts or the tree's context changes it
// pops its window up, without taking the focus, for a key that offers more than one function,
// and it chooses the tree mode from the key's function or carrier.
#include <QFrame>
#include <cstdint>
#include <memory>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace Qrbobjedit {
class IQRBEC_Container;
class TCtrlKeyFunctionTree;
class TMPCtrlFactory;
struct TQRBEditCtrlBaseInit;
}  // namespace Qrbobjedit
namespace Qrb_ctrls {
class TECActionBinder;
}
namespace VTControls {
class TVTFilterableStringTree;
}

namespace Qrbobjedit {

class TQRBFunctionFrm : public QFrame {
 public:
  static constexpr int kDefaultWidth = 364;
  static constexpr int kDefaultHeight = 511;
  static constexpr int kMinimumWidth = 242;
  static constexpr int kMinimumHeight = 300;

  // The controller container comes from the factory and goes back to it at destruction.
  TQRBFunctionFrm(QWidget* owner, TMPCtrlFactory* factory);
  ~TQRBFunctionFrm() override;
  TQRBFunctionFrm(const TQRBFunctionFrm&) = delete;
  TQRBFunctionFrm& operator=(const TQRBFunctionFrm&) = delete;

  TCtrlKeyFunctionTree* Tree() const { return tree_.get(); }
  VTControls::TVTFilterableStringTree* TreeControl() const { return vst_; }
  QPushButton* SelectButton() const { return select_; }
  QPushButton* ReloadButton() const { return reload_; }
  QWidget* CarrierModePanel() const { return pnExternalCarrierMode_; }
  QRadioButton* CarrierModeItem(int index) const { return index == 0 ? central_ : channel_; }
  Qrb_ctrls::TECActionBinder* Binder() const { return binder_.get(); }

  // ---- handlers
  void SelectClick();
  void CancelClick();
  void ExternalCarrierModeClick(int item);
  // The tree's context changed or a key edit started.
  void ContextChanged();
  void UpdateCarrierModeControls();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TMPCtrlFactory* factory_ = nullptr;
  IQRBEC_Container* container_ = nullptr;
  std::unique_ptr<TQRBEditCtrlBaseInit> init_;
  VTControls::TVTFilterableStringTree* vst_ = nullptr;
  QWidget* panelButtons_ = nullptr;
  QPushButton* reload_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QWidget* pnExternalCarrierMode_ = nullptr;
  QGroupBox* rgExternalCarrierMode_ = nullptr;
  QRadioButton* central_ = nullptr;
  QRadioButton* channel_ = nullptr;
  std::unique_ptr<TCtrlKeyFunctionTree> tree_;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder_;
  bool updating_ = false;
};

}  // namespace Qrbobjedit
