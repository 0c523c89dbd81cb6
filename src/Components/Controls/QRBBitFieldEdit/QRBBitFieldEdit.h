#pragma once
// Up to 64 bits of a value as a grid of labelled check boxes; a click toggles a bit. Only the
// used bits with a label are items, placed row by row over the columns. The frames are drawn
// on the render thread, which registers one action area per item; a mouse release executes
// the area under the pointer. The data lock guards labels, bits and layout between the GUI
// thread and the render thread.
#include <QFont>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"
#include "Components/Controls/QRBActionMgr/QRBActionMgr.h"
#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "QRBUtil/SyncObject.h"

class QPainter;

namespace Basecontrol {

// The labels of the bits (0 to 63) and the lock the editor's data share.
struct TQRBBitFieldEditData {
  Qrbutil_ns::TQRBSyncObject lock;
  std::map<std::int32_t, std::wstring> labels;
};

class IQRBBitFieldEdit {
 public:
  virtual std::int32_t GetUsedBits() = 0;
  virtual std::uint64_t GetDataBits() = 0;

 protected:
  ~IQRBBitFieldEdit() = default;
};

class TQRBBitFieldEdit : public TQRBBaseControl, public IQRBBitFieldEdit {
  Q_OBJECT

 public:
  // The action kind of an item's area.
  static constexpr std::int32_t kItemActionKind = 6;

  using TBitChangedEvent = std::function<void(TQRBBitFieldEdit* sender, std::int32_t bit)>;
  using TItemPainter = std::function<void(QPainter* canvas)>;

  explicit TQRBBitFieldEdit(QWidget* owner = nullptr);
  ~TQRBBitFieldEdit() override;

  std::wstring GetControlName() override;
  // A control without items has no size and asks for no frame: a layer of no size cannot be
  // made, and each failed frame would ask for the next.
  void DoRepaint() override;

  void SetDataBits(std::uint64_t bits);
  std::uint64_t GetDataBits() override;
  // Accepted when new and between 1 and 64.
  void SetUsedBits(std::int32_t count);
  std::int32_t GetUsedBits() override;
  void SetColumns(std::int32_t count);
  std::int32_t GetColumns();
  void SetTextColor(Qrbpaint_ns::TColor color);
  Qrbpaint_ns::TColor GetTextColor();
  void SetSpacing(std::int32_t pixels);
  std::int32_t GetSpacing();
  // Indices 0 to 63; others are ignored.
  void SetBitText(std::int32_t index, const std::wstring& text);
  // Empty without a label, "(unknown)" outside 0 to 63.
  std::wstring GetBitText(std::int32_t index);
  void ClearBitTexts();
  void BeginItemUpdate();
  void EndItemUpdate();

  // The control's text: the label of the last clicked item unless the text is fixed.
  std::wstring GetText();
  void SetText(const std::wstring& text);
  bool GetFixedText() const { return fixedText_; }
  void SetFixedText(bool fixed) { fixedText_ = fixed; }

  void SetItemPainter(TItemPainter painter);

  // The layout from the used bits, columns and width; then the size and a repaint.
  void UpdateLayout();
  // The column widths from the labels' text widths and the control's size from them.
  void CalcSize();
  // The default item painter; runs on the render thread under the data lock.
  void DrawItems(QPainter* canvas);

  // Layout values as the last layout left them.
  std::int32_t GetBoxSize();
  std::int32_t GetBoxGap();
  std::int32_t GetDefaultColumnWidth();
  std::vector<std::int32_t> GetColumnWidths();
  // The bits that are items, in order.
  std::vector<std::int32_t> GetItems();

  TQRBActionMgr& GetActionMgr() { return actionMgr_; }

  TBitChangedEvent OnBitChanged;

 protected:
  void DoRender(IQRBBaseControlRender* renderer) override;
  void DoHandleMouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) override;
  void DoHandleMouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) override;
  void DoHandleResize() override;
  void changeEvent(QEvent* event) override;

 private:
  bool InUpdate() const { return itemUpdateCount_ > 0; }
  void RepaintUnlessInUpdate();
  void ItemClick(std::int32_t bit, std::int32_t param);
  void ToggleBit(std::int32_t bit);
  std::vector<std::int32_t> ItemsLocked() const;
  static double GuiScale();

  TQRBBitFieldEditData data_;
  std::uint64_t dataBits_ = 0;
  std::int32_t usedBits_ = 0;
  std::int32_t columns_ = 1;
  Qrbpaint_ns::TColor color_ = Qrbpaint_ns::clBtnFace;
  Qrbpaint_ns::TColor textColor_ = Qrbpaint_ns::clWindowText;
  std::int32_t margin_ = 3;
  std::int32_t spacing_ = 3;
  std::int32_t defaultColumnWidth_ = 1;
  std::int32_t boxSize_ = 1;
  std::int32_t boxGap_ = 5;
  std::vector<std::int32_t> columnWidths_;
  TItemPainter itemPainter_;
  TQRBActionMgr actionMgr_;
  std::int32_t itemUpdateCount_ = 0;
  bool fixedText_ = false;
  std::wstring text_;
  // Copies of the widget's state for the render thread, under the data lock.
  QFont renderFont_;
  bool renderEnabled_ = true;
};

}  // namespace Basecontrol
