#pragma once
// TSOFsFrm: the super output functions of a device's audio system. The list of functions on
// the left; on the right the selected function's label above the list of its inputs and, beside
// it, the conditional sources of the selected input with the editors of the selected source. The
// three lists are the list pages registered under the frame's class, each following the
// selection of the one before.
#include <string>

#include "Mixplan/ListPagesFrame.h"

class QGroupBox;
class QResizeEvent;
class QWidget;

namespace Mpd_ns {
class IAudio;
}

namespace Mixplan {

// Makes "TSOFsFrm" the frame of its rows, over the list pages registered under that name.
void RegisterSOFsFrame();

class TSOFsFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TSOFsFrm(QWidget* owner);
  ~TSOFsFrm() override;

  void InitFrame() override;
  void SelectObject(Bo_ns::IBlockObject* object) override;
  void ExitFrame() override;
  std::wstring GetFrameCaption() override;

  TPage* FunctionPage();
  TPage* InputPage();
  TPage* SourcePage();
  // The audio system of the listed functions, while it is still there; null otherwise.
  Mpd_ns::IAudio* Audio();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();
  void SizeSides();
  void ShowFct();
  void ShowInput();

  QWidget* detail_ = nullptr;
  QWidget* sourceButtons_ = nullptr;
  bool sized_ = false;
};

}  // namespace Mixplan
