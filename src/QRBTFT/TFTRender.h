#pragma once
// The TFT renderer: off-screen windows that hold a retained tree of screen elements and paint it
// into 32-bit pixels. Positions and sizes are in display cells; the window maps its view box onto
// 900 x 900 pixels times its scale. A window and its elements belong to one thread at a time.
// Qt-free on purpose: the OpenGL service and the element registry see only these interfaces.
#include <cstdint>

namespace Qrb::Signalslot {
class ISignal;
}

namespace Qrbtft {

// Element kinds of the element factory.
enum : std::uint32_t {
  kTFTKindLabel = 1,
  kTFTKindButton = 2,
  kTFTKindClock = 3,
  kTFTKindPPM = 4,
  kTFTKindFilterGraph = 8,
  kTFTKindDynamicsGraph = 9,
  kTFTKindParamDisplay = 10,
  kTFTKindCompressor = 13,
  kTFTKindUpDown = 14,
  kTFTKindDisplayButton = 21,
  kTFTKindLoudness = 22,
  kTFTKind51Meter = 23,
  kTFTKindButtonList = 24,
  kTFTKindFader = 25,
  kTFTKindPicture = 27,
  kTFTKindVU = 29,
  kTFTKindShape = 1000,
  kTFTKindText = 1001,
  kTFTKindEncoder = 2000,
  kTFTKindEncoderOld = 2001,
};

// Colour roles of SetColor; kTFTRoleAll sets every role.
enum : std::uint32_t { kTFTRoleAll = 0xFFFF };

class ITFTColorFacet {
 public:
  virtual void SetColor(std::uint32_t argb, std::uint32_t role) = 0;
  // 0 for a role never set.
  virtual std::uint32_t GetColor(std::uint32_t role) = 0;

 protected:
  ~ITFTColorFacet() = default;
};

// Texts are UTF-8; a backslash starts a new line.
class ITFTTextFacet {
 public:
  virtual void SetText(const char* utf8) = 0;
  virtual const char* GetText() = 0;
  virtual void SetFontSize(std::uint32_t size) = 0;
  virtual std::uint32_t GetFontSize() = 0;
  // Layout 0 centres the text in the element, 1 puts it left, 2 right.
  virtual void SetLayout(std::uint32_t layout) = 0;
  virtual std::uint32_t GetLayout() = 0;
  // Anchor of the element's position on a 3 x 3 grid (0 top left, 4 centre, 8 bottom right).
  virtual void SetAlign(std::uint32_t align) = 0;
  virtual std::uint32_t GetAlign() = 0;

 protected:
  ~ITFTTextFacet() = default;
};

class ITFTShapeFacet {
 public:
  virtual void SetRadius(float radius) = 0;
  virtual float GetRadius() = 0;

 protected:
  ~ITFTShapeFacet() = default;
};

// One switch: the background flag facet and the colour-enable facet.
class ITFTFlagFacet {
 public:
  virtual void SetFlag(bool on) = 0;
  virtual bool GetFlag() = 0;

 protected:
  ~ITFTFlagFacet() = default;
};

class ITFTImageFacet {
 public:
  // The bytes of a picture file (PNG, BMP, JPEG...); null or 0 bytes removes the picture.
  virtual void SetImageData(const void* data, std::uint32_t count) = 0;
  virtual bool HasImage() = 0;
  virtual void SetImagePosition(std::uint32_t position) = 0;
  virtual std::uint32_t GetImagePosition() = 0;

 protected:
  ~ITFTImageFacet() = default;
};

// Facets whose operations are numbered (meters, parameter displays, compressor, display button,
// aux). Operation (op, a) keeps a under op; Operation (op, a, b) keeps b under (op, a), so a
// channel's or an index's value stays beside the others; SetOperationText keeps a text under op.
class ITFTOperationFacet {
 public:
  virtual void Operation(std::uint32_t op, std::int32_t a) = 0;
  virtual void Operation(std::uint32_t op, std::int32_t a, std::int32_t b) = 0;
  virtual void OperationFloats(std::uint32_t op, float a, float b, float c) = 0;
  virtual void SetOperationText(std::uint32_t op, const char* utf8) = 0;
  // false when the operation was never called.
  virtual bool GetValue(std::uint32_t op, std::int32_t* a) = 0;
  virtual bool GetValue(std::uint32_t op, std::int32_t a, std::int32_t* b) = 0;
  virtual bool GetFloats(std::uint32_t op, float* a, float* b, float* c) = 0;
  virtual const char* GetOperationText(std::uint32_t op) = 0;

 protected:
  ~ITFTOperationFacet() = default;
};

class ITFTClockFacet {
 public:
  // Day index 0 = Sunday ... 6 = Saturday.
  virtual void SetDayName(std::uint32_t day, const char* utf8) = 0;
  virtual const char* GetDayName(std::uint32_t day) = 0;
  virtual void SetDate(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t dayOfWeek) = 0;
  virtual void SetTime(std::uint32_t hour, std::uint32_t minute, std::uint32_t second) = 0;
  virtual void SetClockFormat(std::uint32_t format) = 0;
  virtual void SetDateFormat(std::uint32_t format) = 0;
  virtual void SetOptions(std::uint32_t options) = 0;
  virtual void GetDate(std::uint32_t* year, std::uint32_t* month, std::uint32_t* day, std::uint32_t* dayOfWeek) = 0;
  virtual void GetTime(std::uint32_t* hour, std::uint32_t* minute, std::uint32_t* second) = 0;
  virtual std::uint32_t GetClockFormat() = 0;
  virtual std::uint32_t GetDateFormat() = 0;
  virtual std::uint32_t GetOptions() = 0;

 protected:
  ~ITFTClockFacet() = default;
};

// The equaliser graph's seven bands.
class ITFTEqualizerFacet {
 public:
  virtual void SetBandColor(std::uint32_t band, std::uint32_t argb) = 0;
  virtual void SetBand(std::uint32_t band, std::uint32_t word) = 0;
  virtual void SetDisplayOnly(bool on) = 0;
  virtual std::uint32_t GetBandColor(std::uint32_t band) = 0;
  virtual std::uint32_t GetBand(std::uint32_t band) = 0;
  virtual bool GetDisplayOnly() = 0;

 protected:
  ~ITFTEqualizerFacet() = default;
};

// The button list's grid; buttons count from 1.
class ITFTButtonGridFacet {
 public:
  virtual void SetButtonSize(float width, float height) = 0;
  virtual void SetSpacing(float x, float y) = 0;
  virtual void SetGrid(std::uint32_t columns, std::uint32_t rows) = 0;
  virtual void SetPageMarker(std::int32_t a, std::int32_t b) = 0;
  virtual void SetButtonBackgroundFlag(std::uint32_t button, bool on) = 0;
  virtual void SetButtonFontSize(std::uint32_t button, std::uint32_t size) = 0;
  virtual void SetButtonEnabled(std::uint32_t button, bool on) = 0;
  virtual void SetButtonColor(std::uint32_t button, std::uint32_t argb) = 0;
  virtual void SetButtonText(std::uint32_t button, const char* utf8) = 0;
  virtual void GetGrid(std::uint32_t* columns, std::uint32_t* rows) = 0;
  virtual bool GetButtonEnabled(std::uint32_t button) = 0;
  virtual const char* GetButtonText(std::uint32_t button) = 0;

 protected:
  ~ITFTButtonGridFacet() = default;
};

// Encoder, aux and slider: sub-facets 0 (name), 1 (value) and 7 (unit) are text facets; the
// numbered operations (8: three floats) are those of ITFTOperationFacet.
class ITFTEncoderFacet {
 public:
  virtual ITFTTextFacet* GetTextFacet(std::uint32_t subFacet) = 0;
  virtual ITFTOperationFacet* GetOperations() = 0;

 protected:
  ~ITFTEncoderFacet() = default;
};

class ITFTRenderElement {
 public:
  virtual void SetPos(float x, float y) = 0;
  virtual void SetSize(float width, float height) = 0;
  virtual float GetX() = 0;
  virtual float GetY() = 0;
  virtual float GetWidth() = 0;
  virtual float GetHeight() = 0;
  virtual void SetDepth(float depth) = 0;
  virtual float GetDepth() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool GetVisible() = 0;
  virtual std::uint32_t GetKind() = 0;
  virtual ITFTRenderElement* GetParent() = 0;
  virtual std::uint32_t GetChildCount() = 0;
  virtual ITFTRenderElement* GetChild(std::uint32_t index) = 0;
  // Facets; null where the kind offers none.
  virtual ITFTColorFacet* GetColorFacet() = 0;
  virtual ITFTTextFacet* GetTextFacet() = 0;
  virtual ITFTShapeFacet* GetShapeFacet() = 0;
  virtual ITFTFlagFacet* GetBackgroundFlagFacet() = 0;
  virtual ITFTFlagFacet* GetColorEnableFacet() = 0;
  virtual ITFTImageFacet* GetImageFacet() = 0;
  virtual ITFTClockFacet* GetClockFacet() = 0;
  virtual ITFTEqualizerFacet* GetEqualizerFacet() = 0;
  virtual ITFTButtonGridFacet* GetButtonGridFacet() = 0;
  virtual ITFTEncoderFacet* GetEncoderFacet() = 0;
  // Meter (4, 29), 5.1 meter (23), loudness (22), parameter display (10), compressor (13),
  // display button (21) and aux (2000, 2001) facets.
  virtual ITFTOperationFacet* GetOperationFacet() = 0;
  // Removes the element and its subtree from the window. Every removed element fires its destroy
  // signal first; a slot may disconnect and delete itself inside the call. The window's root
  // element stays: its Release removes its children only.
  virtual void Release() = 0;
  virtual Qrb::Signalslot::ISignal* GetDestroySignal() = 0;

 protected:
  ~ITFTRenderElement() = default;
};

class ITFTRenderElementFactory {
 public:
  // A new child of parent (the root when parent is null) of the kind; kinds 16, 32 and 33 make
  // 10, 8 and 9, an unknown kind a label. Null when parent belongs to another window.
  virtual ITFTRenderElement* CreateElement(std::uint32_t kind, ITFTRenderElement* parent) = 0;

 protected:
  ~ITFTRenderElementFactory() = default;
};

class ITFTRenderWindow {
 public:
  virtual void SetSize(std::uint32_t width, std::uint32_t height) = 0;
  virtual std::uint32_t GetWidth() = 0;
  virtual std::uint32_t GetHeight() = 0;
  virtual void SetViewBox(float left, float right, float top, float bottom) = 0;
  virtual void SetScale(float x, float y) = 0;
  // Paints when anything changed and copies width x height 32-bit pixels (0xAARRGGBB in memory
  // order), rows bottom-up. 0 when copied; 1 without a buffer, 2 when size is too small.
  virtual std::uint32_t ReadPixels(void* buffer, std::uint32_t size) = 0;
  // 8-bit text.
  virtual const char* GetRendererName() = 0;
  virtual ITFTRenderElement* GetRootElement() = 0;
  virtual void DefineColor(std::uint32_t argb, std::uint32_t colorCodeID) = 0;
  virtual void CommitColors() = 0;
  // The colour committed under the code ID; false when there is none.
  virtual bool GetDefinedColor(std::uint32_t colorCodeID, std::uint32_t* argb) = 0;
  // A font file's bytes; a handle, 0 when refused.
  virtual std::uint32_t AddFont(const void* data, std::uint32_t count) = 0;
  virtual void RemoveFont(std::uint32_t handle) = 0;
  virtual ITFTRenderElementFactory* GetElementFactory() = 0;
  virtual std::uint32_t GetFlags() = 0;

 protected:
  ~ITFTRenderWindow() = default;
};

// The entry points. Flags 4 asks for software rendering; this renderer always paints in software
// and only logs the flags.
ITFTRenderWindow* CreateTFTOffScreen(std::uint32_t width, std::uint32_t height, std::uint32_t flags);
void DestroyTFTWindow(ITFTRenderWindow* window);
// Kept for the callers that hand over a shader compiler; this renderer needs none.
void SetD3DCompilerDll(const wchar_t* path);

// Hands every later call on the window, its elements and their facets to record, one line
// each, in order ("W.SetSize(900,900)", "3.SetPos(1,2)", "3.text.SetText(\"A\")",
// "W.CreateElement(1,0)" for a child of the root "R", "3.Destroyed()"). Null stops it.
void SetTFTCallRecorder(ITFTRenderWindow* window, void (*record)(void* context, const char* line),
                        void* context);

}  // namespace Qrbtft
