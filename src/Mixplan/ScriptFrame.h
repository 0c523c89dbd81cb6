#pragma once
// TScriptFrm: the scripts of a device. The list "Scripts" on the left; on the right "Edit
// Script" with the selected script's label, its trigger logic, its text and the text of its last
// verification, and "Verify" (on a device) and "Verify Override (QRB)" (developer mode). The
// frame hands the script controller the device side of a verification: connect through the main
// window, run the test text on the device, disconnect.
//
// TScriptLUAFrm: a device's Lua custom functions. " Custom Functions " lists the triggers the
// script declares with their trigger logics, and "Enable " switches the whole script; in
// developer mode " Script Editor" beside it holds the script text with save-and-parse, send to
// the device, the caret's position and the last parse error.
//
// Both stand on the list pages registered under their class names.
#include <string>

#include "Mixplan/ListPagesFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTextEdit;

namespace QRBLogicFrame {
class TQRBLogicLink;
}

namespace Qrbobjedit {
class IScriptSourcePicker;
class TEditControllerScript;
class TEditControllerScriptLUA;
class TEditControllerScriptLUATrigger;
}  // namespace Qrbobjedit

namespace Mixplan {

class TScriptFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TScriptFrm(QWidget* owner);
  ~TScriptFrm() override;

  void InitFrame() override;
  void ExitFrame() override {}
  void SelectObject(Bo_ns::IBlockObject* object) override;

  Qrbobjedit::TEditControllerScript* Controller() const { return scripts_; }
  QRBLogicFrame::TQRBLogicLink* ScriptSource() const { return source_; }
  QPlainTextEdit* CmdList() const { return commands_; }
  QLabel* InfoLabel() const { return info_; }

  // The device side of a verification, as the controller calls it.
  bool Connect(std::wstring& error);
  bool Disconnect();
  bool Run(const std::string& text, std::wstring& result);

 private:
  void Arrange();
  void ShowScript();
  void ScriptSourceIDChange();
  void CmdListExit();

  Qrbobjedit::TEditControllerScript* scripts_ = nullptr;
  QGroupBox* edit_ = nullptr;
  QRBLogicFrame::TQRBLogicLink* source_ = nullptr;
  QPushButton* sourceSelect_ = nullptr;
  QPlainTextEdit* commands_ = nullptr;
  QLabel* info_ = nullptr;
  QPushButton* verify_ = nullptr;
  QPushButton* verifyOverride_ = nullptr;
  bool showing_ = false;
};

class TScriptLUAFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TScriptLUAFrm(QWidget* owner);
  ~TScriptLUAFrm() override;

  void InitFrame() override;
  void ExitFrame() override {}

  Qrbobjedit::TEditControllerScriptLUA* Controller() const { return lua_; }
  Qrbobjedit::TEditControllerScriptLUATrigger* Triggers() const { return triggers_; }
  QTextEdit* Editor() const { return editor_; }
  QCheckBox* EnableAll() const { return enableAll_; }
  QLabel* ResultLabel() const { return result_; }
  QLabel* EditPosLabel() const { return editPos_; }
  QLabel* AbsPosLabel() const { return absPos_; }
  QGroupBox* EditorPanel() const { return panel1_; }

 private:
  void Arrange();
  void ApplyDeveloperMode();
  void ShowResult();
  void ShowEnabled();
  void ShowPositions();

  Qrbobjedit::TEditControllerScriptLUA* lua_ = nullptr;
  Qrbobjedit::TEditControllerScriptLUATrigger* triggers_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QGroupBox* panel1_ = nullptr;
  QTextEdit* editor_ = nullptr;
  QCheckBox* enableAll_ = nullptr;
  QLabel* result_ = nullptr;
  QLabel* editPos_ = nullptr;
  QLabel* absPos_ = nullptr;
  bool showing_ = false;
};

// The "Logic Sources" window as the scripts controller's trigger logic picker; a choice goes to
// the "Trigger Logic:" field of the scripts frame shown last.
Qrbobjedit::IScriptSourcePicker& ScriptSourcePicker();

void RegisterScriptFrames();

}  // namespace Mixplan
