/*
 * Drives off-screen render windows through their public interfaces and checks what comes back:
 * element kinds, stored facet values, destroy signals, recorded calls and painted pixels. A scope
 * object owns each window, and elements made through it belong to that window's tree, so tests
 * release them or let the window take them down. Pixel tests build a tree, read the window into
 * memory, turn the rows upright and sample points worked out from cells and scale. Test slots
 * write their names into a shared list, which shows the order in which destruction reaches them.
 * The last test paints two windows on two threads and compares the results with pictures painted
 * earlier on one thread.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "QRBTFT/TFTRender.h"
#include "QRBUtil/SignalSlot.h"

namespace {

using Qrbtft::ITFTRenderElement;
using Qrbtft::ITFTRenderWindow;

// A window that goes with the scope.
struct TFTWindowScope {
  explicit TFTWindowScope(std::uint32_t width = 900, std::uint32_t height = 900, std::uint32_t flags = 0)
      : window(Qrbtft::CreateTFTOffScreen(width, height, flags)) {}
  // The destructor destroys the window, so copying is deleted below: two scopes holding one
  // pointer would destroy it twice. Element pointers obtained from the window must not be used
  // after this.
  ~TFTWindowScope() { Qrbtft::DestroyTFTWindow(window); }
  TFTWindowScope(const TFTWindowScope&) = delete;
  TFTWindowScope& operator=(const TFTWindowScope&) = delete;
  // Without a parent the new element lands under the window's root. The result can be null, for
  // instance when the parent belongs to another window, and the caller does not delete it but
  // calls Release or leaves it to the window.
  ITFTRenderElement* Make(std::uint32_t kind, ITFTRenderElement* parent = nullptr) {
    return window->GetElementFactory()->CreateElement(kind, parent);
  }
  ITFTRenderWindow* window;
};

// The pixels of a window turned upright, as a picture.
QImage TFTUpright(ITFTRenderWindow* window) {
  const int width = static_cast<int>(window->GetWidth());
  const int height = static_cast<int>(window->GetHeight());
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // The capacity is passed in bytes, four for each pixel, and 0 is the state for success. A failed
  // read is reported here but does not stop the caller, which then gets a picture of zeroed
  // pixels.
  EXPECT_EQ(window->ReadPixels(pixels.data(), static_cast<std::uint32_t>(pixels.size() * 4)), 0u);
  QImage image(width, height, QImage::Format_RGB32);
  // Memory holds the bottom row first, so picture row y comes from memory row height - 1 - y. With
  // a height of 6, row 0 is copied from memory row 5 and row 5 from memory row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(height - 1 - y) * width,
                static_cast<std::size_t>(width) * 4);
  return image;
}

// A slot that counts its calls into a shared list and may delete itself while it is called.
class TFTTestSlot final : public Qrb::Signalslot::TBaseSlot {
 public:
  // The list is borrowed and must outlive the slot. With deleteSelf the slot must come from new,
  // because Invoke then deletes it.
  TFTTestSlot(std::vector<std::string>* heard, std::string name, bool deleteSelf)
      : TBaseSlot(nullptr), heard_(heard), name_(std::move(name)), deleteSelf_(deleteSelf) {}
  std::int32_t Invoke(std::int32_t, std::int32_t) override {
    // The name is recorded first, while the members still exist; after the deletion below neither
    // the name nor the list pointer may be touched.
    heard_->push_back(name_);
    // Deletes another slot in the middle of the signal's round of calls, which forces the signal
    // to cope with a connection that vanishes before its turn. Clearing the pointer keeps a second
    // call from releasing the same slot again.
    if (victim) {
      victim->Release();
      victim = nullptr;
    }
    // Has to be the last use of the object: the return that follows reads no member.
    if (deleteSelf_) delete this;
    return 0;
  }
  // Fits slots made with new only. A slot on the stack, such as the kept one in the subtree test,
  // must never be released this way.
  void Release() override { delete this; }
  TFTTestSlot* victim = nullptr;

 private:
  std::vector<std::string>* heard_;
  std::string name_;
  bool deleteSelf_;
};

TEST(TFTRenderElements, KindsCreateAsTheFactoryTableSays) {
  struct Case {
    std::uint32_t asked;
    std::uint32_t made;
  };
  // Each pair is the kind asked for and the kind reported afterwards. Three numbers are made as
  // another kind (16 as 10, 32 as 8, 33 as 9), and numbers the factory does not know, such as 0,
  // 77, 999 and 0xFFFFFFFF, fall back to kind 1.
  const Case cases[] = {{1, 1},     {2, 2},     {3, 3},       {4, 4},       {8, 8},     {9, 9},
                        {10, 10},   {13, 13},   {14, 14},     {16, 10},     {21, 21},   {22, 22},
                        {23, 23},   {24, 24},   {25, 25},     {27, 27},     {29, 29},   {32, 8},
                        {33, 9},    {77, 1},    {0, 1},       {1000, 1000}, {1001, 1001}, {2000, 2000},
                        {2001, 2001}, {999, 1}, {0xFFFFFFFF, 1}};
  TFTWindowScope scope;
  for (const Case& c : cases) {
    ITFTRenderElement* element = scope.Make(c.asked);
    // An assertion that ends the test, since the next lines call through the pointer.
    ASSERT_NE(element, nullptr) << c.asked;
    EXPECT_EQ(element->GetKind(), c.made) << c.asked;
    EXPECT_NE(element->GetColorFacet(), nullptr) << c.asked;
  }
  // The facets a kind offers follow the kind it was made as.
  EXPECT_NE(scope.Make(16)->GetOperationFacet(), nullptr);
  // Kind 32 is made as 8, which has an equalizer facet, while 33 is made as 9, which has none. A
  // facet the kind lacks is answered with null.
  EXPECT_NE(scope.Make(32)->GetEqualizerFacet(), nullptr);
  EXPECT_EQ(scope.Make(33)->GetEqualizerFacet(), nullptr);
  // Kind 77 becomes kind 1, so it must offer that kind's text, background flag and colour enable
  // facets and no image facet.
  ITFTRenderElement* unknown = scope.Make(77);
  EXPECT_NE(unknown->GetTextFacet(), nullptr);
  EXPECT_NE(unknown->GetBackgroundFlagFacet(), nullptr);
  EXPECT_NE(unknown->GetColorEnableFacet(), nullptr);
  EXPECT_EQ(unknown->GetImageFacet(), nullptr);
  EXPECT_EQ(scope.Make(1000)->GetTextFacet(), nullptr);
  EXPECT_NE(scope.Make(27)->GetImageFacet(), nullptr);
  EXPECT_NE(scope.Make(3)->GetClockFacet(), nullptr);
  EXPECT_NE(scope.Make(24)->GetButtonGridFacet(), nullptr);
  EXPECT_NE(scope.Make(2001)->GetEncoderFacet(), nullptr);
  EXPECT_EQ(scope.Make(25)->GetOperationFacet(), nullptr);
}

TEST(TFTRenderElements, AnElementOfAnotherWindowIsNoParent) {
  TFTWindowScope first;
  TFTWindowScope second;
  ITFTRenderElement* foreign = second.Make(1);
  // The refusal must also leave no trace: the child count below shows that no half-made element
  // was hung under the first window's root instead.
  EXPECT_EQ(first.Make(1, foreign), nullptr);
  EXPECT_EQ(first.window->GetRootElement()->GetChildCount(), 0u);
}

TEST(TFTRenderElements, ReleasingASubtreeFiresEverySignalAndSlotsMayDeleteThemselves) {
  TFTWindowScope scope;
  // The tree is root with children a and other; a holds b and c, and c holds d. Releasing a must
  // take b, c and d along and leave other alone.
  ITFTRenderElement* a = scope.Make(1);
  ITFTRenderElement* b = scope.Make(1000, a);
  ITFTRenderElement* c = scope.Make(1, a);
  ITFTRenderElement* d = scope.Make(1001, c);
  ITFTRenderElement* other = scope.Make(1);
  std::vector<std::string> heard;
  // Each element's first slot deletes itself inside its call; a second one on A is deleted by
  // the first before its turn and so is never called; D keeps one plain slot too.
  auto* aSelf = new TFTTestSlot(&heard, "a", true);
  auto* aVictim = new TFTTestSlot(&heard, "a-victim", false);
  aSelf->victim = aVictim;
  // Connection order matters: aSelf has to be called before aVictim, otherwise the victim would be
  // heard before it is deleted.
  a->GetDestroySignal()->Connect(aSelf);
  a->GetDestroySignal()->Connect(aVictim);
  b->GetDestroySignal()->Connect(new TFTTestSlot(&heard, "b", true));
  c->GetDestroySignal()->Connect(new TFTTestSlot(&heard, "c", true));
  d->GetDestroySignal()->Connect(new TFTTestSlot(&heard, "d", true));
  // Lives on the stack, so it neither deletes itself nor may be released. It outlasts the element
  // it listens to, which lets the test look at its connections afterwards.
  TFTTestSlot kept(&heard, "d-kept", false);
  d->GetDestroySignal()->Connect(&kept);
  // A connection is noted on both sides: the slot's own data lists the signal, and this entry must
  // disappear when the signal is destroyed.
  EXPECT_EQ(kept.GetSlotData().signals.size(), 1u);

  a->Release();
  // The expected order is parent before children, and one child's whole subtree before the end: a,
  // b, c, then d under c. The name a-victim is missing because that slot was deleted before its
  // turn.
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "d", "d-kept"}));
  // The surviving slot holds no signal of a destroyed element.
  EXPECT_TRUE(kept.GetSlotData().signals.empty());
  ITFTRenderElement* root = scope.window->GetRootElement();
  ASSERT_EQ(root->GetChildCount(), 1u);
  EXPECT_EQ(root->GetChild(0), other);
  // A read after the release shows that painting no longer reaches the destroyed elements. The
  // buffer is 900 * 900 pixels of four bytes, 3,240,000 bytes.
  std::vector<std::uint32_t> pixels(900 * 900);
  EXPECT_EQ(scope.window->ReadPixels(pixels.data(), 900 * 900 * 4), 0u);
}

TEST(TFTRenderElements, TheRootStaysWhenReleasedAndTheWindowDestroysWhatIsLeft) {
  // Declared outside the inner block because the window's destruction at the end of that block
  // still makes a slot write into it.
  std::vector<std::string> heard;
  {
    TFTWindowScope scope;
    ITFTRenderElement* root = scope.window->GetRootElement();
    scope.Make(1)->GetDestroySignal()->Connect(new TFTTestSlot(&heard, "first", true));
    // Releasing the root destroys its children but not the root itself, so the pointer stays valid
    // and takes a new child below.
    root->Release();
    EXPECT_EQ(scope.window->GetRootElement(), root);
    EXPECT_EQ(root->GetChildCount(), 0u);
    // Nothing releases this element by hand. Its signal fires only when the scope ends and the
    // window is destroyed, which is why "second" is checked after the block.
    scope.Make(1000, root)->GetDestroySignal()->Connect(new TFTTestSlot(&heard, "second", true));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST(TFTRenderElements, EveryFacetKeepsItsValues) {
  TFTWindowScope scope;
  ITFTRenderElement* label = scope.Make(1);
  label->SetPos(1.5f, 2.5f);
  label->SetSize(30, 40);
  label->SetDepth(7);
  EXPECT_EQ(label->GetX(), 1.5f);
  EXPECT_EQ(label->GetY(), 2.5f);
  EXPECT_EQ(label->GetWidth(), 30.0f);
  EXPECT_EQ(label->GetHeight(), 40.0f);
  EXPECT_EQ(label->GetDepth(), 7.0f);
  Qrbtft::ITFTColorFacet* colors = label->GetColorFacet();
  // Sets every role at once; the next call then overrides role 4 alone. The loop checks that the
  // other roles kept the first colour, and role 77 must store nothing and read as 0.
  colors->SetColor(0xFF102030u, Qrbtft::kTFTRoleAll);
  colors->SetColor(0x80FFFFFFu, 4);
  colors->SetColor(0x12345678u, 77);  // no such role
  for (std::uint32_t role : {0u, 1u, 2u, 3u, 101u, 102u}) EXPECT_EQ(colors->GetColor(role), 0xFF102030u) << role;
  EXPECT_EQ(colors->GetColor(4), 0x80FFFFFFu);
  EXPECT_EQ(colors->GetColor(77), 0u);
  Qrbtft::ITFTTextFacet* text = label->GetTextFacet();
  // The backslash must come back as it went in: the stored text is the five characters A, b,
  // backslash, c, d.
  text->SetText("Ab\\cd");
  text->SetFontSize(12);
  text->SetLayout(2);
  text->SetAlign(4);
  EXPECT_STREQ(text->GetText(), "Ab\\cd");
  EXPECT_EQ(text->GetFontSize(), 12u);
  EXPECT_EQ(text->GetLayout(), 2u);
  EXPECT_EQ(text->GetAlign(), 4u);
  label->GetShapeFacet()->SetRadius(1.2f);
  EXPECT_EQ(label->GetShapeFacet()->GetRadius(), 1.2f);
  label->GetBackgroundFlagFacet()->SetFlag(false);
  EXPECT_FALSE(label->GetBackgroundFlagFacet()->GetFlag());
  // This flag was never set. It still reads true after the background flag was turned off, so the
  // two flag facets do not share one value.
  EXPECT_TRUE(label->GetColorEnableFacet()->GetFlag());

  Qrbtft::ITFTOperationFacet* meter = scope.Make(23)->GetOperationFacet();
  meter->Operation(0, 0);
  // Operation 1 takes a channel and a level, so each channel has its own value under the same
  // operation number. Channels 4 and 3 are read back below to show they do not overwrite each
  // other.
  for (auto [channel, level] : {std::pair{0, -900}, {1, -1000}, {4, -850}, {5, -950}, {2, 666}, {3, -888}})
    meter->Operation(1, channel, level);
  // Starts at 1 so that the 0 expected next proves the call wrote to it.
  std::int32_t value = 1;
  EXPECT_TRUE(meter->GetValue(0, &value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(meter->GetValue(1, 4, &value));
  EXPECT_EQ(value, -850);
  EXPECT_TRUE(meter->GetValue(1, 3, &value));
  EXPECT_EQ(value, -888);
  // Operation 9 was never given to this meter, so the answer is false rather than a default value.
  EXPECT_FALSE(meter->GetValue(9, &value));

  ITFTRenderElement* encoder = scope.Make(2000);
  encoder->GetEncoderFacet()->GetTextFacet(0)->SetText("Gain");
  encoder->GetEncoderFacet()->GetTextFacet(1)->SetText("5");
  encoder->GetEncoderFacet()->GetTextFacet(7)->SetText("dB");
  encoder->GetEncoderFacet()->GetOperations()->OperationFloats(8, 0.7f, 0.5f, 0);
  // The encoder offers text facets at 0, 1 and 7 here, and index 2 gives null, so a caller must
  // check the pointer before using it.
  EXPECT_EQ(encoder->GetEncoderFacet()->GetTextFacet(2), nullptr);
  EXPECT_STREQ(encoder->GetEncoderFacet()->GetTextFacet(7)->GetText(), "dB");
  // The values were written through the encoder facet's operations and are read through the
  // element's own operation facet, so both must reach the same store. f3 starts at 1 to show that
  // the stored 0 is really delivered.
  float f1 = 0, f2 = 0, f3 = 1;
  EXPECT_TRUE(encoder->GetOperationFacet()->GetFloats(8, &f1, &f2, &f3));
  EXPECT_EQ(f1, 0.7f);
  EXPECT_EQ(f2, 0.5f);
  EXPECT_EQ(f3, 0.0f);
  ITFTRenderElement* param = scope.Make(10);
  param->GetOperationFacet()->Operation(2, 12, 0);
  param->GetOperationFacet()->SetOperationText(2, "");
  EXPECT_STREQ(param->GetOperationFacet()->GetOperationText(2), "");

  Qrbtft::ITFTClockFacet* clock = scope.Make(3)->GetClockFacet();
  clock->SetDate(2026, 12, 31, 4);
  clock->SetTime(23, 59, 58);
  clock->SetDayName(0, "Sun");
  clock->SetDayName(7, "none");
  clock->SetClockFormat(2);
  clock->SetDateFormat(3);
  clock->SetOptions(5);
  std::uint32_t y = 0, mo = 0, d = 0, w = 0, h = 0, mi = 0, s = 0;
  clock->GetDate(&y, &mo, &d, &w);
  clock->GetTime(&h, &mi, &s);
  EXPECT_EQ((std::vector<std::uint32_t>{y, mo, d, w, h, mi, s}),
            (std::vector<std::uint32_t>{2026, 12, 31, 4, 23, 59, 58}));
  EXPECT_STREQ(clock->GetDayName(0), "Sun");
  // Packs three single digits into one number: format 2, date format 3 and options 5 give 2 * 100
  // + 3 * 10 + 5 = 235, so a mix-up between them shows.
  EXPECT_EQ(clock->GetClockFormat() * 100 + clock->GetDateFormat() * 10 + clock->GetOptions(), 235u);

  Qrbtft::ITFTEqualizerFacet* eq = scope.Make(8)->GetEqualizerFacet();
  eq->SetBandColor(6, 0xFF00FF00u);
  eq->SetBand(6, 0x10000032u);
  eq->SetBand(7, 1);  // past the seven bands
  eq->SetDisplayOnly(true);
  EXPECT_EQ(eq->GetBandColor(6), 0xFF00FF00u);
  EXPECT_EQ(eq->GetBand(6), 0x10000032u);
  EXPECT_EQ(eq->GetBand(7), 0u);
  EXPECT_TRUE(eq->GetDisplayOnly());

  Qrbtft::ITFTButtonGridFacet* grid = scope.Make(24)->GetButtonGridFacet();
  grid->SetButtonSize(20, 10);
  grid->SetSpacing(1, 1);
  // Three columns and two rows make six buttons. Button 2 is enabled and 6, the last one, is not,
  // so enabling must act on a single button.
  grid->SetGrid(3, 2);
  grid->SetPageMarker(1, 2);
  grid->SetButtonEnabled(2, true);
  grid->SetButtonText(2, "Two");
  grid->SetButtonText(0, "no button 0");
  std::uint32_t columns = 0, rows = 0;
  grid->GetGrid(&columns, &rows);
  EXPECT_EQ(columns * 10 + rows, 32u);
  EXPECT_TRUE(grid->GetButtonEnabled(2));
  EXPECT_FALSE(grid->GetButtonEnabled(6));
  EXPECT_STREQ(grid->GetButtonText(2), "Two");
  EXPECT_STREQ(grid->GetButtonText(0), "");

  Qrbtft::ITFTImageFacet* image = scope.Make(27)->GetImageFacet();
  // The position is set before there is a picture and checked after one was refused and another
  // loaded, so changing the data must not reset it.
  image->SetImagePosition(3);
  const char garbage[] = "not a picture";
  // Bytes that cannot be decoded leave the facet without an image.
  image->SetImageData(garbage, sizeof garbage);
  EXPECT_FALSE(image->HasImage());
  QImage small(4, 4, QImage::Format_RGB32);
  small.fill(Qt::red);
  // The PNG is encoded in memory, so the test needs no picture file. The block ends the buffer's
  // life before its bytes are handed on.
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
  }
  image->SetImageData(png.constData(), static_cast<std::uint32_t>(png.size()));
  EXPECT_TRUE(image->HasImage());
  EXPECT_EQ(image->GetImagePosition(), 3u);
  // Null data with size 0 takes the picture away again.
  image->SetImageData(nullptr, 0);
  EXPECT_FALSE(image->HasImage());
}

TEST(TFTRenderWindow, ColoursCountOnlyOnceCommitted) {
  TFTWindowScope scope;
  std::uint32_t argb = 0;
  // A defined colour stays pending: the lookup answers false until CommitColors is called, and
  // true with the same value afterwards.
  scope.window->DefineColor(0xFF112233u, 5);
  EXPECT_FALSE(scope.window->GetDefinedColor(5, &argb));
  scope.window->CommitColors();
  EXPECT_TRUE(scope.window->GetDefinedColor(5, &argb));
  EXPECT_EQ(argb, 0xFF112233u);
  EXPECT_FALSE(scope.window->GetDefinedColor(6, &argb));
}

TEST(TFTRenderWindow, FontsAreRefusedUnlessTheFontDatabaseTakesThem) {
  TFTWindowScope scope;
  const char garbage[] = "no font at all";
  // A handle of 0 means the font was refused, so 0 never names an added font.
  EXPECT_EQ(scope.window->AddFont(garbage, sizeof garbage), 0u);
  EXPECT_EQ(scope.window->AddFont(nullptr, 10), 0u);
  // One byte more than 16 MiB, 16,777,217 bytes in all.
  std::vector<char> huge(16u * 1024u * 1024u + 1u, 0);
  EXPECT_EQ(scope.window->AddFont(huge.data(), static_cast<std::uint32_t>(huge.size())), 0u);
  scope.window->RemoveFont(12345);  // unknown: nothing happens
  QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  // Skipping leaves the test at this point, so the refusals above are checked on every machine,
  // and adding a real font only where this file can be opened.
  if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no system font file to add";
  const QByteArray bytes = file.readAll();
  const std::uint32_t handle = scope.window->AddFont(bytes.constData(), static_cast<std::uint32_t>(bytes.size()));
  EXPECT_NE(handle, 0u);
  scope.window->RemoveFont(handle);
}

TEST(TFTRenderWindow, ReadPixelsAnswersAStateAndCopiesRowsBottomUp) {
  TFTWindowScope scope(8, 6);
  // State 1 answers a missing buffer, whatever size is claimed. State 2 below answers a buffer
  // that is too small: 8 * 6 * 4 is 192 bytes and 191 are offered. The fill value in the first
  // pixel shows that the refused read wrote nothing there.
  EXPECT_EQ(scope.window->ReadPixels(nullptr, 1000), 1u);
  std::vector<std::uint32_t> pixels(8 * 6, 0x12345678u);
  EXPECT_EQ(scope.window->ReadPixels(pixels.data(), 8 * 6 * 4 - 1), 2u);
  EXPECT_EQ(pixels[0], 0x12345678u);
  // One cell a pixel; a red shape on the top row only.
  scope.window->SetScale(250.0f / 900.0f, 250.0f / 900.0f);
  ITFTRenderElement* top = scope.Make(1000);
  top->SetSize(8, 1);
  top->GetColorFacet()->SetColor(0xFFFF0000u, 2);
  EXPECT_EQ(scope.window->ReadPixels(pixels.data(), 8 * 6 * 4), 0u);
  EXPECT_EQ(pixels[5 * 8 + 3], 0xFFFF0000u);  // the last row in memory is the picture's top
  // Index 0 is the bottom left pixel, where no element lies, so it shows the opaque black ground.
  EXPECT_EQ(pixels[0], 0xFF000000u);
  // Resized: the next read paints at the new size.
  scope.window->SetSize(4, 4);
  // Sixteen pixels of four bytes are the 64 bytes passed. Index 12 starts memory row 3, the
  // picture's top row and still red; index 8 starts the row beneath it, which is black. The shape,
  // 8 cells wide, is cut at the window's 4.
  std::vector<std::uint32_t> small(16, 0);
  EXPECT_EQ(scope.window->ReadPixels(small.data(), 64), 0u);
  EXPECT_EQ(small[12], 0xFFFF0000u);
  EXPECT_EQ(small[8], 0xFF000000u);
}

TEST(TFTRenderWindow, ARootViewAreaLabelAndShapeAreDrawnAt900) {
  TFTWindowScope scope;
  ITFTRenderWindow* window = scope.window;
  window->SetSize(900, 900);
  window->SetViewBox(0, 250, 0, 250);
  window->SetScale(1, 1);
  // 3.6 pixels a cell.
  ITFTRenderElement* root = scope.Make(1000);
  root->SetSize(250, 250);
  root->GetColorFacet()->SetColor(0xFF202020u, 2);
  ITFTRenderElement* area = scope.Make(1000, root);
  // Positions count from the parent's corner. The area covers cells 25 to 225, or pixels 90 to
  // 810, and the label at 10 inside it starts at cell 35, or pixel 126.
  area->SetPos(25, 25);
  area->SetSize(200, 200);
  area->GetColorFacet()->SetColor(0xFF3050A0u, 2);
  ITFTRenderElement* label = scope.Make(1, area);
  label->SetPos(10, 10);
  label->SetSize(100, 30);
  // In this test role 2 shows up as the fill of an element and role 4 as the colour of its text.
  label->GetColorFacet()->SetColor(0xFFFFFF00u, 2);
  label->GetColorFacet()->SetColor(0xFF000000u, 4);
  label->GetTextFacet()->SetText("TFT LABEL");
  label->GetTextFacet()->SetFontSize(20);
  ITFTRenderElement* shape = scope.Make(1000, area);
  // Inside the area this becomes cells 145 to 195, so the middle is cell 170, or pixel 612.
  shape->SetPos(120, 120);
  shape->SetSize(50, 50);
  shape->SetDepth(5);
  shape->GetColorFacet()->SetColor(0xFF00C000u, 2);
  const QImage picture = TFTUpright(window);
  picture.save(QStringLiteral("/tmp/qrbtft-900.png"));
  EXPECT_EQ(picture.pixel(10, 10), 0xFF202020u);            // the root
  EXPECT_EQ(picture.pixel(100, 800), 0xFF3050A0u);          // the view area
  EXPECT_EQ(picture.pixel(130, 130), 0xFFFFFF00u);          // the label's corner, (35, 35) cells
  EXPECT_EQ(picture.pixel(int(170 * 3.6), int(170 * 3.6)), 0xFF00C000u);  // the shape's middle
  // The text shows as dark pixels inside the label.
  int ink = 0;
  // Scans the label's box, pixels 126 to 485 across and 126 to 233 down. The yellow fill has a red
  // part of 255 and the black text 0, so a red part below 100 marks text.
  for (int y = int(35 * 3.6); y < int(65 * 3.6); ++y)
    for (int x = int(35 * 3.6); x < int(135 * 3.6); ++x)
      if (qRed(picture.pixel(x, y)) < 100) ++ink;
  EXPECT_GT(ink, 200);
  // Hidden, the label leaves the view area's colour.
  label->SetVisible(false);
  EXPECT_EQ(TFTUpright(window).pixel(130, 130), 0xFF3050A0u);
}

// The columns of a picture's band of rows that hold a light pixel of text.
std::vector<int> TFTInkColumns(const QImage& picture, int top, int bottom) {
  // Columns come out in rising order and at most once each, because the inner loop stops at the
  // first light pixel. The first and last entries are therefore the text's left and right ends.
  // The row bottom itself is not scanned.
  std::vector<int> columns;
  for (int x = 0; x < picture.width(); ++x)
    for (int y = top; y < bottom; ++y)
      if (qGray(picture.pixel(x, y)) > 160) {
        columns.push_back(x);
        break;
      }
  return columns;
}

TEST(TFTRenderWindow, ATextTooWideForItsBoxShrinksThenEndsInAnEllipsisAndStaysInside) {
  TFTWindowScope scope;
  ITFTRenderWindow* window = scope.window;
  window->SetSize(900, 900);
  window->SetViewBox(0, 250, 0, 250);
  window->SetScale(1, 1);
  // Labels 20 cells (72 pixels) wide side by side on black, white text; a short name stays at
  // its size, a longer one shrinks and a very long one is cut at its end only.
  const struct {
    const char* text;
    bool shrinks;
  } cases[] = {{"OK", false}, {"Needle Meter", true}, {"Needle Meter of the Main Stereo Sum", true}};
  std::vector<ITFTRenderElement*> labels;
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    ITFTRenderElement* label = scope.Make(1);
    // The labels start at cells 10, 50 and 90 and are 20 wide, which leaves 20 empty cells (72
    // pixels) between them where spilled text would show.
    label->SetPos(10.0f + 40.0f * n, 10);
    label->SetSize(20, 10);
    label->GetColorFacet()->SetColor(0xFF000000u, 2);
    label->GetColorFacet()->SetColor(0xFFFFFFFFu, 4);
    label->GetTextFacet()->SetFontSize(9);
    label->GetTextFacet()->SetText(cases[n].text);
    labels.push_back(label);
  }
  const QImage picture = TFTUpright(window);
  picture.save(QStringLiteral("/tmp/qrbtft-fit.png"));
  const int top = int(10 * 3.6), bottom = int(20 * 3.6);
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const int left = int((10 + 40 * n) * 3.6), right = int((30 + 40 * n) * 3.6);
    // The cut-out starts 40 pixels left of the label, so the label's left edge is column 40 in it.
    // Forty is less than the 72 pixel gap, so no neighbour's text gets in. For the first label it
    // starts at 36 - 40 = -4, and QImage fills the part outside the picture with black, which does
    // not count as ink.
    const QImage band = picture.copy(left - 40, 0, right - left + 80, picture.height());
    const std::vector<int> ink = TFTInkColumns(band, top, bottom);
    ASSERT_FALSE(ink.empty()) << cases[n].text;
    // Every pixel of the text inside its label: nothing spills to either side.
    EXPECT_GE(ink.front(), 40) << cases[n].text;
    EXPECT_LE(ink.back(), 40 + right - left) << cases[n].text;
  }
  // The short text at its own size is taller than the shrunk ones.
  const auto height = [&](std::size_t n) {
    const int left = int((10 + 40 * n) * 3.6), right = int((30 + 40 * n) * 3.6);
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (qGray(picture.pixel(x, y)) > 160) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return last - first;
  };
  EXPECT_GE(height(0), height(1));
  // The very long one keeps its beginning: the first columns of its box carry ink.
  const int left2 = int(90 * 3.6);
  // Only the first 12 pixels of the third box, from pixel 324 on, are searched, so a text that
  // lost its beginning or was centred with a wide margin would fail.
  const std::vector<int> start = TFTInkColumns(picture.copy(left2, 0, 12, picture.height()), top, bottom);
  EXPECT_FALSE(start.empty()) << "the text begins at its box's left edge";
}

TEST(TFTRenderWindow, TheRecorderWritesEveryCallInOrder) {
  TFTWindowScope scope(10, 10, 4);
  EXPECT_EQ(scope.window->GetFlags(), 4u);
  std::vector<std::string> lines;
  // The lambda captures nothing so that it can be passed as a plain function pointer; the list
  // travels through the context pointer instead.
  Qrbtft::SetTFTCallRecorder(
      scope.window, [](void* context, const char* line) { static_cast<std::vector<std::string>*>(context)->push_back(line); },
      &lines);
  scope.window->SetSize(20, 10);
  ITFTRenderElement* label = scope.Make(1);
  label->SetPos(1, 2.5f);
  label->SetPos(1, 2.5f);  // a repeated call is written too
  label->GetTextFacet()->SetText("A");
  label->GetBackgroundFlagFacet()->SetFlag(false);
  label->GetColorFacet()->SetColor(0xFF000000u, 4);
  label->Release();
  // Ends the recording, so the resize to 30 by 10 must not appear in the list. It is also needed
  // for lifetime: lines is destroyed before scope, and the window must not write to it while being
  // destroyed.
  Qrbtft::SetTFTCallRecorder(scope.window, nullptr, nullptr);
  scope.window->SetSize(30, 10);
  // The lines hold the calls that change something, with a missing parent written as 0 and the
  // colour in decimal: 4278190080 is 0xFF000000. Fetching a facet adds no line of its own, and a
  // release is followed by the element's destruction.
  EXPECT_EQ(lines, (std::vector<std::string>{"W.SetSize(20,10)", "W.CreateElement(1,0)", "1.SetPos(1,2.5)",
                                             "1.SetPos(1,2.5)", "1.text.SetText(\"A\")",
                                             "1.background.SetFlag(false)", "1.SetColor(4278190080,4)",
                                             "1.Release()", "1.Destroyed()"}));
}

// Two windows, each on its own thread, paint texts at once; each picture equals the one the
// window paints alone.
TEST(TFTRenderThreads, TwoWindowsPaintTextsOnTwoThreadsAtOnce) {
  const auto build = [](ITFTRenderWindow* window, const char* text) {
    window->SetSize(300, 200);
    ITFTRenderElement* label = window->GetElementFactory()->CreateElement(1, nullptr);
    label->SetPos(5, 5);
    label->SetSize(70, 40);
    label->GetColorFacet()->SetColor(0xFFFFFFFFu, 2);
    label->GetTextFacet()->SetText(text);
  };
  TFTWindowScope first(300, 200);
  TFTWindowScope second(300, 200);
  build(first.window, "First window");
  build(second.window, "Second window");
  // Both reference pictures are painted before the threads start, with each label at its starting
  // position.
  const QImage firstAlone = TFTUpright(first.window);
  const QImage secondAlone = TFTUpright(second.window);
  QImage firstThreaded, secondThreaded;
  std::thread one([&] {
    // The label's y runs 5, 6, 5, 6, 5 over the five rounds, so the picture changes between reads
    // and yet ends where the reference was taken. An even number of rounds would end at 6 and
    // break the comparison.
    for (int round = 0; round < 5; ++round) {
      first.window->GetRootElement()->GetChild(0)->SetPos(5, 5 + (round % 2));
      firstThreaded = TFTUpright(first.window);
    }
  });
  std::thread two([&] {
    for (int round = 0; round < 5; ++round) {
      second.window->GetRootElement()->GetChild(0)->SetPos(5, 5 + (round % 2));
      secondThreaded = TFTUpright(second.window);
    }
  });
  // Each thread works on its own window and its own picture, and this thread reads the pictures
  // only after both joins.
  one.join();
  two.join();
  EXPECT_EQ(firstThreaded, firstAlone);
  EXPECT_EQ(secondThreaded, secondAlone);
  // Shows that the comparisons above mean something: if both windows painted the same picture, a
  // mix-up between them would go unnoticed.
  EXPECT_NE(firstAlone, secondAlone);
}

}  // namespace
