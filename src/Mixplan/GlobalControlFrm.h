#pragma once
// TGlobalControlFrm: the frame of the project's global data, a tab host whose pages edit the
// objects all devices share: the global logics, the global resources with their subscribers
// and state texts, the global potentiometers, the channel snapshot types and the global
// labels. Each page is a list frame of its own over the list pages registered under its class.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "Mixplan/BaseFrame.h"
#include "Mixplan/ListPagesFrame.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabBar;

namespace QRBLogicFrame {
class TQRBLogicLink;
}

namespace Mpd_ns {
class IGlobalResource;
}

namespace Qrbobjedit {
class TEditControllerGlobalLogic;
class TEditControllerGlobalRes;
class TEditControllerGlobalResSub;
class TQRBEditControllerBase;
}  // namespace Qrbobjedit

namespace Mixplan {

class TSubFrameManager;

class TGlobalControlFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TGlobalControlFrm(QWidget* owner);
  ~TGlobalControlFrm() override;

  void InitFrame() override;
  void SelectObject(Bo_ns::IBlockObject*) override {}
  void GetSubFrames(Bo_ns::TObjectsList& list) override;
  ISubFrameManager* GetSubFrameManager() override;
  TSubFrameManager* Manager() const { return manager_.get(); }

  QWidget* GlobalControlPanel = nullptr;
  QTabBar* GlobalTabControl = nullptr;
  QWidget* Panel1 = nullptr;

 private:
  std::unique_ptr<TSubFrameManager> manager_;
};

// A page of a settings frame: a list frame over the pages registered under its class that
// takes its context from the object selected in the project tree each time it is enabled.
class TSettingsListFrm : public TListPagesFrm {
  Q_OBJECT

 public:
  TSettingsListFrm(QWidget* owner, const std::wstring& frameClass);
  void InitFrame() override;

 protected:
  // Puts the first page's widget into a group box on the left of a splitter and answers the
  // splitter, the details side still empty; null when the frame has no page.
  QSplitter* ArrangeInGroup(const QString& caption, const QString& name);
};

class TGlobalLogicFrm final : public TSettingsListFrm {
  Q_OBJECT

 public:
  explicit TGlobalLogicFrm(QWidget* owner);
  ~TGlobalLogicFrm() override;

  void SelectObject(Bo_ns::IBlockObject* object) override;
  void ExitFrame() override {}

  Qrbobjedit::TEditControllerGlobalLogic* Controller() const { return logics_; }
  // The selection callback: label, source and the logic source window follow the first
  // selected global logic.
  void ShowLogic();
  void GLSourceIDChange();

  QLineEdit* GLLabel = nullptr;
  QRBLogicFrame::TQRBLogicLink* GLSource = nullptr;
  QPushButton* GLSelect = nullptr;

 private:
  Qrbobjedit::TEditControllerGlobalLogic* logics_ = nullptr;
  QGroupBox* detail_ = nullptr;
  bool showing_ = false;
};

class TGlobalResourcesFrm final : public TSettingsListFrm {
  Q_OBJECT

 public:
  explicit TGlobalResourcesFrm(QWidget* owner);
  ~TGlobalResourcesFrm() override;

  void SelectObject(Bo_ns::IBlockObject* object) override;

  Qrbobjedit::TEditControllerGlobalRes* Resources() const { return resources_; }
  Qrbobjedit::TEditControllerGlobalResSub* Subscribers() const { return subscribers_; }
  // The resource selection callback and the subscriber selection callback.
  void ShowResource();
  void ShowSubscriber();

  void MasterChange(int index);
  void DefaultChange(int index);
  void TakeOverClick(int index);
  void UseOfferBoxClick();
  void NoOwnerBoxClick();
  void DirectAccessBoxClick();
  void edtAvailableChange(QLineEdit* edit);

  QWidget* GlobalResources = nullptr;
  QLineEdit* GRLabel = nullptr;
  QComboBox* Master = nullptr;
  QComboBox* Default = nullptr;
  QGroupBox* TakeOver = nullptr;
  QCheckBox* UseOfferBox = nullptr;
  QCheckBox* NoOwnerBox = nullptr;
  QCheckBox* DirectAccessBox = nullptr;
  QWidget* PanelGRDetail = nullptr;
  QWidget* PanelGREdit = nullptr;
  QWidget* PanelStatusText = nullptr;
  QWidget* PanelSubscribers = nullptr;
  QWidget* SelSubscribers = nullptr;
  QLabel* SubscriberLabel = nullptr;
  QLineEdit* SubscriberEdit = nullptr;
  QLineEdit* StateEdits[6] = {};

 private:
  void SetFlag(const wchar_t* property, bool on);

  Qrbobjedit::TEditControllerGlobalRes* resources_ = nullptr;
  Qrbobjedit::TEditControllerGlobalResSub* subscribers_ = nullptr;
  QButtonGroup* takeOverButtons_ = nullptr;
  bool showing_ = false;
  bool subscriberFocusLost_ = false;
  // The resource the focus rule was last applied for.
  Mpd_ns::IGlobalResource* focusShown_ = nullptr;
};

class TGlobalPotFrm final : public TSettingsListFrm {
  Q_OBJECT

 public:
  explicit TGlobalPotFrm(QWidget* owner);
  void InitFrame() override;
  void ExitFrame() override;
};

class TGLabelFrm final : public TSettingsListFrm {
  Q_OBJECT

 public:
  explicit TGLabelFrm(QWidget* owner);
};

// The frames of the project's administration, general data and global data and their pages;
// called after the list pages are registered, whose defaults they take the place of.
void RegisterProjectSettingsFrames();
// Copies the pages of one frame class that have these captions, in their order, to another
// class; a copied page's links to pages not copied are dropped.
// The copies may be adjusted before they are registered.
void CopyListPages(const std::wstring& from, const std::wstring& to, const std::vector<std::wstring>& captions,
                   const std::function<void(TListPageDef&)>& adjust = {});

}  // namespace Mixplan
