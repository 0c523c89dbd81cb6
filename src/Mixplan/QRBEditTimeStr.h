#pragma once
// TQRBEdit_TimeStr ("TimeStr"): a signed 32-bit duration as text in one of three time formats
// (a plain count, h:mm:ss of seconds, hh:mm:ss.mmmm of milliseconds), with a "Countdown" box
// that stores the duration negated. The typed text is read field by field and written through
// the controller, held within "MinValue" and "MaxValue".
#include <cstdint>
#include <string>

#include "Mixplan/QRBEditorBase.h"

class QCheckBox;
class QKeyEvent;
class QLabel;

namespace Qrbobjedit {

class TQRBClassDocInfo;
class TQRBEditField;

// The time formats: one text serves for showing and for reading, with a factor per field.
struct TTimeFormat {
  const wchar_t* format;
  std::int64_t factors[5];
};
inline constexpr std::uint32_t kTimeFormatCount = 3;
extern const TTimeFormat kTimeFormats[kTimeFormatCount];

// The fields of a magnitude under a format, written as the format writes them.
std::wstring FormatTimeText(std::uint32_t format, std::int64_t magnitude);
// Reads a text as a scanf-style reader reads it with the format (field widths limit the digits);
// answers how many fields it converted and their weighted sum.
std::int32_t ReadTimeText(std::uint32_t format, const std::wstring& text, std::int64_t& sum);

class TQRBEdit_TimeStr : public TQRBEditorBase {
 public:
  TQRBEdit_TimeStr(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                   TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  ~TQRBEdit_TimeStr() override;

  void FocusControl() override;
  void DoBeginUpdate() override;
  void DoUpdate() override;
  void DoUpdateEmpty() override;
  bool InitFactoryInfo() override;
  void DescribeDefParams() override;
  void ReadDefParams(Bo_ns::TObjectsList* assigned) override;
  void ApplyDefaultSize() override;
  virtual void OnCountdownClick();

  // Reads the text and writes the value it gives; a text the format cannot read writes nothing.
  void Commit(const std::wstring& text);

  TQRBEditField* GetEdit() const { return edit_; }
  QCheckBox* GetCountdown() const { return countdown_; }
  QLabel* GetSignLabel() const { return signLabel_; }
  QWidget* GetContainer() const { return container_; }
  bool IsModified() const { return modified_; }
  std::uint32_t GetFormatIndex() const { return format_; }
  std::int32_t GetSign() const { return sign_; }

  static TQRBEditorBase* Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                TQRBEditControllerBase* dataSource, const std::wstring& propertyName);
  static const TQRBClassDocInfo* Describe();

 private:
  bool OnKey(QKeyEvent* event);
  void Mark();
  void Validate();

  TQRBEditField* edit_ = nullptr;
  QCheckBox* countdown_ = nullptr;
  QWidget* container_ = nullptr;
  QLabel* signLabel_ = nullptr;
  bool showing_ = false;
  bool modified_ = false;
  bool widthGiven_ = false;
  std::int32_t sign_ = 1;
  std::uint32_t format_ = 0;
  std::int32_t minimum_ = -2147483647 - 1;
  std::int32_t maximum_ = 2147483647;
};

}  // namespace Qrbobjedit
