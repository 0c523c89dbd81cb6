#pragma once
// TFilesFrm: the "Resource Files" page of the general settings. The project's resource files
// in a list with "Add" and "Remove", the editors of the selected file beside it and the file
// manager's options below them.
#include <memory>

#include "Mixplan/GlobalControlFrm.h"

class QWidget;

namespace Qrbobjedit {
class TEditControllerFiles;
class TEditControllerPropMan;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace Mixplan {

class TXMLGUIFrm;

class TFilesFrm final : public TSettingsListFrm {
  Q_OBJECT

 public:
  explicit TFilesFrm(QWidget* owner);
  ~TFilesFrm() override;

  void InitFrame() override;
  void ExitFrame() override;

  Qrbobjedit::TEditControllerFiles* FilesController() const { return files_; }
  Qrbobjedit::TEditControllerPropMan* OptionsController() const { return options_; }
  TXMLGUIFrm* OptionsFrame() const { return xmlFrame_; }
  Qrbobjedit::TQRBEditorContainer* FileEditors() const { return fileEditors_.get(); }

  QWidget* PanelRight = nullptr;
  QWidget* Panel3 = nullptr;

 private:
  Qrbobjedit::TEditControllerFiles* files_ = nullptr;
  Qrbobjedit::TEditControllerPropMan* options_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> fileEditors_;
  TXMLGUIFrm* xmlFrame_ = nullptr;
};

void RegisterFilesFrame();

}  // namespace Mixplan
