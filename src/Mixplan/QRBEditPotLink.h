#pragma once
// TQRBEdit_PotLink ("PotLink"): edits one pot-ID property with a pot link field, a "Select..."
// button that opens the pot source window on the field, and, with "ShowReadOnly" assigned and
// set, a note under the field when the chosen pot is display-only.
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QLabel;
class QPushButton;

namespace Mpd_ns {
class IMPObject;
class IPotID;
}  // namespace Mpd_ns
namespace QRBSourceFrames {
class TQRBPotLink;
}

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_PotLink : public TQRBEditorBase {
 public:
  TQRBEdit_PotLink(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                   TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_PotLink() override;

  void FocusControl() override;
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;
  // Which of the editor's options the definition's "Options" assigns.
  virtual void ReadOptions(Bo_ns::TObjectsList* assigned);

  void SelectClick();
  void LinkChange();

  QRBSourceFrames::TQRBPotLink* GetLink() const { return link_; }
  QPushButton* GetSelectButton() const { return button_; }
  QLabel* GetNote() const { return note_; }
  bool IsStereoEnabled() const { return stereoEnabled_; }
  bool IsReadOnlyNoteEnabled() const { return readOnlyEnabled_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  Mpd_ns::IMPObject* EditedObject(Mpd_ns::IPotID** id);
  void Announce(bool show);
  // The source window follows the field for this object; another object lets it go.
  void ReleaseAnnounced(Mpd_ns::IMPObject* now);

  Mpd_ns::IMPObject* announced_ = nullptr;

  QRBSourceFrames::TQRBPotLink* link_ = nullptr;
  QPushButton* button_ = nullptr;
  QLabel* note_ = nullptr;
  bool stereoEnabled_ = false;
  bool readOnlyEnabled_ = false;
};

}  // namespace Qrbobjedit
