/*
 * Keeps a tree of TFT elements and paints it with QPainter into an image in memory, which
 * ReadPixels copies out bottom row first. One element class serves all kinds and hands out facet
 * interfaces according to its kind; the window owns the root and is also the element factory.
 * Setters store their values and mark the window dirty, and painting waits until pixels are read.
 * Releasing an element takes its whole subtree, with the destroy signals sent before anything is
 * deleted. Window and elements share one recorder, which can write their calls as text lines.
 */
#include "QRBTFT/TFTRender.h"

#include "QRBUtil/SignalSlot.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Qrbtft {

namespace {

using Qrb::Signalslot::ISignal;
using Qrb::Signalslot::ISlot;

// AddFont refuses data larger than this, 16,777,216 bytes, and answers 0.
constexpr std::uint32_t kTFTFontLimit = 16u * 1024u * 1024u;
// A role's place here is its index in an element's colors_, so role 4 is colors_[4], but role 101
// is colors_[5] and role 102 colors_[6]. The paint functions use those indexes directly, so
// reordering this array would change what they draw.
constexpr std::array<std::uint32_t, 7> kTFTRoles{0, 1, 2, 3, 4, 101, 102};
// The smallest font, in pixels, a text shrinks to so that it fits its box.
constexpr int kTFTSmallestTextPixels = 8;

int TFTRoleIndex(std::uint32_t role) {
  for (std::size_t i = 0; i < kTFTRoles.size(); ++i)
    if (kTFTRoles[i] == role) return static_cast<int>(i);
  return -1;
}

// Folds the codes 16, 32 and 33 into the kinds that draw them and turns an unknown code into a
// label, so a created element has a kind that Paint can handle. The root alone bypasses this and
// is built with kind 0.
std::uint32_t TFTEffectiveKind(std::uint32_t kind) {
  switch (kind) {
    case 16: return kTFTKindParamDisplay;
    case 32: return kTFTKindFilterGraph;
    case 33: return kTFTKindDynamicsGraph;
    case kTFTKindLabel: case kTFTKindButton: case kTFTKindClock: case kTFTKindPPM:
    case kTFTKindFilterGraph: case kTFTKindDynamicsGraph: case kTFTKindParamDisplay:
    case kTFTKindCompressor: case kTFTKindUpDown: case kTFTKindDisplayButton:
    case kTFTKindLoudness: case kTFTKind51Meter: case kTFTKindButtonList: case kTFTKindFader:
    case kTFTKindPicture: case kTFTKindVU: case kTFTKindShape: case kTFTKindText:
    case kTFTKindEncoder: case kTFTKindEncoderOld:
      return kind;
    default: return kTFTKindLabel;
  }
}

QColor TFTColor(std::uint32_t argb) {
  return QColor::fromRgba(static_cast<QRgb>(argb));
}

// Looks at the alpha byte only: 0x00FF0000 counts as not visible although it has red in it. The
// painters treat such a colour as not given and take a default or draw nothing.
bool TFTVisibleColor(std::uint32_t argb) { return (argb >> 24) != 0; }

// The slots of one element's destroy signal, in connection order.
class TTFTDestroySignal final : public ISignal {
 public:
  // Disconnect takes the slot off the list before it returns, so the loop ends. Slots still
  // connected learn that the signal is going away.
  ~TTFTDestroySignal() override {
    while (!slots_.empty()) Disconnect(slots_.front());
  }
  // The slot is listed before it is called back. If its Connect calls this one again, it is found
  // in the list and the recursion stops there.
  void Connect(ISlot* slot) override {
    if (!slot || std::find(slots_.begin(), slots_.end(), slot) != slots_.end()) return;
    slots_.push_back(slot);
    slot->Connect(this);
  }
  // Erasing comes before the callback for the same reason: a slot that answers by disconnecting
  // again is no longer found.
  void Disconnect(ISlot* slot) override {
    auto found = std::find(slots_.begin(), slots_.end(), slot);
    if (found == slots_.end()) return;
    slots_.erase(found);
    slot->Disconnect(this);
  }
  // Over a copy: a slot may disconnect or delete itself, or another slot, while it is called.
  void Emit() {
    const std::vector<ISlot*> current = slots_;
    // The lookup in the live list skips a slot that an earlier one removed, whose pointer may
    // already be dead. A slot connected during the loop is not in the copy and does not hear this
    // emission.
    for (ISlot* slot : current)
      if (std::find(slots_.begin(), slots_.end(), slot) != slots_.end()) slot->Invoke(0, 0);
  }

 private:
  std::vector<ISlot*> slots_;
};

// Writes one line per call while a recorder is installed: "W." for the window, "R." for its
// root, else the element's creation number, then the call and its arguments.
struct TTFTRecorder {
  // Null means that no recorder is installed; Note then returns before it builds any text.
  void (*record)(void* context, const char* line) = nullptr;
  void* context = nullptr;

  // Null is written as an empty pair of quotes, the same as an empty string.
  static void Append(std::string& line, const char* text) {
    line += '"';
    line += text ? text : "";
    line += '"';
  }
  static void Append(std::string& line, bool value) { line += value ? "true" : "false"; }
  // %g gives up to six significant digits and drops trailing zeros: 2.0 becomes 2, 0.5 stays 0.5
  // and 1234567 becomes 1.23457e+06.
  static void Append(std::string& line, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    line += text;
  }
  static void Append(std::string& line, std::uint32_t value) { line += std::to_string(value); }
  static void Append(std::string& line, std::int32_t value) { line += std::to_string(value); }

  // Note(3, "SetPos", 1.5f, 2.0f) writes 3.SetPos(1.5,2). The fold puts a comma before each
  // argument but the first and picks the Append overload by type. The line lives only until the
  // callback returns, so a receiver that keeps it must copy it.
  template <class... A>
  void Note(std::int64_t who, const char* what, const A&... args) {
    if (!record) return;
    std::string line = who < 0 ? std::string("W") : who == 0 ? std::string("R") : std::to_string(who);
    line += '.';
    line += what;
    line += '(';
    bool first = true;
    ((line += first ? "" : ",", first = false, Append(line, args)), ...);
    line += ')';
    record(context, line.c_str());
  }
};

class TTFTWindow;

struct TTFTTextData {
  std::string text;
  // Not pixels: PaintText multiplies by the vertical cell size and 0.45, so 9 at the default 3.6
  // pixels per unit gives 14.58, rounded to 15.
  std::uint32_t fontSize = 9;
  // In a box, 1 sets the text left and 2 right; any other value centres it.
  std::uint32_t layout = 0;
  // Used for anchored text only: 0 to 8 number a grid of three by three anchor points row by row,
  // and larger values count as 0.
  std::uint32_t align = 0;
};

class TTFTElement;

// A text facet over text data that the element owns (its own text or an encoder sub-text).
class TTFTSubText final : public ITFTTextFacet {
 public:
  // Only pointers are kept. Owner and data must outlive the facet, which holds because the element
  // has the data and the facet as members; the label must be a string that lasts, such as a
  // literal.
  TTFTSubText(TTFTElement* owner, TTFTTextData* data, const char* label)
      : owner_(owner), data_(data), label_(label) {}
  void SetText(const char* utf8) override;
  const char* GetText() override { return data_->text.c_str(); }
  void SetFontSize(std::uint32_t size) override;
  std::uint32_t GetFontSize() override { return data_->fontSize; }
  void SetLayout(std::uint32_t layout) override;
  std::uint32_t GetLayout() override { return data_->layout; }
  void SetAlign(std::uint32_t align) override;
  std::uint32_t GetAlign() override { return data_->align; }

 private:
  TTFTElement* owner_;
  TTFTTextData* data_;
  const char* label_;
};

// One store for each form of call, so the same op can hold a single value, pairs, floats and a
// text side by side. Pairs are keyed by op and first argument together.
struct TTFTOperationValues {
  std::map<std::uint32_t, std::int32_t> single;
  std::map<std::pair<std::uint32_t, std::int32_t>, std::int32_t> pairs;
  std::map<std::uint32_t, std::array<float, 3>> floats;
  std::map<std::uint32_t, std::string> texts;
};

// The clock's hands are drawn from hour, minute and second; the other fields are kept for the
// getters.
struct TTFTClockData {
  std::array<std::string, 7> dayNames;
  std::uint32_t year = 0, month = 0, day = 0, dayOfWeek = 0;
  std::uint32_t hour = 0, minute = 0, second = 0;
  std::uint32_t clockFormat = 0, dateFormat = 0, options = 0;
};

struct TTFTGridButton {
  bool background = false;
  bool enabled = false;
  std::uint32_t fontSize = 9;
  std::uint32_t color = 0;
  std::string text;
};

struct TTFTGridData {
  float buttonWidth = 0, buttonHeight = 0, spaceX = 0, spaceY = 0;
  std::uint32_t columns = 0, rows = 0;
  std::int32_t markerA = 0, markerB = 0;
  std::vector<TTFTGridButton> buttons;  // index n - 1
  // Numbers start at 1, and the caller must have ruled out 0, which would index before the start.
  // On an empty list, Button(5) creates five entries and returns the last. Growing may move the
  // entries, so the reference must not be kept.
  TTFTGridButton& Button(std::uint32_t n) {
    if (buttons.size() < n) buttons.resize(n);
    return buttons[n - 1];
  }
};

// One element of any kind; the facets it offers depend on its kind.
class TTFTElement final : public ITFTRenderElement,
                          public ITFTColorFacet,
                          public ITFTShapeFacet,
                          public ITFTImageFacet,
                          public ITFTOperationFacet,
                          public ITFTClockFacet,
                          public ITFTEqualizerFacet,
                          public ITFTButtonGridFacet,
                          public ITFTEncoderFacet {
 public:
  // The facets receive the addresses of this element's own members, so an element must not be
  // copied or moved; its facets would still point into the old one. The root comes with serial 0,
  // no parent and kind 0.
  TTFTElement(TTFTWindow* window, TTFTRecorder* recorder, std::int64_t serial, TTFTElement* parent,
              std::uint32_t kind)
      : window_(window), recorder_(recorder), serial_(serial), parent_(parent), kind_(kind), text_(this, &textData_, "text"),
        nameText_(this, &nameData_, "name"), valueText_(this, &valueData_, "value"),
        unitText_(this, &unitData_, "unit"), backgroundFlag_(this, &background_, "background"),
        colorEnableFlag_(this, &colorEnable_, "colorEnable") {
    if (kind_ == kTFTKindText) textData_.align = 0;
  }
  ~TTFTElement() = default;

  void Changed();

  // ITFTRenderElement
  void SetPos(float x, float y) override {
    // The call is recorded before the test for a change, so the record also shows repeats that
    // cause no repaint. The position is relative to the parent and in view units, which Paint
    // turns into pixels.
    recorder_->Note(serial_, "SetPos", x, y);
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    Changed();
  }
  void SetSize(float width, float height) override {
    recorder_->Note(serial_, "SetSize", width, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Changed();
  }
  float GetX() override { return x_; }
  float GetY() override { return y_; }
  float GetWidth() override { return width_; }
  float GetHeight() override { return height_; }
  void SetDepth(float depth) override {
    recorder_->Note(serial_, "SetDepth", depth);
    if (depth == depth_) return;
    depth_ = depth;
    Changed();
  }
  float GetDepth() override { return depth_; }
  void SetVisible(bool visible) override {
    recorder_->Note(serial_, "SetVisible", visible);
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
  }
  bool GetVisible() override { return visible_; }
  std::uint32_t GetKind() override { return kind_; }
  ITFTRenderElement* GetParent() override { return parent_; }
  std::uint32_t GetChildCount() override { return static_cast<std::uint32_t>(children_.size()); }
  // Children are indexed in the order of their creation, not by depth. An index past the end gives
  // null.
  ITFTRenderElement* GetChild(std::uint32_t index) override {
    return index < children_.size() ? children_[index] : nullptr;
  }
  // The facet getters answer null when the kind lacks the ability, so callers have to test the
  // result. The root, kind 0, has no facet at all.
  ITFTColorFacet* GetColorFacet() override { return kind_ != 0 ? this : nullptr; }
  ITFTTextFacet* GetTextFacet() override { return HasText() ? &text_ : nullptr; }
  ITFTShapeFacet* GetShapeFacet() override {
    return kind_ == kTFTKindLabel || kind_ == kTFTKindButton || kind_ == kTFTKindShape ||
                   kind_ == kTFTKindUpDown || kind_ == kTFTKindDisplayButton
               ? this : nullptr;
  }
  ITFTFlagFacet* GetBackgroundFlagFacet() override {
    return kind_ == kTFTKindLabel || kind_ == kTFTKindButton || kind_ == kTFTKindUpDown ||
                   kind_ == kTFTKindDisplayButton || kind_ == kTFTKindButtonList
               ? &backgroundFlag_ : nullptr;
  }
  ITFTFlagFacet* GetColorEnableFacet() override {
    return kind_ == kTFTKindLabel || kind_ == kTFTKindButton ? &colorEnableFlag_ : nullptr;
  }
  ITFTImageFacet* GetImageFacet() override { return kind_ == kTFTKindPicture ? this : nullptr; }
  ITFTClockFacet* GetClockFacet() override { return kind_ == kTFTKindClock ? this : nullptr; }
  ITFTEqualizerFacet* GetEqualizerFacet() override {
    return kind_ == kTFTKindFilterGraph ? this : nullptr;
  }
  ITFTButtonGridFacet* GetButtonGridFacet() override {
    return kind_ == kTFTKindButtonList ? this : nullptr;
  }
  ITFTEncoderFacet* GetEncoderFacet() override { return IsEncoder() ? this : nullptr; }
  ITFTOperationFacet* GetOperationFacet() override {
    switch (kind_) {
      case kTFTKindPPM: case kTFTKindVU: case kTFTKind51Meter: case kTFTKindLoudness:
      case kTFTKindParamDisplay: case kTFTKindCompressor: case kTFTKindDisplayButton:
      case kTFTKindEncoder: case kTFTKindEncoderOld:
        return this;
      default: return nullptr;
    }
  }
  void Release() override;
  ISignal* GetDestroySignal() override { return &destroySignal_; }
  // The record line comes before the slots run, so calls made from a slot appear after it.
  void EmitDestroy() {
    recorder_->Note(serial_, "Destroyed");
    destroySignal_.Emit();
  }

  // ITFTColorFacet
  void SetColor(std::uint32_t argb, std::uint32_t role) override {
    recorder_->Note(serial_, "SetColor", argb, role);
    bool changed = false;
    // kTFTRoleAll writes all seven slots and any other role only its own. An unknown role matches
    // nothing and causes no repaint.
    for (std::size_t i = 0; i < kTFTRoles.size(); ++i) {
      if ((role == kTFTRoleAll || kTFTRoles[i] == role) && colors_[i] != argb) {
        colors_[i] = argb;
        changed = true;
      }
    }
    if (changed) Changed();
  }
  std::uint32_t GetColor(std::uint32_t role) override {
    // An unknown role reads as 0, the same as a colour that was never set.
    const int index = TFTRoleIndex(role);
    return index < 0 ? 0 : colors_[static_cast<std::size_t>(index)];
  }

  // ITFTShapeFacet
  void SetRadius(float radius) override {
    recorder_->Note(serial_, "SetRadius", radius);
    if (radius == radius_) return;
    radius_ = radius;
    Changed();
  }
  float GetRadius() override { return radius_; }

  // ITFTImageFacet
  void SetImageData(const void* data, std::uint32_t count) override {
    recorder_->Note(serial_, "SetImageData", count);
    // Null, empty or undecodable data leaves a null image, so a failed load removes the earlier
    // picture. Qt recognises the format from the bytes themselves. Only the byte count is
    // recorded.
    QImage image;
    if (data && count > 0)
      image.loadFromData(QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(count)));
    image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Changed();
  }
  bool HasImage() override { return !image_.isNull(); }
  void SetImagePosition(std::uint32_t position) override {
    recorder_->Note(serial_, "SetImagePosition", position);
    if (position == imagePosition_) return;
    imagePosition_ = position;
    Changed();
  }
  std::uint32_t GetImagePosition() override { return imagePosition_; }

  // ITFTOperationFacet
  void Operation(std::uint32_t op, std::int32_t a) override {
    recorder_->Note(serial_, "Operation", op, a);
    // try_emplace inserts only when op is new. A new entry counts as a change even if its value is
    // 0, because GetValue answers true for it from now on.
    auto [it, added] = operations_.single.try_emplace(op, a);
    if (!added && it->second == a) return;
    it->second = a;
    Changed();
  }
  void Operation(std::uint32_t op, std::int32_t a, std::int32_t b) override {
    recorder_->Note(serial_, "Operation", op, a, b);
    // The key is op with a, so (5, 1, 20) and (5, 2, 30) are kept side by side, while (5, 1, 40)
    // replaces the first.
    auto [it, added] = operations_.pairs.try_emplace({op, a}, b);
    if (!added && it->second == b) return;
    it->second = b;
    Changed();
  }
  void OperationFloats(std::uint32_t op, float a, float b, float c) override {
    recorder_->Note(serial_, "OperationFloats", op, a, b, c);
    const std::array<float, 3> values{a, b, c};
    auto [it, added] = operations_.floats.try_emplace(op, values);
    if (!added && it->second == values) return;
    it->second = values;
    Changed();
  }
  void SetOperationText(std::uint32_t op, const char* utf8) override {
    recorder_->Note(serial_, "SetOperationText", op, utf8);
    // The lookup creates an empty entry before the comparison. After a first call with null,
    // GetOperationText therefore answers an empty string instead of null, though nothing is
    // repainted.
    std::string& text = operations_.texts[op];
    const std::string value = utf8 ? utf8 : "";
    if (text == value) return;
    text = value;
    Changed();
  }
  bool GetValue(std::uint32_t op, std::int32_t* a) override {
    // False means that op was never set, and the output is then left alone. The pointer may be
    // null if only that answer is wanted.
    auto it = operations_.single.find(op);
    if (it == operations_.single.end()) return false;
    if (a) *a = it->second;
    return true;
  }
  bool GetValue(std::uint32_t op, std::int32_t a, std::int32_t* b) override {
    auto it = operations_.pairs.find({op, a});
    if (it == operations_.pairs.end()) return false;
    if (b) *b = it->second;
    return true;
  }
  bool GetFloats(std::uint32_t op, float* a, float* b, float* c) override {
    auto it = operations_.floats.find(op);
    if (it == operations_.floats.end()) return false;
    if (a) *a = it->second[0];
    if (b) *b = it->second[1];
    if (c) *c = it->second[2];
    return true;
  }
  const char* GetOperationText(std::uint32_t op) override {
    // The pointer leads into the stored string and holds until that text is set to another value
    // or the element is deleted.
    auto it = operations_.texts.find(op);
    return it == operations_.texts.end() ? nullptr : it->second.c_str();
  }

  // ITFTClockFacet
  void SetDayName(std::uint32_t day, const char* utf8) override {
    recorder_->Note(serial_, "SetDayName", day, utf8);
    // Days run from 0 to 6; others are recorded but not stored.
    if (day >= 7) return;
    clock_.dayNames[day] = utf8 ? utf8 : "";
    Changed();
  }
  const char* GetDayName(std::uint32_t day) override {
    return day < 7 ? clock_.dayNames[day].c_str() : "";
  }
  void SetDate(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t dayOfWeek) override {
    // Date and time are stored without a range check and always ask for a repaint, even when the
    // values are the same.
    recorder_->Note(serial_, "SetDate", year, month, day, dayOfWeek);
    clock_.year = year;
    clock_.month = month;
    clock_.day = day;
    clock_.dayOfWeek = dayOfWeek;
    Changed();
  }
  void SetTime(std::uint32_t hour, std::uint32_t minute, std::uint32_t second) override {
    recorder_->Note(serial_, "SetTime", hour, minute, second);
    clock_.hour = hour;
    clock_.minute = minute;
    clock_.second = second;
    Changed();
  }
  void SetClockFormat(std::uint32_t format) override { recorder_->Note(serial_, "SetClockFormat", format); clock_.clockFormat = format; Changed(); }
  void SetDateFormat(std::uint32_t format) override { recorder_->Note(serial_, "SetDateFormat", format); clock_.dateFormat = format; Changed(); }
  void SetOptions(std::uint32_t options) override { recorder_->Note(serial_, "SetOptions", options); clock_.options = options; Changed(); }
  void GetDate(std::uint32_t* year, std::uint32_t* month, std::uint32_t* day, std::uint32_t* dayOfWeek) override {
    if (year) *year = clock_.year;
    if (month) *month = clock_.month;
    if (day) *day = clock_.day;
    if (dayOfWeek) *dayOfWeek = clock_.dayOfWeek;
  }
  void GetTime(std::uint32_t* hour, std::uint32_t* minute, std::uint32_t* second) override {
    if (hour) *hour = clock_.hour;
    if (minute) *minute = clock_.minute;
    if (second) *second = clock_.second;
  }
  std::uint32_t GetClockFormat() override { return clock_.clockFormat; }
  std::uint32_t GetDateFormat() override { return clock_.dateFormat; }
  std::uint32_t GetOptions() override { return clock_.options; }

  // ITFTEqualizerFacet
  void SetBandColor(std::uint32_t band, std::uint32_t argb) override {
    recorder_->Note(serial_, "SetBandColor", band, argb);
    // Both band arrays have seven entries, 0 to 6. Calls for other bands appear in the record and
    // change nothing, and the getters answer 0 for them.
    if (band >= bandColors_.size()) return;
    bandColors_[band] = argb;
    Changed();
  }
  void SetBand(std::uint32_t band, std::uint32_t word) override {
    recorder_->Note(serial_, "SetBand", band, word);
    if (band >= bands_.size()) return;
    bands_[band] = word;
    Changed();
  }
  void SetDisplayOnly(bool on) override { recorder_->Note(serial_, "SetDisplayOnly", on); displayOnly_ = on; Changed(); }
  std::uint32_t GetBandColor(std::uint32_t band) override {
    return band < bandColors_.size() ? bandColors_[band] : 0;
  }
  std::uint32_t GetBand(std::uint32_t band) override { return band < bands_.size() ? bands_[band] : 0; }
  bool GetDisplayOnly() override { return displayOnly_; }

  // ITFTButtonGridFacet
  void SetButtonSize(float width, float height) override {
    recorder_->Note(serial_, "SetButtonSize", width, height);
    grid_.buttonWidth = width;
    grid_.buttonHeight = height;
    Changed();
  }
  void SetSpacing(float x, float y) override {
    recorder_->Note(serial_, "SetSpacing", x, y);
    grid_.spaceX = x;
    grid_.spaceY = y;
    Changed();
  }
  void SetGrid(std::uint32_t columns, std::uint32_t rows) override {
    recorder_->Note(serial_, "SetGrid", columns, rows);
    // A grid beyond any screen is clipped to what a TFT could show.
    grid_.columns = std::min(columns, 64u);
    grid_.rows = std::min(rows, 64u);
    Changed();
  }
  void SetPageMarker(std::int32_t a, std::int32_t b) override {
    recorder_->Note(serial_, "SetPageMarker", a, b);
    grid_.markerA = a;
    grid_.markerB = b;
    Changed();
  }
  void SetButtonBackgroundFlag(std::uint32_t button, bool on) override {
    recorder_->Note(serial_, "SetButtonBackgroundFlag", button, on);
    // The button setters share this pattern: record, drop a number outside 1 to 4096, then let
    // Button create missing entries. The current grid is not consulted, so buttons may be filled
    // in before SetGrid is called.
    if (!ValidButton(button)) return;
    grid_.Button(button).background = on;
    Changed();
  }
  void SetButtonFontSize(std::uint32_t button, std::uint32_t size) override {
    recorder_->Note(serial_, "SetButtonFontSize", button, size);
    if (!ValidButton(button)) return;
    grid_.Button(button).fontSize = size;
    Changed();
  }
  void SetButtonEnabled(std::uint32_t button, bool on) override {
    recorder_->Note(serial_, "SetButtonEnabled", button, on);
    if (!ValidButton(button)) return;
    grid_.Button(button).enabled = on;
    Changed();
  }
  void SetButtonColor(std::uint32_t button, std::uint32_t argb) override {
    recorder_->Note(serial_, "SetButtonColor", button, argb);
    if (!ValidButton(button)) return;
    grid_.Button(button).color = argb;
    Changed();
  }
  void SetButtonText(std::uint32_t button, const char* utf8) override {
    recorder_->Note(serial_, "SetButtonText", button, utf8);
    if (!ValidButton(button)) return;
    grid_.Button(button).text = utf8 ? utf8 : "";
    Changed();
  }
  void GetGrid(std::uint32_t* columns, std::uint32_t* rows) override {
    if (columns) *columns = grid_.columns;
    if (rows) *rows = grid_.rows;
  }
  bool GetButtonEnabled(std::uint32_t button) override {
    // The getters test the range themselves rather than call Button, so asking about a button
    // never creates one.
    return button >= 1 && button <= grid_.buttons.size() && grid_.buttons[button - 1].enabled;
  }
  const char* GetButtonText(std::uint32_t button) override {
    return button >= 1 && button <= grid_.buttons.size() ? grid_.buttons[button - 1].text.c_str() : "";
  }

  // ITFTEncoderFacet
  ITFTTextFacet* GetTextFacet(std::uint32_t subFacet) override {
    // These are the texts PaintEncoder draws. GetTextFacet without an argument returns a different
    // one, the element's own text.
    switch (subFacet) {
      case 0: return &nameText_;
      case 1: return &valueText_;
      case 7: return &unitText_;
      default: return nullptr;
    }
  }
  ITFTOperationFacet* GetOperations() override { return this; }

  void Paint(QPainter& painter, float originX, float originY);

  TTFTWindow* window_;
  TTFTRecorder* recorder_;
  std::int64_t serial_;
  // Null for the root only.
  TTFTElement* parent_;
  // Plain pointers in order of creation. The element's destructor does not delete them;
  // ReleaseElement collects the whole subtree and does it.
  std::vector<TTFTElement*> children_;
  // Set for a whole subtree before its destroy signals go out. It stops a second release of these
  // elements and the creation of children under them.
  bool dying_ = false;

 private:
  class TFlag final : public ITFTFlagFacet {
   public:
    TFlag(TTFTElement* owner, bool* value, const char* label) : owner_(owner), value_(value), label_(label) {}
    void SetFlag(bool on) override {
      // Note would return by itself without a recorder; testing here saves building the joined
      // name for nothing.
      if (owner_->recorder_->record)
        owner_->recorder_->Note(owner_->serial_, (std::string(label_) + ".SetFlag").c_str(), on);
      if (*value_ == on) return;
      *value_ = on;
      owner_->Changed();
    }
    bool GetFlag() override { return *value_; }

   private:
    TTFTElement* owner_;
    bool* value_;
    const char* label_;
  };

  // 64 times 64 is 4096, the number of the last button in the largest grid SetGrid allows: row 63,
  // column 63 gives 63 * 64 + 63 + 1.
  static bool ValidButton(std::uint32_t button) { return button >= 1 && button <= 64u * 64u; }
  bool IsEncoder() const { return kind_ == kTFTKindEncoder || kind_ == kTFTKindEncoderOld; }
  bool HasText() const { return kind_ != 0 && kind_ != kTFTKindShape && kind_ != kTFTKindPicture; }

  void PaintText(QPainter& painter, const QRectF& rect, const TTFTTextData& data, std::uint32_t argb,
                 bool anchored);
  void PaintMeter(QPainter& painter, const QRectF& rect);
  void PaintClock(QPainter& painter, const QRectF& rect);
  void PaintGrid(QPainter& painter, const QRectF& rect);
  void PaintEncoder(QPainter& painter, const QRectF& rect);

  std::uint32_t kind_;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0, depth_ = 0, radius_ = 0;
  bool visible_ = true;
  bool background_ = true;
  // When off, label-like kinds draw no fill, and a button without a text colour then writes in
  // white, having no face to contrast with.
  bool colorEnable_ = true;
  bool displayOnly_ = false;
  // Ordered as in kTFTRoles. The zero start value has no alpha and so reads as not given.
  std::array<std::uint32_t, 7> colors_{};
  TTFTTextData textData_, nameData_, valueData_, unitData_;
  TTFTSubText text_, nameText_, valueText_, unitText_;
  TFlag backgroundFlag_, colorEnableFlag_;
  QImage image_;
  std::uint32_t imagePosition_ = 0;
  TTFTOperationValues operations_;
  TTFTClockData clock_;
  std::array<std::uint32_t, 7> bandColors_{};
  std::array<std::uint32_t, 7> bands_{};
  TTFTGridData grid_;
  TTFTDestroySignal destroySignal_;

  friend class TTFTSubText;
};

class TTFTWindow final : public ITFTRenderWindow, public ITFTRenderElementFactory {
 public:
  TTFTWindow(std::uint32_t width, std::uint32_t height, std::uint32_t flags)
      : width_(width), height_(height), flags_(flags), root_(new TTFTElement(this, &recorder_, 0, nullptr, 0)) {}
  // Releasing the root only empties it, so the root itself is deleted afterwards. Both happen in
  // the destructor's body, while the recorder and the other members that ReleaseElement and the
  // destroy slots may use still exist.
  ~TTFTWindow() {
    root_->Release();
    delete root_;
    for (const auto& font : fonts_) QFontDatabase::removeApplicationFont(font.first - 1);
  }
  TTFTWindow(const TTFTWindow&) = delete;
  TTFTWindow& operator=(const TTFTWindow&) = delete;

  void SetSize(std::uint32_t width, std::uint32_t height) override {
    recorder_.Note(-1, "SetSize", width, height);
    // Beyond 16384 pixels a side a frame would not fit in memory.
    width = std::min(width, 16384u);
    height = std::min(height, 16384u);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    dirty_ = true;
  }
  std::uint32_t GetWidth() override { return width_; }
  std::uint32_t GetHeight() override { return height_; }
  // Left and top move the origin, while the two spans set the scale through CellX and CellY. The
  // window's size in pixels plays no part in either.
  void SetViewBox(float left, float right, float top, float bottom) override {
    recorder_.Note(-1, "SetViewBox", left, right, top, bottom);
    const std::array<float, 4> box{left, right, top, bottom};
    if (box == viewBox_) return;
    viewBox_ = box;
    dirty_ = true;
  }
  void SetScale(float x, float y) override {
    recorder_.Note(-1, "SetScale", x, y);
    if (x == scaleX_ && y == scaleY_) return;
    scaleX_ = x;
    scaleY_ = y;
    dirty_ = true;
  }
  std::uint32_t ReadPixels(void* buffer, std::uint32_t size) override;
  const char* GetRendererName() override { return "QRB TFT software renderer (QPainter)"; }
  ITFTRenderElement* GetRootElement() override { return root_; }
  // The colour waits in pending_; GetDefinedColor does not see it before CommitColors.
  void DefineColor(std::uint32_t argb, std::uint32_t colorCodeID) override { recorder_.Note(-1, "DefineColor", argb, colorCodeID); pending_[colorCodeID] = argb; }
  void CommitColors() override {
    recorder_.Note(-1, "CommitColors");
    // The whole map is copied and pending_ is kept, so a later commit adds to the earlier
    // definitions instead of starting afresh.
    if (committed_ == pending_) return;
    committed_ = pending_;
    dirty_ = true;
  }
  bool GetDefinedColor(std::uint32_t colorCodeID, std::uint32_t* argb) override {
    auto it = committed_.find(colorCodeID);
    if (it == committed_.end()) return false;
    if (argb) *argb = it->second;
    return true;
  }
  std::uint32_t AddFont(const void* data, std::uint32_t count) override {
    recorder_.Note(-1, "AddFont", count);
    // Qt's font database needs a QGuiApplication; without one the font is refused. Every refusal
    // answers 0.
    if (!data || count == 0 || count > kTFTFontLimit || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      return 0;
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(count)));
    if (id < 0) return 0;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // Qt's font ids begin at 0, which means failure here, so the handle is the id plus 1.
    // RemoveFont and the destructor subtract it again.
    const auto handle = static_cast<std::uint32_t>(id) + 1;
    fonts_[handle] = families.isEmpty() ? QString() : families.front();
    // Cached fonts carry the family chosen before, so they have to be built anew whenever the set
    // of fonts changes.
    fontCache_.clear();
    dirty_ = true;
    return handle;
  }
  void RemoveFont(std::uint32_t handle) override {
    recorder_.Note(-1, "RemoveFont", handle);
    auto it = fonts_.find(handle);
    if (it == fonts_.end()) return;
    QFontDatabase::removeApplicationFont(static_cast<int>(handle - 1));
    fonts_.erase(it);
    fontCache_.clear();
    dirty_ = true;
  }
  ITFTRenderElementFactory* GetElementFactory() override { return this; }
  std::uint32_t GetFlags() override { return flags_; }

  ITFTRenderElement* CreateElement(std::uint32_t kind, ITFTRenderElement* parent) override {
    // Null stands for the root. The next test refuses a foreign implementation, an element of
    // another window and a parent that is being released, as when a destroy slot tries to add a
    // child. Refused calls are not recorded.
    TTFTElement* owner = parent ? dynamic_cast<TTFTElement*>(parent) : root_;
    if (!owner || owner->window_ != this || owner->dying_) return nullptr;
    // The first element gets serial 1, as 0 belongs to the root, and numbers are not used again
    // after a release. The record shows the kind as requested, while the element holds the one it
    // was mapped to.
    auto* element = new TTFTElement(this, &recorder_, ++serials_, owner, TFTEffectiveKind(kind));
    recorder_.Note(-1, "CreateElement", kind, static_cast<std::int32_t>(owner->serial_));
    owner->children_.push_back(element);
    dirty_ = true;
    return element;
  }

  void ReleaseElement(TTFTElement* element);
  const QFont& FontOfPixels(int pixels);
  // Pixels per view unit. With the default box of 0 to 250 and scale 1 this is 900 / 250 = 3.6, so
  // an element 100 units wide covers 360 pixels.
  float CellX() const { return 900.0f * scaleX_ / Span(viewBox_[0], viewBox_[1]); }
  float CellY() const { return 900.0f * scaleY_ / Span(viewBox_[2], viewBox_[3]); }

  void SetRecorder(void (*record)(void*, const char*), void* context) {
    recorder_.record = record;
    recorder_.context = context;
  }

  // Starts true so that the first ReadPixels paints.
  bool dirty_ = true;
  bool canDrawText_ = false;

 private:
  // A box with no extent counts as 1 unit wide, which keeps the cell sizes from dividing by zero.
  static float Span(float a, float b) { return std::fabs(b - a) > 1e-6f ? b - a : 1.0f; }
  void Paint();

  TTFTRecorder recorder_;
  std::int64_t serials_ = 0;
  std::uint32_t width_, height_, flags_;
  std::array<float, 4> viewBox_{0, 250, 0, 250};
  float scaleX_ = 1, scaleY_ = 1;
  TTFTElement* root_;
  std::map<std::uint32_t, std::uint32_t> pending_, committed_;
  std::map<std::uint32_t, QString> fonts_;
  std::map<int, QFont> fontCache_;
  QImage image_;
};

// The label goes in front of the method in the record, as in 3.value.SetText("12"), which tells an
// encoder's texts apart. Null is stored as an empty text.
void TTFTSubText::SetText(const char* utf8) {
  if (owner_->recorder_->record) owner_->recorder_->Note(owner_->serial_, (std::string(label_) + ".SetText").c_str(), utf8);
  const std::string value = utf8 ? utf8 : "";
  if (value == data_->text) return;
  data_->text = value;
  owner_->Changed();
}
void TTFTSubText::SetFontSize(std::uint32_t size) {
  if (owner_->recorder_->record) owner_->recorder_->Note(owner_->serial_, (std::string(label_) + ".SetFontSize").c_str(), size);
  if (size == data_->fontSize) return;
  data_->fontSize = size;
  owner_->Changed();
}
void TTFTSubText::SetLayout(std::uint32_t layout) {
  if (owner_->recorder_->record) owner_->recorder_->Note(owner_->serial_, (std::string(label_) + ".SetLayout").c_str(), layout);
  if (layout == data_->layout) return;
  data_->layout = layout;
  owner_->Changed();
}
void TTFTSubText::SetAlign(std::uint32_t align) {
  if (owner_->recorder_->record) owner_->recorder_->Note(owner_->serial_, (std::string(label_) + ".SetAlign").c_str(), align);
  if (align == data_->align) return;
  data_->align = align;
  owner_->Changed();
}

// Nothing is painted here. The flag lets any number of changes share one paint at the next
// ReadPixels.
void TTFTElement::Changed() { window_->dirty_ = true; }

// The element is normally deleted when ReleaseElement returns, so no member may be touched after
// that call.
void TTFTElement::Release() {
  recorder_->Note(serial_, "Release");
  window_->ReleaseElement(this);
}

void TTFTWindow::ReleaseElement(TTFTElement* element) {
  // A destroy slot may release an element of the subtree that is already going. Returning here
  // keeps it from being deleted twice.
  if (!element || element->dying_) return;
  // The root stays and loses only its children. Each call removes the last child from the list, so
  // the loop ends.
  if (element == root_) {
    while (!root_->children_.empty()) ReleaseElement(root_->children_.back());
    return;
  }
  // The list grows while it is walked, hence an index instead of an iterator. For A with children
  // B and C, and D under B, it becomes A, B, C, D.
  std::vector<TTFTElement*> doomed{element};
  for (std::size_t i = 0; i < doomed.size(); ++i)
    doomed.insert(doomed.end(), doomed[i]->children_.begin(), doomed[i]->children_.end());
  // The whole subtree is marked before the first slot runs, so a slot cannot release or extend any
  // part of it.
  for (TTFTElement* each : doomed) each->dying_ = true;
  // Only the top element is unlinked from its parent. Links inside the subtree stay, so that slots
  // can still walk it.
  if (TTFTElement* parent = element->parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), element));
  }
  // Every slot hears its element while the whole subtree is still there to be read.
  for (TTFTElement* each : doomed) each->EmitDestroy();
  // Parents stand before their children in the list, so going backwards deletes D, C, B and then
  // A.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) delete *it;
  dirty_ = true;
}

// One font per pixel size. Map entries do not move, so a returned reference holds until AddFont or
// RemoveFont clears the cache.
const QFont& TTFTWindow::FontOfPixels(int pixels) {
  auto it = fontCache_.find(pixels);
  if (it != fontCache_.end()) return it->second;
  QFont font;
  // The map is ordered by handle, so the font with the highest handle supplies the family. Without
  // one, Qt's default font stays.
  if (!fonts_.empty() && !fonts_.rbegin()->second.isEmpty()) font.setFamily(fonts_.rbegin()->second);
  font.setPixelSize(std::max(1, pixels));
  return fontCache_.emplace(pixels, font).first->second;
}

void TTFTWindow::Paint() {
  if (image_.width() != static_cast<int>(width_) || image_.height() != static_cast<int>(height_))
    image_ = QImage(static_cast<int>(width_), static_cast<int>(height_), QImage::Format_RGB32);
  image_.fill(Qt::black);
  // Text needs a QGuiApplication. Without it shapes are still painted, and PaintText returns at
  // once.
  canDrawText_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Subtracting the box's left and top puts that corner at pixel 0. With a box from 50 to 300, an
  // element at x 60 lands at (60 - 50) * 3.6 = 36 pixels.
  root_->Paint(painter, -viewBox_[0], -viewBox_[2]);
  painter.end();
  dirty_ = false;
}

// Answers 0 for success, 1 for a null buffer and 2 for one that is too small. A window without
// area succeeds and copies nothing.
std::uint32_t TTFTWindow::ReadPixels(void* buffer, std::uint32_t size) {
  recorder_.Note(-1, "ReadPixels", size);
  if (!buffer) return 1;
  // Four bytes per pixel without padding, which matches the 32-bit image: 250 by 100 pixels need
  // 100,000 bytes.
  const std::size_t line = static_cast<std::size_t>(width_) * 4;
  if (static_cast<std::size_t>(size) < line * height_) return 2;
  if (width_ == 0 || height_ == 0) return 0;
  if (dirty_ || image_.width() != static_cast<int>(width_) || image_.height() != static_cast<int>(height_))
    Paint();
  auto* out = static_cast<std::uint8_t*>(buffer);
  for (std::uint32_t row = 0; row < height_; ++row)
    std::memcpy(out + row * line, image_.constScanLine(static_cast<int>(height_ - 1 - row)), line);
  return 0;
}

// Draws in one of two ways. Boxed text stays within rect and shrinks if it must; anchored text
// keeps its size, and rect's top left corner is the point it hangs from.
void TTFTElement::PaintText(QPainter& painter, const QRectF& rect, const TTFTTextData& data,
                            std::uint32_t argb, bool anchored) {
  if (data.text.empty() || !window_->canDrawText_ || !TFTVisibleColor(argb)) return;
  // A backslash in the stored text is a line break: A\B is drawn as two lines.
  const QString text = QString::fromUtf8(data.text.data(), static_cast<qsizetype>(data.text.size()))
                           .replace(QLatin1Char('\\'), QLatin1Char('\n'));
  const float cell = window_->CellY();
  int pixels = std::max(1, static_cast<int>(std::lround(data.fontSize * cell * 0.45f)));
  painter.setPen(TFTColor(argb));
  int flags = Qt::AlignVCenter | (data.layout == 1 ? Qt::AlignLeft : data.layout == 2 ? Qt::AlignRight : Qt::AlignHCenter);
  QRectF box = rect;
  if (!anchored && rect.width() > 0 && rect.height() > 0) {
    // A text too big for its box takes a smaller font, down to the smallest that can be read,
    // and then ends in an ellipsis: it is never cut at both sides.
    QStringList lines = text.split(QLatin1Char('\n'));
    // Measures the width of the widest line and the height of all lines together.
    const auto widest = [&](const QFont& font) {
      const QFontMetricsF metrics(font);
      qreal width = 0;
      for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
      return std::pair<qreal, qreal>(width, metrics.height() * lines.size());
    };
    // A text that starts below 8 pixels keeps its own size as the limit, so this never enlarges
    // it.
    const int smallest = std::min(pixels, kTFTSmallestTextPixels);
    auto [width, height] = widest(window_->FontOfPixels(pixels));
    if (width > rect.width() || height > rect.height()) {
      // The tighter direction decides. A text 200 by 20 in a box 100 by 30 gives the smaller of
      // 0.5 and 1.5, so 16 pixels become 8. The lower bound of 1 avoids a division by zero.
      const qreal fit = std::min(rect.width() / std::max<qreal>(width, 1), rect.height() / std::max<qreal>(height, 1));
      // Glyph widths do not shrink exactly in step with the font size, so this is a first
      // estimate, lowered pixel by pixel until the width fits or the limit is reached.
      pixels = std::max(smallest, static_cast<int>(std::floor(pixels * fit)));
      while (pixels > smallest && widest(window_->FontOfPixels(pixels)).first > rect.width()) --pixels;
      const QFont& font = window_->FontOfPixels(pixels);
      // Still too wide at the smallest size: each line is shortened by itself, and lines that fit
      // stay whole.
      if (widest(font).first > rect.width()) {
        const QFontMetricsF metrics(font);
        for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, rect.width());
        painter.setFont(font);
        painter.drawText(box, flags, lines.join(QLatin1Char('\n')));
        return;
      }
    }
  }
  // The font must be set before boundingRect below, which measures with the painter's current
  // font.
  painter.setFont(window_->FontOfPixels(pixels));
  if (anchored) {
    // A text element hangs from its position by its anchor.
    const QRectF needed = painter.boundingRect(QRectF(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
    // An element without a width or height takes the measured one, so a text element needs only a
    // position.
    const qreal w = rect.width() > 0 ? rect.width() : needed.width();
    const qreal h = rect.height() > 0 ? rect.height() : needed.height();
    const std::uint32_t align = data.align <= 8 ? data.align : 0;
    // The remainder by 3 moves the box left by none, half or all of its width, and the quotient
    // moves it up likewise. Align 5 has remainder 2 and quotient 1, so the position is the middle
    // of the right edge.
    box = QRectF(rect.left() - w * (align % 3) * 0.5, rect.top() - h * (align / 3) * 0.5, w, h);
    flags = Qt::AlignCenter;
  }
  painter.drawText(box, flags, text);
}

void TTFTElement::PaintMeter(QPainter& painter, const QRectF& rect) {
  // The 5.1 meter's main colour comes in role 2 and draws its frame; the others' role 2 is the
  // background.
  const bool surround = kind_ == kTFTKind51Meter;
  painter.fillRect(rect, !surround && TFTVisibleColor(colors_[2]) ? TFTColor(colors_[2]) : QColor(32, 32, 32));
  if (surround && TFTVisibleColor(colors_[2]) && !rect.isEmpty()) {
    painter.setPen(QPen(TFTColor(colors_[2]), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inward on each side keeps the one-pixel frame inside the rectangle.
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
  }
  // These two slots hold roles 101 and 102; green and red stand in when they are not visible.
  const QColor low = TFTVisibleColor(colors_[5]) ? TFTColor(colors_[5]) : QColor(0, 200, 0);
  const QColor high = TFTVisibleColor(colors_[6]) ? TFTColor(colors_[6]) : QColor(230, 0, 0);
  const int bars = kind_ == kTFTKind51Meter ? 6 : 2;
  // Bars and gaps have the same width, with a gap at both ends: 6 bars make 13 strips, so a meter
  // 130 pixels wide has bars of 10, the first starting 10 from the left.
  const qreal w = rect.width() / (bars * 2 + 1);
  for (int i = 0; i < bars; ++i) {
    // Below the name, which takes the top fifth.
    const qreal level = 0.35 + 0.1 * (i % 3);
    // The height depends on the bar's index alone: 35, 45 and 55 percent in turn. The tallest ends
    // 45 percent below the top, clear of the mark at 23 to 29 percent.
    const QRectF bar(rect.left() + w * (1 + 2 * i), rect.bottom() - rect.height() * level, w, rect.height() * level);
    painter.fillRect(bar, low);
    painter.fillRect(QRectF(bar.left(), rect.top() + rect.height() * 0.23, w, rect.height() * 0.06), high);
  }
}

void TTFTElement::PaintClock(QPainter& painter, const QRectF& rect) {
  // Half the shorter side, so the face stays a circle in a rectangle that is not square.
  const qreal r = std::min(rect.width(), rect.height()) * 0.5;
  const QPointF centre = rect.center();
  painter.setPen(Qt::NoPen);
  painter.setBrush(TFTColor(TFTVisibleColor(colors_[1]) ? colors_[1] : 0xFF202020u));
  painter.drawEllipse(centre, r, r);
  // Hands in the face's colour would vanish: they take black or white against it instead.
  const std::uint32_t face = TFTVisibleColor(colors_[1]) ? colors_[1] : 0xFF202020u;
  // Only an exact match with the face is replaced. A white face with the default white hands gets
  // black ones, since its grey value is above 128.
  const auto contrast = [&](std::uint32_t argb) {
    if (argb != face) return argb;
    return qGray(TFTColor(face).rgb()) > 128 ? 0xFF000000u : 0xFFFFFFFFu;
  };
  painter.setPen(QPen(TFTColor(contrast(TFTVisibleColor(colors_[4]) ? colors_[4] : 0xFFFFFFFFu)), std::max(1.0, r * 0.05)));
  // Turns count clockwise from the top: 0.25 gives sine 1 and cosine 0, a hand pointing right. The
  // cosine is negated because y grows downwards.
  const auto hand = [&](qreal turns, qreal length) {
    const qreal angle = turns * 2 * M_PI;
    painter.drawLine(centre, centre + QPointF(std::sin(angle) * r * length, -std::cos(angle) * r * length));
  };
  // The hour hand moves on with the minutes: 15:30 gives (3 + 0.5) / 12 of a turn, 105 degrees.
  hand(((clock_.hour % 12) + clock_.minute / 60.0) / 12.0, 0.5);
  hand((clock_.minute + clock_.second / 60.0) / 60.0, 0.8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(TFTColor(contrast(TFTVisibleColor(colors_[2]) ? colors_[2] : 0xFFFF0000u)));
  const qreal dot = std::max(1.0, r * 0.08);
  painter.drawEllipse(centre, dot, dot);
  // The whole tree shares this painter, so the brush is put back to none for whatever is drawn
  // next.
  painter.setBrush(Qt::NoBrush);
}

void TTFTElement::PaintGrid(QPainter& painter, const QRectF& rect) {
  if (TFTVisibleColor(colors_[0])) painter.fillRect(rect, TFTColor(colors_[0]));
  const float cx = window_->CellX(), cy = window_->CellY();
  for (std::uint32_t row = 0; row < grid_.rows; ++row) {
    for (std::uint32_t column = 0; column < grid_.columns; ++column) {
      // Buttons are numbered row by row from 1: with 4 columns, row 1 and column 2 give number 7.
      const std::uint32_t n = row * grid_.columns + column + 1;
      const QRectF box(rect.left() + column * (grid_.buttonWidth + grid_.spaceX) * cx,
                       rect.top() + row * (grid_.buttonHeight + grid_.spaceY) * cy,
                       grid_.buttonWidth * cx, grid_.buttonHeight * cy);
      // Entries exist only up to the highest button that was set. A button beyond them is drawn in
      // plain grey without text.
      const TTFTGridButton* button = n <= grid_.buttons.size() ? &grid_.buttons[n - 1] : nullptr;
      const std::uint32_t color = button && button->color ? button->color : 0xFF808080u;
      // A stored button that is not enabled keeps its colour but takes alpha 0x60, so the
      // background shows through.
      painter.fillRect(box, TFTColor(button && !button->enabled ? (color & 0x00FFFFFFu) | 0x60000000u : color));
      if (button && !button->text.empty()) {
        TTFTTextData text;
        text.text = button->text;
        text.fontSize = button->fontSize;
        // A text wider than its button stays inside it.
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        PaintText(painter, box, text, colors_[4] ? colors_[4] : 0xFF000000u, false);
        painter.restore();
      }
    }
  }
}

void TTFTElement::PaintEncoder(QPainter& painter, const QRectF& rect) {
  // In a square of 100 by 100 the radius is 60 * 0.45 = 27 around a centre 35 from the top. The
  // arc thus ends at 62, above the name, which starts at about 67.
  const qreal r = std::min(rect.width(), rect.height() * 0.6) * 0.45;
  const QPointF centre(rect.center().x(), rect.top() + rect.height() * 0.35);
  painter.setPen(QPen(TFTColor(TFTVisibleColor(colors_[2]) ? colors_[2] : 0xFF4080FFu), std::max(1.0, r * 0.15)));
  painter.setBrush(Qt::NoBrush);
  float value = 0.5f;
  // The dial shows the first float of operation 8. If that was never set, GetFloats leaves the 0.5
  // in place.
  GetFloats(8, &value, nullptr, nullptr);
  // Qt counts angles in sixteenths of a degree, anticlockwise from the right. The arc starts at
  // 225 degrees, lower left, and the negative span runs clockwise: 0.5 gives 135 degrees and ends
  // at the top.
  painter.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 225 * 16,
                  static_cast<int>(-270 * 16 * std::clamp(value, 0.0f, 1.0f)));
  const qreal third = rect.height() / 3;
  PaintText(painter, QRectF(rect.left(), rect.top() + third * 2, rect.width(), third * 0.5), nameData_, 0xFFFFFFFFu, false);
  // The unit is added to a copy, so the stored value stays as the caller set it: 12 with the unit
  // dB is drawn as 12 dB.
  TTFTTextData value2 = valueData_;
  value2.text += unitData_.text.empty() ? std::string() : " " + unitData_.text;
  PaintText(painter, QRectF(rect.left(), rect.top() + third * 2.5, rect.width(), third * 0.5), value2, 0xFFFFFFFFu, false);
}

// Paints the element and then its children over it. Origins add up in view units and are scaled
// only for drawing, so a child's offset is measured from its parent's corner.
void TTFTElement::Paint(QPainter& painter, float originX, float originY) {
  // A hidden element hides its whole subtree, whatever the children's own flags say.
  if (!visible_) return;
  const float ax = originX + x_, ay = originY + y_;
  const float cx = window_->CellX(), cy = window_->CellY();
  const QRectF rect(ax * cx, ay * cy, width_ * cx, height_ * cy);
  const std::uint32_t fill = colors_[2];
  const std::uint32_t ink = TFTVisibleColor(colors_[4]) ? colors_[4] : 0xFF000000u;
  const qreal radius = radius_ * cx;
  // Draws nothing for a colour without alpha or an empty rectangle. The brush is reset after a
  // rounded shape, so that later outlines are not filled.
  const auto fillShape = [&](std::uint32_t argb) {
    if (!TFTVisibleColor(argb) || rect.isEmpty()) return;
    if (radius > 0) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(TFTColor(argb));
      painter.drawRoundedRect(rect, radius, radius);
      painter.setBrush(Qt::NoBrush);
    } else {
      painter.fillRect(rect, TFTColor(argb));
    }
  };
  switch (kind_) {
    case 0: break;
    case kTFTKindShape: fillShape(fill); break;
    case kTFTKindText: PaintText(painter, rect, textData_, ink, true); break;
    case kTFTKindPicture:
      // The picture is stretched to the element's rectangle; its own proportions are not kept.
      if (!image_.isNull()) painter.drawImage(rect, image_);
      break;
    case kTFTKindPPM: case kTFTKindVU: case kTFTKind51Meter: case kTFTKindLoudness:
      PaintMeter(painter, rect);
      PaintText(painter, QRectF(rect.left(), rect.top(), rect.width(), rect.height() * 0.2), textData_,
                kind_ == kTFTKind51Meter && TFTVisibleColor(colors_[2]) ? colors_[2] : ink, false);
      break;
    case kTFTKindClock: PaintClock(painter, rect); break;
    case kTFTKindButtonList:
      PaintGrid(painter, rect);
      break;
    case kTFTKindEncoder: case kTFTKindEncoderOld: PaintEncoder(painter, rect); break;
    case kTFTKindFilterGraph: case kTFTKindDynamicsGraph: {
      painter.fillRect(rect, QColor(16, 16, 16));
      painter.setPen(QPen(TFTColor(TFTVisibleColor(fill) ? fill : 0xFFFFFFFFu), std::max(1.0f, cx * 0.3f)));
      // The curve is schematic: it rises half the height up to the centre, then only another 20
      // percent to the right edge. The filter graph is a level line through the middle.
      if (kind_ == kTFTKindDynamicsGraph) {
        painter.drawLine(rect.bottomLeft(), QPointF(rect.center().x(), rect.center().y()));
        painter.drawLine(QPointF(rect.center().x(), rect.center().y()), QPointF(rect.right(), rect.top() + rect.height() * 0.3));
      } else {
        painter.drawLine(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
      }
      break;
    }
    case kTFTKindFader:
      // The track takes a tenth of the width, and the handle, a tenth of the height, lies across
      // its middle.
      painter.fillRect(QRectF(rect.center().x() - rect.width() * 0.05, rect.top(), rect.width() * 0.1, rect.height()), QColor(90, 90, 90));
      painter.fillRect(QRectF(rect.left(), rect.center().y() - rect.height() * 0.05, rect.width(), rect.height() * 0.1),
                       TFTColor(TFTVisibleColor(fill) ? fill : 0xFFC0C0C0u));
      break;
    default: {
      // Labels, buttons, up-down, display buttons, parameter displays, compressor.
      if (colorEnable_) fillShape(fill);
      // A button given no text colour writes in black on a light face, else in white.
      std::uint32_t text = ink;
      if ((kind_ == kTFTKindButton || kind_ == kTFTKindDisplayButton) && !TFTVisibleColor(colors_[4])) {
        // A fill that is switched off or has no alpha is not drawn, so it does not count as a
        // light face and the text becomes white.
        const bool face = colorEnable_ && TFTVisibleColor(fill);
        text = face && qGray(TFTColor(fill).rgb()) > 128 ? 0xFF000000u : 0xFFFFFFFFu;
      }
      if (kind_ == kTFTKindButton && !rect.isEmpty()) {
        // The frame takes the text's colour, so it contrasts with the face as the text does.
        painter.setPen(QPen(TFTColor(text), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect, radius, radius);
      }
      PaintText(painter, rect, textData_, text, false);
      break;
    }
  }
  if (children_.empty()) return;
  // A single child needs no order, which saves the copy and the sort.
  if (children_.size() == 1) {
    children_.front()->Paint(painter, ax, ay);
    return;
  }
  // Sorting a copy leaves children_ in creation order, which GetChild relies on. Greater depths
  // are painted later and so lie on top; the sort is stable, so among equal depths the newer
  // element covers the older.
  std::vector<TTFTElement*> ordered = children_;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TTFTElement* a, const TTFTElement* b) { return a->depth_ < b->depth_; });
  for (TTFTElement* child : ordered) child->Paint(painter, ax, ay);
}

}  // namespace

// Caps the size at the same 16384 pixels a side as SetSize. The caller owns the window and ends it
// with DestroyTFTWindow.
ITFTRenderWindow* CreateTFTOffScreen(std::uint32_t width, std::uint32_t height, std::uint32_t flags) {
  return new TTFTWindow(std::min(width, 16384u), std::min(height, 16384u), flags);
}

// The cast gives null for a null pointer or a foreign window, and deleting null does nothing.
// Elements still in the tree go with the window, so pointers to them are dead afterwards.
void DestroyTFTWindow(ITFTRenderWindow* window) { delete dynamic_cast<TTFTWindow*>(window); }

// Nothing to do: this renderer paints with QPainter and compiles no shaders.
void SetD3DCompilerDll(const wchar_t*) {}

// Replaces callback and context together, and a null callback ends the recording. Elements point
// to the window's recorder, so the change reaches existing ones at once; the context must last as
// long as it is installed.
void SetTFTCallRecorder(ITFTRenderWindow* window, void (*record)(void* context, const char* line),
                        void* context) {
  if (auto* own = dynamic_cast<TTFTWindow*>(window)) own->SetRecorder(record, context);
}

}  // namespace Qrbtft
