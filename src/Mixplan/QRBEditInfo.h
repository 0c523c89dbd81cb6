/*
 * Both editors override the same hooks of TQRBEditorBase, and their static Create functions return
 * that base type, so a caller can drive either one without knowing which it holds. The member
 * initialisers leave the label pointers null and the default sizes at -1 until a hook or the
 * constructor sets them, so the state is defined from the start. The two classes share no state
 * with each other.
 */
#pragma once
// The read-only editors that decorate a GUI frame: TQRBEdit_InfoIcon ("Icon"), a bitmap of the
// program's resources with the editor's label beside it, and TQRBEdit_InfoText ("InfoText"), a
// word-wrapped text of the global text database or of a property of the selected object.
#include <cstdint>
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QLabel;

namespace Qrbobjedit {

class TQRBClassDocInfo;

class TQRBEdit_InfoIcon : public TQRBEditorBase {
 public:
  TQRBEdit_InfoIcon(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                    TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_InfoIcon() override;

  bool IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) override;
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  std::wstring GetInfoText() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;

  // Hands out the raw label pointer, which is null as long as nothing has been assigned to image_,
  // so a caller has to test it first.
  QLabel* GetImage() const { return image_; }
  const std::wstring& GetResourceName() const { return resourceName_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  void Place();

  QLabel* image_ = nullptr;
  std::wstring resourceName_;
  // Starts at -1, a value no real height can have, so it can be told apart from a height of 0.
  std::int32_t defHeight_ = -1;
};

class TQRBEdit_InfoText : public TQRBEditorBase {
 public:
  TQRBEdit_InfoText(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                    TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_InfoText() override;

  bool IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) override;
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  std::wstring GetInfoText() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;

  QLabel* GetTextLabel() const { return text_; }
  // Returned by reference into the editor, as is GetShownProperty, so the result must not be kept
  // beyond the editor's life; take a copy for that.
  const std::wstring& GetStringID() const { return stringID_; }
  const std::wstring& GetShownProperty() const { return shownProperty_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  // Null until a label is assigned; GetTextLabel passes that null on unchanged.
  QLabel* text_ = nullptr;
  std::wstring stringID_;
  std::wstring shownProperty_;
  std::int32_t defWidth_ = -1;
  std::int32_t defHeight_ = -1;
};

}  // namespace Qrbobjedit
