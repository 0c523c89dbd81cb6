#pragma once
// TCloneDeviceFrm and TDummyDeviceFrm: the frames of a clone device and of a placeholder device
// (of another maker or one the program does not support). Both show the device's common data on
// their "Options" page, the name editable under the device name's character rules; the clone's
// page adds the editors of its clone configuration.
#include <string>

#include "Mixplan/BaseFrame.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace Qrbobjedit {
class TEditControllerPropMan;
}

namespace Mixplan {

class TXMLGUIFrm;

// The "Options" page with the "Common" group over a property-manager controller that reports
// itself as the device controller.
class TDeviceCommonFrm : public TBaseFrame {
  Q_OBJECT

 public:
  TDeviceCommonFrm(QWidget* owner, const char* nameEdit, const char* numberLabel, const char* nameLabel,
                   const char* changedLabel);
  ~TDeviceCommonFrm() override;

  void InitFrame() override;
  void SelectObject(Bo_ns::IBlockObject* object) override;
  Qrbobjedit::TEditControllerPropMan* Controller() const { return controller_; }

  QTabWidget* DevicePages = nullptr;
  QWidget* Options = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* NameEdit = nullptr;
  QLineEdit* DeviceNumber = nullptr;
  QLineEdit* LastChanged = nullptr;

 protected:
  // After the selection changed: the page from the first selected device.
  virtual void FillPage();
  // Whether the name edit shows "Name" of a device whose properties lack it.
  virtual bool NameAlways() const { return true; }
  QWidget* PageContent() const { return content_; }

  Qrbobjedit::TEditControllerPropMan* controller_ = nullptr;

 private:
  QWidget* content_ = nullptr;
};

class TCloneDeviceFrm : public TDeviceCommonFrm {
  Q_OBJECT

 public:
  explicit TCloneDeviceFrm(QWidget* owner);
  ~TCloneDeviceFrm() override;

  void InitFrame() override;
  void ExitFrame() override;
  TXMLGUIFrm* XMLFrame() const { return xmlFrame_; }

  QWidget* XMLFramePanel = nullptr;

 protected:
  void FillPage() override;

 private:
  TXMLGUIFrm* xmlFrame_ = nullptr;
};

class TDummyDeviceFrm : public TDeviceCommonFrm {
  Q_OBJECT

 public:
  explicit TDummyDeviceFrm(QWidget* owner);

 protected:
  bool NameAlways() const override { return false; }
};

}  // namespace Mixplan
