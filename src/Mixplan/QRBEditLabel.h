#pragma once
// TQRBEdit_Label ("LabelEdit"): a one-line text field over a property's text. Length-limited
// strings keep their character count, UTF-8 byte limit and character filter while the user
// types; the field is coloured by whether its text is a value of the property; Enter, leaving
// the field and losing the focus write it. A password field hides its text behind '*' and an
// eye button shows it for eight seconds.
// TQRBEdit_LabelDrop ("LabelDrop"): the property's text over the selection, read-only, in a
// label beside its caption.
#include <cstdint>
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

namespace Bo_ns {
class ICharFilter;
class IQRBPropertyManager;
}  // namespace Bo_ns

namespace Qrbobjedit {

class TQRBClassDocInfo;
class TQRBEditField;

class TQRBEdit_Label : public TQRBEditorBase {
 public:
  TQRBEdit_Label(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                 TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_Label() override;

  void FocusControl() override;
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;

  // Writes the field's text: refused characters become '_', the text is cut to the string's
  // limits (and the user told so), then it goes through the controller. Dropped while the
  // controller's GUI is locked or it writes a property already.
  void Commit();
  // Colours the field by whether the property's presentation takes its text.
  void Validate();
  // The eye button's click and the end of the reveal time.
  void OnRevealClick();
  void OnRevealTimer();

  TQRBEditField* GetEdit() const { return edit_; }
  QPushButton* GetRevealButton() const { return reveal_; }
  QTimer* GetRevealTimer() const { return revealTimer_; }
  bool IsModified() const { return modified_; }
  std::int32_t GetMaxLength() const { return maxLength_; }
  std::int32_t GetByteLimit() const { return byteLimit_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  bool OnKey(QKeyEvent* event);
  void MarkModified();
  void ResetLimits();

  TQRBEditField* edit_ = nullptr;
  QPushButton* reveal_ = nullptr;
  bool modified_ = false;
  bool widthGiven_ = false;
  bool passwordGiven_ = false;
  std::int32_t byteLimit_ = 0;
  std::int32_t maxLength_ = -1;
  QTimer* revealTimer_ = nullptr;
  const Bo_ns::ICharFilter* filter_ = nullptr;
  // The object whose text the field shows: a typed text is written to it only.
  Bo_ns::IQRBPropertyManager* shownObject_ = nullptr;
};

class TQRBEdit_LabelDrop : public TQRBEditorBase {
 public:
  TQRBEdit_LabelDrop(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_LabelDrop() override;

  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  void DoUpdateEdLabel() override;
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;

  QLabel* GetDropLabel() const { return dropLabel_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  QLabel* dropLabel_ = nullptr;
};

}  // namespace Qrbobjedit
