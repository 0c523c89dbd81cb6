#pragma once
// Who may do what on the consoles of a project. TAdministrationFrm: the frame of the project's
// administration node, a tab host of "Authorisation" (the authorisation groups, TGlobalAuthFrm)
// and "User Accounts". TAuthorisationFrm: the "Authorisation" page of a virtual mixer, the two
// logic sources that enable PIN input and the mixer's common restrictions.
#include <memory>

#include "Mixplan/GlobalControlFrm.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace Mpd_ns {
class IVirtualMixer;
}

namespace Qrbobjedit {
class TEditControllerAuthGroup;
class TEditControllerPropMan;
}  // namespace Qrbobjedit

namespace QRBLogicFrame {
class TQRBLogicLink;
}

namespace Mixplan {

class TSubFrameManager;

class TAdministrationFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TAdministrationFrm(QWidget* owner);
  ~TAdministrationFrm() override;

  void InitFrame() override;
  void ExitFrame() override {}
  void GetSubFrames(Bo_ns::TObjectsList& list) override;
  ISubFrameManager* GetSubFrameManager() override;
  TSubFrameManager* Manager() const { return manager_.get(); }

  QTabBar* AdminTabControl = nullptr;
  QWidget* Panel2 = nullptr;

 private:
  std::unique_ptr<TSubFrameManager> manager_;
};

class TGlobalAuthFrm final : public TSettingsListFrm {
  Q_OBJECT

 public:
  explicit TGlobalAuthFrm(QWidget* owner);
  ~TGlobalAuthFrm() override;

  void SelectObject(Bo_ns::IBlockObject* object) override;
  Qrbobjedit::TEditControllerAuthGroup* Controller() const { return groups_; }
  // The selection handler: the details follow the first selected group.
  void ShowGroup();

  QWidget* AuthGroups = nullptr;
  QWidget* PanelAuthGroupDetails = nullptr;
  QLineEdit* AuthLabel = nullptr;

 private:
  Qrbobjedit::TEditControllerAuthGroup* groups_ = nullptr;
  bool showing_ = false;
};

class TAuthorisationFrm final : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TAuthorisationFrm(QWidget* owner);
  ~TAuthorisationFrm() override;

  void InitFrame() override;
  void ExitFrame() override;

  Qrbobjedit::TEditControllerPropMan* Controller() const { return properties_; }
  Mpd_ns::IVirtualMixer* CurrentMixer() const { return mixer_; }
  TBaseFrame* RestrictionsFrame() const { return restrictions_; }

  void SelectAuthSource1Click();
  void SelectAuthSource2Click();
  void AuthSource1IDChange();
  void AuthSource2IDChange();

  QRBLogicFrame::TQRBLogicLink* AuthSource1 = nullptr;
  QRBLogicFrame::TQRBLogicLink* AuthSource2 = nullptr;
  QPushButton* SelectAuthSource1 = nullptr;
  QPushButton* SelectAuthSource2 = nullptr;
  QWidget* Panel4 = nullptr;

 private:
  // The context callback: the project tree's selection when it is a virtual mixer.
  bool ResolveMixer(Bo_ns::IBlockObject*& out);
  void SetupBrowser(QRBLogicFrame::TQRBLogicLink* field);
  void SourceChanged(QRBLogicFrame::TQRBLogicLink* field, const wchar_t* property);

  Qrbobjedit::TEditControllerPropMan* properties_ = nullptr;
  TBaseFrame* restrictions_ = nullptr;
  Mpd_ns::IVirtualMixer* mixer_ = nullptr;
  bool filling_ = false;
};

void RegisterAdministrationFrames();

}  // namespace Mixplan
