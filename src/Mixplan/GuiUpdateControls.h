#pragma once
// What the property editors share: the layout constants and the screen factor, the colours of
// a typed and of a refused value, and the GUI update helpers that fill a choice control with
// the objects a reference property may point to, select the current one, size a combo box's
// drop-down list and show an object's caption in a control.
#include <cstdint>
#include <string>

class QColor;
class QComboBox;
class QWidget;

namespace Bo_ns {
class IItemIDRefBase;
class IQRBClass;
class IQRBEditObject;
class IQRBPropertyManager;
class TItemIDRefBase;
}  // namespace Bo_ns

namespace Platform {
struct Guid;
}

namespace Qrbapp {
class IQRBEditorContainerProvider;
}

namespace Qrbobjedit {

// Layout of the editors in pixels at 96 dots per inch.
inline constexpr std::int32_t kEdControlLeft = 15;
inline constexpr std::int32_t kEdControlTop = 5;
inline constexpr std::int32_t kEdLabelTop = 8;
inline constexpr std::int32_t kEdControlHeight = 22;
inline constexpr std::int32_t kEdControlWidth = 150;
inline constexpr std::int32_t kEdLeftAfterLabel = 150;
inline constexpr std::int32_t kEdSpacing = 4;

// Colours as the definitions write them (0x00BBGGRR): a typed value not yet written, and a
// text that the property's presentation refuses.
inline constexpr std::uint32_t kEdColorTyped = 0xDDFFC2;
inline constexpr std::uint32_t kEdColorRefused = 0x8080FF;
QColor ColorOfBGR(std::uint32_t bgr);
// Paints a control's base in a colour; the window colour again with 0xFFFFFFFF.
inline constexpr std::uint32_t kEdColorWindow = 0xFFFFFFFF;
void SetControlColor(QWidget* control, std::uint32_t bgr);
// The colour a control's base shows now, as 0x00BBGGRR; kEdColorWindow for the window colour.
std::uint32_t GetControlColor(QWidget* control);

// The application's screen factor (1.0 without an application) and a value scaled by it,
// truncated towards zero.
double EditorScreenFactor();
inline std::int32_t ScaledBy(std::int32_t value, double factor) {
  return static_cast<std::int32_t>(value * factor);
}

// The part an editor with one control adds to its info text: ", GUI-Init(%s) Visible(%s)
// Enabled(%s/Panel(%s))" with "YES" or "NO" for its first update, the control's visibility and
// enabled state, and the panel's enabled state.
std::wstring ControlInfoText(bool begun, QWidget* control, QWidget* panel);

// The selected object of a controller's selection as a property manager; null without one.
class TQRBEditControllerBase;
Bo_ns::IQRBPropertyManager* SelectedManager(TQRBEditControllerBase* controller);

// The lines of a choice control: a text and an object each.
class IGCItems {
 public:
  virtual ~IGCItems() = default;
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual std::int32_t Count() = 0;
  virtual std::wstring TextAt(std::int32_t index) = 0;
  virtual Bo_ns::IQRBClass* ObjectAt(std::int32_t index) = 0;
  virtual void Set(std::int32_t index, const std::wstring& text, Bo_ns::IQRBClass* object) = 0;
  virtual void Insert(std::int32_t index, const std::wstring& text, Bo_ns::IQRBClass* object) = 0;
  virtual void Delete(std::int32_t index) = 0;
};

// The lines of a combo box; each line's object is kept as its item data.
class TComboBoxItems : public IGCItems {
 public:
  explicit TComboBoxItems(QComboBox* box) : box_(box) {}
  void BeginUpdate() override;
  void EndUpdate() override;
  std::int32_t Count() override;
  std::wstring TextAt(std::int32_t index) override;
  Bo_ns::IQRBClass* ObjectAt(std::int32_t index) override;
  void Set(std::int32_t index, const std::wstring& text, Bo_ns::IQRBClass* object) override;
  void Insert(std::int32_t index, const std::wstring& text, Bo_ns::IQRBClass* object) override;
  void Delete(std::int32_t index) override;

 private:
  QComboBox* box_;
  bool wasBlocked_ = false;
};

// The object of a combo box line; null for none.
Bo_ns::IQRBClass* ComboObjectAt(QComboBox* box, std::int32_t index);

// A group of choices of which one is chosen (the radio-group form of FillGUIControl).
class IGCRadioGroup {
 public:
  virtual IGCItems& Items() = 0;
  virtual void SetItemIndex(std::int32_t index) = 0;

 protected:
  ~IGCRadioGroup() = default;
};

// The named property of a manager as an item-ID reference; null when it is none.
Bo_ns::IItemIDRefBase* GetItemIDRef(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name);
Bo_ns::TItemIDRefBase* GetItemIDRefObject(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name);

// Writes an object a reference property may point to through the controller's set-property
// action. An item of a provider travels as the text of its number, which the property's
// reference takes; any other object goes as it is.
bool WriteItemObject(TQRBEditControllerBase* controller, Bo_ns::IQRBPropertyManager* manager,
                     const std::wstring& name, Bo_ns::IQRBClass* item);

// Fills the lines with the objects the provider offers for the object and class ID: lines kept
// in place take the new texts and objects, surplus lines go from the end. The reference names
// the property whose choices are listed; without one the provider lists none.
void FillGC_Items(IGCItems& strings, Bo_ns::IQRBClass* object,
                  Qrbapp::IQRBEditorContainerProvider* provider, const Platform::Guid& classID);
void FillGC_Items(IGCItems& strings, Bo_ns::IQRBClass* object,
                  Qrbapp::IQRBEditorContainerProvider* provider, const Platform::Guid& classID,
                  Bo_ns::IItemIDRefBase* reference);
// Fills a combo box with the choices of a reference property and selects the current one; a
// current object that is not among them is put first, "(unknown_ref)" when it points to nothing.
void FillGUIControl(QComboBox* box, Bo_ns::IQRBPropertyManager* manager,
                    Qrbapp::IQRBEditorContainerProvider* provider, const std::wstring& name);
// The same for a radio group: the current object's position is chosen, -1 when it is not there.
void FillGUIControl(IGCRadioGroup* group, Bo_ns::IQRBPropertyManager* manager,
                    Qrbapp::IQRBEditorContainerProvider* provider, const std::wstring& name);
// The drop-down list as wide as the widest line, never narrower than the box, plus 5, plus the
// scroll bar when the list scrolls.
void AdjustComboDropDownWidth(QComboBox* box);
// The width AdjustComboDropDownWidth gave the box's list.
std::int32_t GetComboDropDownWidth(QComboBox* box);
// The control shows the object's caption (empty without one); with focus it takes the focus
// when it is showing, can take it and shows an empty text.
void SetControlTextFromObject(QWidget* control, Bo_ns::IQRBEditObject* object, bool focus);

}  // namespace Qrbobjedit
