#pragma once
// TXMLGUIFrm: a frame whose whole content is one editor container: the property editors of a
// named GUI definition of the hardware database, over the selection of the edit controller the
// creator hands in (or sets later as the data source).
#include <memory>
#include <string>

#include "Mixplan/BaseFrame.h"

class QFrame;

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {
class IMPObject;
}

namespace Qrbobjedit {
class TQRBEditControllerBase;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace Mixplan {

class TXMLGUIFrm : public TBaseFrame {
  Q_OBJECT

 public:
  TXMLGUIFrm(QWidget* owner, const std::wstring& title, Qrbobjedit::TQRBEditControllerBase* controller);
  ~TXMLGUIFrm() override;

  void SetGUIDefName(const std::wstring& name);
  // The controller's context: the object's block object (none without one) and the flag.
  void SetContextObject(Mpd_ns::IMPObject* object, bool flag);
  Qrbobjedit::TQRBEditControllerBase* GetController() const;
  Qrbobjedit::TQRBEditorContainer* GetEditorContainer() const { return editors_.get(); }
  const std::wstring& GetTitle() const { return title_; }
  // A popup that hosts the frame shows the title.
  std::wstring GetPopupCaption() override { return title_; }

  // Active only with a controller in its edit mode; leaving clears the editors.
  void InitFrame() override;
  void ExitFrame() override;

  QFrame* Panel6 = nullptr;

 private:
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors_;
  std::wstring title_;
};

}  // namespace Mixplan
