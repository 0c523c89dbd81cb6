#pragma once
// TPaintCmd, one drawing instruction of the unit painter: what to draw (a kind with two points,
// colours, a text and options), which unit item it stands for, how it looks now (selected,
// highlighted, blinking, compatible, coloured by a formatter) and the pen, brush and picture
// kept for drawing it. TUPCmdFormatters is the table of pen and brush colour pairs a command
// takes when a state flag or a formatter selector is in force. Free of Qt: pen and brush are
// only named here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"

namespace Bo_ns {
class IQRBPropertyManager;
}

class QBrush;
class QPen;

namespace Hwinfo_ns {
class IHWBitmap;
class IHWDisplay;
class IHWEncoder;
class IHWKey;
class IHWPaintCmd;
}  // namespace Hwinfo_ns

namespace Unitpainter_ns {

class TKeyDrawInfo;

// Command kinds as the hardware paint commands carry them.
enum : std::uint32_t {
  PCK_NOCMD = 0,
  PCK_SENS = 1,
  PCK_RECT = 2,
  PCK_LINE = 3,
  PCK_KEY = 11,
  PCK_DISPLAY = 12,
  PCK_TEXT = 14,
  PCK_ENCODER = 15,
  PCK_CONNECTOR = 18,
  PCK_NETCONNECTION = 22,
  PCK_IMAGE = 23,
  PCK_VIEW = 24,
  PCK_METAFILE = 100,
};

// State flags.
constexpr std::uint32_t PCF_FORMATTER = 0x00400000;
constexpr std::uint32_t PCF_BLINK = 0x00800000;
constexpr std::uint32_t PCF_COMPATIBLE = 0x01000000;
constexpr std::uint32_t PCF_NETCONNECTION = 0x02000000;
constexpr std::uint32_t PCF_HIGHLIGHTED = 0x08000000;
constexpr std::uint32_t PCF_SELECTED = 0x10000000;
constexpr std::uint32_t PCF_PORTSELECTED = 0x20000000;
// Change flags.
constexpr std::uint32_t PCC_FORMATTER = 0x10000000;
constexpr std::uint32_t PCC_BLINK = 0x20000000;
constexpr std::uint32_t PCC_FLAGSET = 0x40000000;
constexpr std::uint32_t PCC_FLAGCLEARED = 0x80000000;

// Categories.
constexpr std::uint32_t PCT_DRAWING = 1;
constexpr std::uint32_t PCT_KEY = 2;
constexpr std::uint32_t PCT_DISPLAY = 4;
constexpr std::uint32_t PCT_ENCODER = 8;
constexpr std::uint32_t PCT_EMPTY = 0x20;
constexpr std::uint32_t PCT_CONNECTOR = 0x40;
constexpr std::uint32_t PCT_NETCONNECTION = 0x80;

// The hardware database's name of a kind; "UNKNOWN" outside its table.
const wchar_t* PaintCmdKindName(std::uint32_t kind);

struct TPaintCmdData {
  Qrbpaint_ns::TQRBPoint Position;
  float Angle = 0;
  Qrbpaint_ns::TQRBPointF PointA;
  Qrbpaint_ns::TQRBPointF PointB;
};

class TUPCmdFormatters {
 public:
  struct TEntry {
    std::uint32_t Pen = 0;
    std::uint32_t Brush = 0;
    std::uint8_t InUse = 0;
  };
  static constexpr std::int32_t kFirstFree = 5;

  TUPCmdFormatters();
  TUPCmdFormatters(const TUPCmdFormatters&) = default;
  TUPCmdFormatters& operator=(const TUPCmdFormatters&) = default;

  // The fixed entry of a state flag; -2 for any other value.
  static std::int32_t IndexOfFlag(std::uint32_t flag);
  // A flag without entry changes nothing.
  void SetFlagPenColor(std::uint32_t flag, std::uint32_t color);
  void SetFlagBrushColor(std::uint32_t flag, std::uint32_t color);
  // 0 for an index outside the table.
  std::uint32_t GetPenColor(std::int32_t index) const;
  std::uint32_t GetBrushColor(std::int32_t index) const;
  // The index (5 or above) of an entry in use that holds the pair.
  std::int32_t AddFormatter(std::uint32_t pen, std::uint32_t brush);

  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  const TEntry& Entry(std::int32_t index) const { return entries_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<TEntry> entries_;
  // The room the table holds before it must be lengthened again.
  std::size_t capacity_ = 16;
};

class TPaintCmd {
 public:
  TPaintCmd(Hwinfo_ns::IHWKey* key, std::uint32_t itemOffset);
  TPaintCmd(Hwinfo_ns::IHWDisplay* display, std::uint32_t itemOffset);
  TPaintCmd(Hwinfo_ns::IHWEncoder* encoder, std::uint32_t itemOffset);
  explicit TPaintCmd(Hwinfo_ns::IHWPaintCmd* command);
  explicit TPaintCmd(std::uint32_t category);
  // Copies start without pen, brush and picture.
  TPaintCmd(const TPaintCmd& other);
  TPaintCmd& operator=(const TPaintCmd& other);
  ~TPaintCmd();

  void Reset();
  // Forgets pen, brush and picture without freeing them.
  void ClearCache();
  void InitByKind();
  void InitPaintData();
  void SetCommand(std::uint32_t kind);
  void SetOwnsImage(bool owns) { OwnsImage = owns ? 1 : 0; }
  void Move(std::int32_t dx, std::int32_t dy);
  void Scale(float fx, float fy);
  float GetPenWidth() const;
  void SetHighlighted(bool on);
  void SetCompatible(bool on);
  void SetBlink(bool on);
  void ToggleBlink();
  void SetFormatterIndex(std::int16_t index);
  void ResetFormatterIndex();
  void ApplyFormatter(const TUPCmdFormatters* formatters, std::int32_t entry);
  TKeyDrawInfo* GetKeyDrawInfo() const { return KeyDrawInfo; }
  static bool LessDrawOrder(const TPaintCmd* a, const TPaintCmd* b) {
    return a->DrawOrder < b->DrawOrder;
  }

  // Pen, brush and picture: the rendering pass builds and frees them through these.
  QPen* GetCachedPen() const { return CachedPen; }
  QBrush* GetCachedBrush() const { return CachedBrush; }
  void SetCachedPen(QPen* pen);
  void SetCachedBrush(QBrush* brush);
  Hwinfo_ns::IHWBitmap* GetImage() const { return Image; }
  void SetImage(Hwinfo_ns::IHWBitmap* image, bool owns);

  std::uint32_t Command = 0;
  std::uint8_t Scaled = 0;
  std::uint8_t OwnsImage = 0;
  TKeyDrawInfo* KeyDrawInfo = nullptr;
  std::uint32_t BrushColor = 0xFF000000;
  std::uint32_t PenColor = 0xFF000000;
  QPen* CachedPen = nullptr;
  QBrush* CachedBrush = nullptr;
  Hwinfo_ns::IHWBitmap* Image = nullptr;
  Hwinfo_ns::IHWPaintCmd* Source = nullptr;
  Mpd_ns::TUnitItemIdent RemoteIdent;
  Mpd_ns::TUnitItemIdent ItemIdent;
  Mpd_ns::TUnitItemIdent OwnerIdent;
  Mpd_ns::TUnitItemIdent EmbedIdent;
  std::uint16_t EmbedPort = 0;
  std::uint32_t StateFlags = 0;
  std::uint32_t ChangeFlags = 0;
  std::int32_t DrawOrder = -1;
  std::uint32_t PColor = 0;
  std::uint32_t BColor = 0;
  float X1 = 0;
  float Y1 = 0;
  float X2 = 0;
  float Y2 = 0;
  std::uint32_t Options = 0;
  std::wstring Text;
  std::uint32_t Category = 0;
  Qrbpaint_ns::TQRBPoint DrawOffset;
  float Angle = 0;
  Qrbpaint_ns::TQRBPointF RotationCenter;
  std::vector<TPaintCmdData> PaintData;
  std::int16_t FormatterIndex = -2;
  std::int32_t Facing = 0;
  std::int32_t DataNodeIndex = -1;

 private:
  void CopyFrom(const TPaintCmd& other);
  void FreeCache();
  // The item fields of a key, display or encoder: ident, position, kind, colours, category.
  void ReadItem(Bo_ns::IQRBPropertyManager* props, std::uint32_t id, std::uint32_t itemOffset,
                std::uint32_t kind, std::uint32_t pen, std::uint32_t brush,
                std::uint32_t category);
};

// The painter's one command that means "none": kind NoCmd, category 0x20.
TPaintCmd& EmptyPaintCmd();

}  // namespace Unitpainter_ns
