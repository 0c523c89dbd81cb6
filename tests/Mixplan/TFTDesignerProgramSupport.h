#pragma once
// What the program tests of TFT views share: the sample devices of the open project, a view and
// a control by index, the view as the TFT view designer control shows it, pictures saved beside
// the test output, and the errors of a log.
#include <QImage>
#include <QTest>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "support/LogCapture.h"

namespace QrbTest {

inline Mpd_ns::TTFTView* TFTViewAt(Mpd_ns::IBaseDevice* device, std::uint32_t index) {
  auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  return views && views->Size() > index ? dynamic_cast<Mpd_ns::TTFTView*>(views->GetByIndex(index)) : nullptr;
}

inline Mpd_ns::TTFTControl* TFTControlAt(Mpd_ns::TTFTView* view, std::uint32_t index) {
  return view ? dynamic_cast<Mpd_ns::TTFTControl*>(view->GetControls()->GetByIndex(index)) : nullptr;
}

inline std::vector<Mpd_ns::IBaseDevice*> TFTSampleDevices(Mpd_ns::TMPProjectManager& manager) {
  std::vector<Mpd_ns::IBaseDevice*> devices;
  Mpd_ns::TMPObjectVec* all = manager.GetActiveProject()->GetNetDevices();
  for (std::uint32_t i = 0; all && i < all->Size(); ++i)
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(all->GetByIndex(i))) devices.push_back(device);
  return devices;
}

// The view as the designer control shows it, once it has rendered.
inline QImage TFTDesignerShows(Qrbmpgl::TTFTConfigCtrl& designer, Mpd_ns::TTFTView* view) {
  designer.SetTFTView(view);
  designer.update();
  QTest::qWait(150);
  return designer.grab().toImage();
}

inline void TFTSavePicture(const QImage& picture, const std::string& name) {
  picture.save(QString::fromStdString(std::string(QRB_TEST_OUTPUT_DIR) + "/" + name + ".png"));
}

// The log's errors and drawing exceptions, one a line; the missing external database is none.
inline std::string TFTLoggedErrors(LogCapture& log) {
  std::string errors;
  for (const std::wstring& text : log.Texts())
    if ((text.find(L"CRIT  ") != std::wstring::npos || text.find(L"ERROR ") != std::wstring::npos ||
         text.find(L"Exception drawing view") != std::wstring::npos) &&
        text.find(L"Error locating external HWDB") == std::wstring::npos)
      errors += Platform::ToUtf8(text) + "\n";
  return errors;
}

}  // namespace QrbTest
