#pragma once
// TQRBEdit_ColorDialog ("ColorDialog"): the colour of the selected object ("RGBValue",
// 0xAARRGGBB, whatever property the definition binds) as six hexadecimal digits and a
// "Select..." button with a bevelled swatch that opens the colour dialog.
#include <cstdint>
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QImage;
class QKeyEvent;
class QPushButton;

namespace Qrbobjedit {

class TQRBClassDocInfo;
class TQRBEditField;

class TQRBEdit_ColorDialog : public TQRBEditorBase {
 public:
  TQRBEdit_ColorDialog(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                       TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_ColorDialog() override;

  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void ApplyDefaultSize() override;

  // The button's click: the dialog on the kept colour; a confirmed colour is written.
  void OnSelectClick();
  // Writes a colour 0xAARRGGBB through the controller's set-property action.
  void WriteColor(std::uint32_t argb);
  // Writes the typed text when it was changed; an empty or unreadable text writes nothing.
  void CommitText();

  QPushButton* GetButton() const { return button_; }
  TQRBEditField* GetHexField() const { return hexField_; }
  bool IsModified() const { return modified_; }
  std::uint32_t GetColor() const { return color_; }

  // The swatch of a colour 0x..RRGGBB: 16 x 16, transparent around a bevelled square.
  static QImage DrawSwatch(std::uint32_t rgb);
  // One channel lightened by percent: 0 taken as 1, capped at 255, truncated.
  static std::uint8_t Lighten(std::uint8_t channel, std::int32_t percent);
  // The colour of six hexadecimal digits (fewer are padded on the left) with alpha 0xFF; false
  // for an empty or unreadable text.
  static bool ParseHexColor(const std::wstring& text, std::uint32_t& argb);

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  bool OnKey(QKeyEvent* event);

  QPushButton* button_ = nullptr;
  TQRBEditField* hexField_ = nullptr;
  bool modified_ = false;
  std::uint32_t color_ = 0;
  // The object whose colour the field shows; a typed text belongs to it.
  Bo_ns::IQRBPropertyManager* shownObject_ = nullptr;
};

}  // namespace Qrbobjedit
