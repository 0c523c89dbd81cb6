#pragma once
// TGeneralSettingsFrm: the frame of the project's general data, a tab host whose pages edit the
// project-wide lists: fonts, colours with their colour schemes, object tags, locations,
// resource files and, in the developer mode, categories. TFlexKeyPosFrm is the small tree of
// flexible key positions that the TFT configuration embeds.
#include <memory>

#include "Mixplan/GlobalControlFrm.h"

class QComboBox;
class QPushButton;
class QTabBar;

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Qrbobjedit {
class TEditControllerColorCodes;
class TEditControllerFlexKeyPositions;
class TEditControllerPalettes;
}  // namespace Qrbobjedit

namespace Mixplan {

class TSubFrameManager;

class TGeneralSettingsFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TGeneralSettingsFrm(QWidget* owner);
  ~TGeneralSettingsFrm() override;

  void InitFrame() override {}
  void ExitFrame() override {}
  void SelectObject(Bo_ns::IBlockObject* object) override;
  void GetSubFrames(Bo_ns::TObjectsList& list) override;
  ISubFrameManager* GetSubFrameManager() override;
  TSubFrameManager* Manager() const { return manager_.get(); }

  QWidget* Panel1 = nullptr;
  QTabBar* GeneralSettingTabControl = nullptr;
  QWidget* MainTabPanel = nullptr;

 private:
  // Whether "Categories" is offered: fixed when the frame is made.
  bool developer_ = false;
  std::unique_ptr<TSubFrameManager> manager_;
};

// The fonts and the categories: a list, "Add" and "Remove", the editors of the selection; the
// frame caption is the controller's name.
class TNamedListFrm : public TSettingsListFrm {
  Q_OBJECT

 public:
  TNamedListFrm(QWidget* owner, const std::wstring& frameClass, const QString& listCaption, const QString& treeName,
                const QString& editCaption);
  void InitFrame() override;
  void ExitFrame() override;
  std::wstring GetFrameCaption() override { return TBaseFrame::GetFrameCaption(); }
  Qrbobjedit::TQRBEditControllerBase* Controller() const;
};

class TFontInfoFrm final : public TNamedListFrm {
  Q_OBJECT

 public:
  explicit TFontInfoFrm(QWidget* owner);
};

class TCategoryFrm final : public TNamedListFrm {
  Q_OBJECT

 public:
  explicit TCategoryFrm(QWidget* owner);
};

class TColorCodeFrm final : public TSettingsListFrm {
  Q_OBJECT

 public:
  explicit TColorCodeFrm(QWidget* owner);
  ~TColorCodeFrm() override;

  void InitFrame() override;
  void ExitFrame() override;
  std::wstring GetFrameCaption() override { return TBaseFrame::GetFrameCaption(); }

  Qrbobjedit::TEditControllerColorCodes* Colors() const { return colors_; }
  Qrbobjedit::TEditControllerPalettes* Palettes() const { return palettes_; }
  // The palettes' selection: the colour list shows the first selected scheme's colours.
  void PalettesSelected();
  // The focus of the colour list moved to a cell of the column: column c selects scheme c - 2.
  void ColorColumnFocused(int column);

  VTControls::TVTFilterableStringTree* VSTColorCodes = nullptr;
  QComboBox* cbPalette = nullptr;
  QPushButton* btnAddPal = nullptr;
  QPushButton* btnDelPal = nullptr;

 private:
  Qrbobjedit::TEditControllerColorCodes* colors_ = nullptr;
  Qrbobjedit::TEditControllerPalettes* palettes_ = nullptr;
  bool selecting_ = false;
};

class TFlexKeyPosFrm final : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TFlexKeyPosFrm(QWidget* owner);
  ~TFlexKeyPosFrm() override;

  Qrbobjedit::TEditControllerFlexKeyPositions* Controller() const { return controller_; }
  VTControls::TVTFilterableStringTree* VSTFlexKeyPosBtns = nullptr;

 private:
  Qrbobjedit::TEditControllerFlexKeyPositions* controller_ = nullptr;
};

void RegisterGeneralSettingsFrames();

}  // namespace Mixplan
