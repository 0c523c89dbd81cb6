#pragma once
// The pages of a device's "Web Apps": TWebAppConfigFrm edits the web configuration of the
// device with the GUI definition its page value chooses (1 the snapshot manager, 2 the labels
// application, 4 the system application, 5 the REST interface); TTWebAppConfigConsolesFrm
// ("Assist App") lists the units that may serve as web consoles and TTWebAppConfigViewsFrm
// ("Views App") the device's TFT displays, each with the selected row's editors below.
#include <cstdint>
#include <string>

#include "Mixplan/DeviceFrame.h"
#include "Mixplan/ListPagesFrame.h"

class QGroupBox;

namespace Mixplan {

class TWebAppConfigFrm final : public TDevicePropertyPageFrm {
  Q_OBJECT

 public:
  explicit TWebAppConfigFrm(QWidget* owner);
  ~TWebAppConfigFrm() override;

  void InitFrame() override;
  void ExitFrame() override;
  // The sub-frame manager hands the page value on as the frame's parameter.
  void SetFrameParam(std::int32_t value) override;
  void SetValue(std::int32_t value) override;
  std::int32_t GetValue() override { return value_; }
  // The GUI definition of a page value; empty for a value that names none.
  static std::wstring GUIDefNameOf(std::int32_t value);
  // The web configuration of the application's current object (selector 1) when it is a
  // device; false and null otherwise.
  static bool WebConfigContext(Bo_ns::IBlockObject*& out);

 protected:
  Bo_ns::IBlockObject* ContextFor(Mpd_ns::IBaseDevice* device) override;

 private:
  std::int32_t value_ = -1;
  std::wstring guiDefName_;
};

// "Configuration" with the list VSTDisplays and the selected row's editors in Panel5.
class TWebAppListFrm : public TListPagesFrm {
  Q_OBJECT

 public:
  TWebAppListFrm(QWidget* owner, const std::wstring& frameClass, std::uint32_t kind);

  void InitFrame() override;
  TPage* ListPage() const { return page_; }

  QGroupBox* Panel1 = nullptr;
  QWidget* Panel5 = nullptr;

 private:
  TPage* page_ = nullptr;
};

class TTWebAppConfigConsolesFrm final : public TWebAppListFrm {
  Q_OBJECT

 public:
  explicit TTWebAppConfigConsolesFrm(QWidget* owner);
};

class TTWebAppConfigViewsFrm final : public TWebAppListFrm {
  Q_OBJECT

 public:
  explicit TTWebAppConfigViewsFrm(QWidget* owner);
};

// The consoles' list page and the three frames in place of the device's empty pages.
void RegisterWebAppFrames();

}  // namespace Mixplan
