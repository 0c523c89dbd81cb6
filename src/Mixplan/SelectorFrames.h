#pragma once
// TSelectorLogicFrm: the selector logics of a device, the list on the left and the selected
// logic's label, selector and left and right source conditions on the right.
// TSelectorSourceListFrm: the selector source lists of an audio system above, the entries of the
// selected list below with the editors of the selected entry and the count of entries the
// device still takes. Both lists are list pages registered under the frames' classes.
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "Mixplan/ListPagesFrame.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;

namespace Mpd_ns {
class IAudio;
}

namespace QRBSourceFrames {
class TQRBAudioLink;
}

namespace Mixplan {

class TSelectorLogicFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TSelectorLogicFrm(QWidget* owner);
  ~TSelectorLogicFrm() override;

  void InitFrame() override;
  void ExitFrame() override {}
  // Takes a selector logic only.
  void SelectObject(Bo_ns::IBlockObject* object) override;

  Qrbobjedit::TQRBEditControllerBase* Controller() const;
  QGroupBox* DetailGroup() const { return detail_; }
  QComboBox* SelectorBox() const { return selectorBox_; }
  QRBSourceFrames::TQRBAudioLink* SourceLeft() const { return left_; }
  QRBSourceFrames::TQRBAudioLink* SourceRight() const { return right_; }
  // The handler of the selector box's choice.
  void SelectorBoxSelect(int index);

 private:
  void Arrange();
  void ShowLogic();

  TPage* page_ = nullptr;
  // The buttons that follow a controller action's enabled state.
  std::vector<std::pair<QPushButton*, QAction*>> followers_;
  QGroupBox* detail_ = nullptr;
  QLineEdit* label_ = nullptr;
  QComboBox* selectorBox_ = nullptr;
  QRBSourceFrames::TQRBAudioLink* left_ = nullptr;
  QRBSourceFrames::TQRBAudioLink* right_ = nullptr;
  bool showing_ = false;
};

class TSelectorSourceListFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TSelectorSourceListFrm(QWidget* owner);
  ~TSelectorSourceListFrm() override;

  void InitFrame() override;
  void ExitFrame() override;
  // An entry (ISelSource) selects the list that holds it.
  void SelectObject(Bo_ns::IBlockObject* object) override;

  TPage* ListsPage() const { return lists_; }
  TPage* EntriesPage() const { return entries_; }
  QLabel* EntryCountLabel() const { return countLabel_; }
  QWidget* ListPanel() const { return panel4_; }
  QSplitter* Splitter() const { return splitter_; }
  // The audio system of the lists controller's last context request.
  Mpd_ns::IAudio* RememberedAudio() const { return audio_; }
  void UpdateEntryCount();

 private:
  void Arrange();
  void ShowList();

  TPage* lists_ = nullptr;
  TPage* entries_ = nullptr;
  std::vector<std::pair<QPushButton*, QAction*>> followers_;
  QSplitter* splitter_ = nullptr;
  QWidget* panel4_ = nullptr;
  QLabel* countLabel_ = nullptr;
  Mpd_ns::IAudio* audio_ = nullptr;
};

void RegisterSelectorFrames();

}  // namespace Mixplan
