/*
 * Gives a definition a push button whose click either sends a window message or writes a number.
 * The base's options carry the numbers: DescribeDefParams declares them, DoBeginUpdate reads the
 * width once while it builds the button, and OnClick reads the others afresh at each click. MSGID
 * decides the way of a click: a nonzero number goes to the controller's window unless
 * IsRefusedMessage holds it back, and 0 leads to a write of LPARAM into the bound property.
 */
#include "Mixplan/QRBEditButton.h"

#include <QPushButton>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

// Pixel sizes at a screen factor of 1. Width and height pass through ScaledBy, the top offset is
// used as it stands.
inline constexpr std::int32_t kButtonWidth = 75;
inline constexpr std::int32_t kButtonHeight = 25;
inline constexpr std::int32_t kButtonTop = 3;

// The documentation texts are data of the editor type and stay as they were written.
const TQRBClassDocInfo kButtonItemID[] = {
    {L"ItemID",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
     nullptr, 0}};
const TQRBClassDocInfo kButtonOptions[] = {
    {L"MSGID",
     L"Sendet die angegebene MessageID mit LPARAM/WPARAM  an die allgemeine Botschaftsverarbeitung der "
     L"Anwendung.Ist MSGID = 0 wird die Property direkt mit dem LPARAM-wert gesetzt",
     nullptr, 0},
    {L"LPARAM", L"L-Param wert für die Botschaft", nullptr, 0},
    {L"WLPARAM", L"W-Param wert für die Botschaft", nullptr, 0}};
// The last number of a row repeats the row count of the table it points to, as the 6 in Describe
// does for this table. A new row needs its count raised too.
const TQRBClassDocInfo kButtonChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kButtonItemID, 1},
    {L"options", L"Unterstüte Options", kButtonOptions, 3},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

}  // namespace

TQRBEdit_Button::TQRBEdit_Button(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                 TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_Button::~TQRBEdit_Button() = default;

TQRBEditorBase* TQRBEdit_Button::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                        TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_Button(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_Button::Describe() {
  // Built at the first call and kept until the program ends, so callers share one object and must
  // not delete it.
  static const TQRBClassDocInfo doc(
      L"Button", L"Entspricht einem Button-Control um die mit \"data\" angegebenen ItemID zu editieren.",
      kButtonChildren, 6);
  return &doc;
}

bool TQRBEdit_Button::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_Button));
  return true;
}

void TQRBEdit_Button::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  // The options' evaluator hands numbers over as signed 32-bit values, so 4294967295 arrives
  // as -1, which an unsigned parameter would refuse: the two are kept signed and read back as
  // the unsigned numbers they are.
  options->Declare(L"WPARAM", &Bo_ns::ttypInt32);
  options->Declare(L"LPARAM", &Bo_ns::ttypInt32);
  options->Declare(L"WidthBtn", &Bo_ns::ttypInt32);
  // -1 stands for "not given" and makes DoBeginUpdate take the scaled default.
  options->SetPropertyInt32(L"WIDTHBTN", -1);
}

void TQRBEdit_Button::DoBeginUpdate() {
  // Further calls keep the button that is already there.
  if (button_) return;
  const double factor = EditorScreenFactor();
  std::int32_t width = -1;
  if (controlOptions_ && controlOptions_->IsDeclared(L"WIDTHBTN")) width = controlOptions_->GetPropertyInt32(L"WIDTHBTN");
  // A given width is taken in plain pixels, only the default is scaled: at factor 2 the default of
  // 75 becomes 150, while a given 75 stays 75.
  if (width < 0) width = ScaledBy(kButtonWidth, factor);
  button_ = new QPushButton(GetControl());
  button_->setObjectName(QStringLiteral("EditorButton"));
  button_->setGeometry(0, kButtonTop, width, ScaledBy(kButtonHeight, factor));
  button_->setText(QString::fromStdWString(labelText_));
  QObject::connect(button_, &QPushButton::clicked, button_, [this] { OnClick(); });
  button_->show();
}

bool TQRBEdit_Button::IsRefusedMessage(std::uint32_t message) {
  // Both ranges include their ends: 1127 and 1141 are refused, 1126 and 1142 pass.
  return message == 1027 || message == 1078 || (message >= 1127 && message <= 1141) ||
         (message >= 1226 && message <= 1236);
}

void TQRBEdit_Button::OnClick() {
  if (!dataSource_ || inUpdate_) return;
  const std::wstring traceName =
      Platform::FormatW(L"%s(%s)", L"TQRBEdit_Button::OnClick", TQRBEditorBase::GetInfoText().c_str());
  Qrbinfo_ns::TQRBFI trace(traceName.c_str());
  TControlOptions* options = GetControlOptions();
  const std::uint32_t message = options->GetPropertyUInt32(L"MSGID");
  const auto wParam = static_cast<std::uint32_t>(options->GetPropertyInt32(L"WPARAM"));
  const auto lParam = static_cast<std::uint32_t>(options->GetPropertyInt32(L"LPARAM"));
  if (message != 0) {
    // A number from a definition never reaches a receiver that reads it as an object.
    if (IsRefusedMessage(message)) {
      // The refusal is logged once per editor, but each later click on such a button is still
      // stopped.
      if (!refusalLogged_)
        Qrbinfo_ns::InfoFormatter().PrintMessage(
            0x20003, L"TQRBEdit_Button::OnClick - message %u is not sent from a button definition", message);
      refusalLogged_ = true;
      return;
    }
    // Both numbers are unsigned 32-bit values here, so a wider parameter type is filled up with
    // zeros: an LPARAM of -1 arrives as 4294967295.
    Qrbapp::SendWindowMessage(dataSource_->GetWindowHandle(), message, static_cast<Platform::WParam>(wParam),
                              static_cast<Platform::LParam>(lParam));
    return;
  }
  // With MSGID 0 and LPARAM 5, each click writes 5, whatever the property held before. WPARAM
  // plays no part on this way.
  dataSource_->SetProperty<std::uint32_t>(lParam, propertyName_.c_str(), nullptr, L"");
}

void TQRBEdit_Button::ApplyDefaultSize() { FitSizeToControl(button_, 0, 0); }

}  // namespace Qrbobjedit
