#pragma once
// The audio link editors. TQRBEdit_AudioLink ("AudioLink") edits one audio-ID property: a link
// field that shows the source and takes a dropped one, a "Select..." button that opens the audio
// source window on the field, and, with "EnablePhase" assigned, a phase box that sets the ID's
// phase bit through action 107. TQRBEdit_AudioLinkMulti ("AudioLinkMulti") edits the audio-ID
// properties its bound name lists, as a list with one link field for the selected row.
#include <cstdint>
#include <string>

#include "Mixplan/QRBEditLinkMulti.h"
#include "Mixplan/QRBEditorBase.h"

class QCheckBox;
class QPushButton;

namespace Mpd_ns {
class IAudioID;
class IMPObject;
}  // namespace Mpd_ns
namespace QRBSourceFrames {
class TQRBAudioLink;
}

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_AudioLink : public TQRBEditorBase {
 public:
  TQRBEdit_AudioLink(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_AudioLink() override;

  void FocusControl() override;
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;

  void SelectClick();
  void PhaseClick();
  void LinkChange();

  QRBSourceFrames::TQRBAudioLink* GetLink() const { return link_; }
  QPushButton* GetSelectButton() const { return button_; }
  QCheckBox* GetPhaseBox() const { return phase_; }
  bool IsPhaseEnabled() const { return phaseEnabled_; }
  bool IsStereoEnabled() const { return stereoEnabled_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  // The selected object when it has the bound property, with its audio ID.
  Mpd_ns::IMPObject* EditedObject(Mpd_ns::IAudioID** id);
  void Announce(bool show);
  // The source window follows the field for this object; another object lets it go.
  void ReleaseAnnounced(Mpd_ns::IMPObject* now);

  Mpd_ns::IMPObject* announced_ = nullptr;

  QRBSourceFrames::TQRBAudioLink* link_ = nullptr;
  QPushButton* button_ = nullptr;
  QCheckBox* phase_ = nullptr;
  bool phaseEnabled_ = false;
  bool stereoEnabled_ = false;
  std::uint8_t updateDepth_ = 0;
};

class TQRBEdit_AudioLinkMulti : public LinkMultiEditor {
 public:
  TQRBEdit_AudioLinkMulti(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                          TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_AudioLinkMulti() override;

  bool InitFactoryInfo() override;
  QRBSourceFrames::TQRBAudioLink* GetLink() const;

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 protected:
  QWidget* MakeLink(QWidget* panel) override;
  const wchar_t* FirstColumn() const override { return L"Channel"; }
  std::int32_t FirstColumnWidth() const override { return 100; }
  std::int32_t SecondColumnWidth() const override { return 300; }
  Bo_ns::IQRBClass* IDOf(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name) override;
  std::wstring SourceText(Bo_ns::IQRBClass* id) override;
  std::uint32_t ValueOf(Bo_ns::IQRBClass* id) override;
  void* TypedOf(Bo_ns::IQRBClass* id) override;
  std::uint32_t TypedValue(void* typed) const override;
  void ShowInLink(Bo_ns::IQRBClass* id) override;
  void SendShow(Bo_ns::IQRBClass* id) override;
  void SendRelease() override;
  Bo_ns::IQRBClass* AcceptedDrop(Bo_ns::IQRBClass* rowID, TQRBEditCtrlDragObject* source) override;
  void WriteDrop(const std::wstring& property, Bo_ns::IQRBClass* dropped) override;
  Bo_ns::IQRBClass* LinkNewID() override;
};

}  // namespace Qrbobjedit
