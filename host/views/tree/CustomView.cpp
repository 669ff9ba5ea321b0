/*
 * Gives views a bevelled plate as background, with colours from fixed sets or from shades of a
 * background colour, and shares two pixel patterns among all instances. A description or SetPlate
 * chooses the plate; EraseBackground then draws it through DrawPlate, or leaves the erasing to the
 * base class when there is none. The patterns are counted by the views holding a share and
 * disposed of with the last one. The shades are computed once, when the first view is given a
 * port, and stay the same for the process.
 */
#include "host/views/tree/CustomView.h"

#include "host/library/errors/DAEError.h"
#include "host/library/resources/PlugInResourceFile.h"
#include "host/views/descriptions/ViewDescriptionParser.h"
#include "host/views/tree/HostCall.h"

#include <algorithm>

namespace {

// Colour sets: grey, highlight, red, green, light grey, azure, yellow.
constexpr RGBColor kColorSets[7][CCustomView::kPlateColorCount] = {
    {{0xDDDD, 0xDDDD, 0xDDDD},
     {0xBBBB, 0xBBBB, 0xBBBB},
     {0xAAAA, 0xAAAA, 0xAAAA},
     {0x8888, 0x8888, 0x8888},
     {0x5555, 0x5555, 0x5555},
     {0x2222, 0x2222, 0x2222}},
    {{0xFFFF, 0xFFFF, 0xFFFF},
     {0xFFFF, 0xFFFF, 0xFFFF},
     {0xEEEE, 0xEEEE, 0xEEEE},
     {0xCCCC, 0xCCCC, 0xCCCC},
     {0x8888, 0x8888, 0x8888},
     {0x3333, 0x3333, 0x3333}},
    {{0xFFFF, 0xCCCC, 0xCCCC},
     {0xFFFF, 0x9999, 0x9999},
     {0xFFFF, 0x9999, 0x9999},
     {0xFFFF, 0x6666, 0x6666},
     {0xFFFF, 0x3333, 0x3333},
     {0x6666, 0x0000, 0x0000}},
    {{0xCCCC, 0xFFFF, 0xCCCC},
     {0xCCCC, 0xFFFF, 0x9999},
     {0x9999, 0xCCCC, 0x9999},
     {0x6666, 0x9999, 0x6666},
     {0x3333, 0x6666, 0x3333},
     {0x0000, 0x3333, 0x0000}},
    {{0xEEEE, 0xEEEE, 0xEEEE},
     {0xEEEE, 0xEEEE, 0xEEEE},
     {0xDDDD, 0xDDDD, 0xDDDD},
     {0xBBBB, 0xBBBB, 0xBBBB},
     {0x7777, 0x7777, 0x7777},
     {0x3333, 0x3333, 0x3333}},
    {{0xFFFF, 0xFFFF, 0xFFFF},
     {0xCCCC, 0xFFFF, 0xFFFF},
     {0x9999, 0xCCCC, 0xFFFF},
     {0x6666, 0x9999, 0xCCCC},
     {0x3333, 0x6666, 0x9999},
     {0x0000, 0x3333, 0x6666}},
    {{0xFFFF, 0xFFFF, 0xCCCC},
     {0xFFFF, 0xFFFF, 0x9999},
     {0xCCCC, 0xCCCC, 0x6666},
     {0x9999, 0x9999, 0x3333},
     {0x6666, 0x6666, 0x0000},
     {0x3333, 0x3333, 0x0000}},
};

// The colour sets a highlight colour code from 0 to 3 paints with.
constexpr int16_t kHighlightColorSets[4] = {2, 5, 3, 6};
constexpr int16_t kHighlightPlateSet = 1;

// Multipliers for an eleventh of a background channel: 11 gives the colour back, larger factors
// lighten it and smaller ones darken it, down to black at 0.
constexpr int kShadeFactors[CCustomView::kShadeCount] = {14, 12, 11, 10, 8, 7, 5, 4, 2, 1, 0, 0};

// Process-wide, touched on the host's main thread only.
PixPatHandle sharedPatterns[2] = {nullptr, nullptr};
// The number of views whose holdsPatternShare_ is set; the two must change together or the
// patterns are freed too early or not at all.
int patternShares = 0;
RGBColor shades[CCustomView::kShadeCount] = {};
bool shadesComputed = false;

int16_t Sum(int a, int b) { return static_cast<int16_t>(a + b); }

void ForeColor(const RGBColor& colour) { HostCall(DigiExt::RGBForeColor, &colour); }
void PenMoveTo(int h, int v) { HostCall(DigiExt::MoveTo, static_cast<int16_t>(h), static_cast<int16_t>(v)); }
void PenLineTo(int h, int v) { HostCall(DigiExt::LineTo, static_cast<int16_t>(h), static_cast<int16_t>(v)); }
void PenMove(int dh, int dv) { HostCall(DigiExt::Move, static_cast<int16_t>(dh), static_cast<int16_t>(dv)); }
void PenLine(int dh, int dv) { HostCall(DigiExt::Line, static_cast<int16_t>(dh), static_cast<int16_t>(dv)); }

}  // namespace

CCustomView::CCustomView() { TakePatternShare(); }

CCustomView::~CCustomView() {
  // A view that got no pattern was not counted and must not lower the count.
  if (!holdsPatternShare_) return;
  holdsPatternShare_ = false;
  // While other views still hold shares, the patterns stay loaded.
  if (--patternShares > 0) return;
  patternShares = 0;
  for (PixPatHandle& pattern : sharedPatterns) {
    if (pattern) HostCall(DigiExt::DisposePixPat, pattern);
    // Cleared so that a view created later loads the patterns again.
    pattern = nullptr;
  }
}

void CCustomView::TakePatternShare() {
  // Loads just the missing patterns, and opens the resource file scope just when there is
  // something to load.
  if (!sharedPatterns[0] || !sharedPatterns[1]) {
    CPlugInResourceFileScope resources;
    if (!sharedPatterns[0]) sharedPatterns[0] = LoadPixPat(kFirstPatternId);
    if (!sharedPatterns[1]) sharedPatterns[1] = LoadPixPat(kSecondPatternId);
  }
  // The flag limits a view to one share, though both the constructor and ReadDescription call
  // this. One loaded pattern is enough for a share; with neither, a later call can still take it.
  if (!holdsPatternShare_ && (sharedPatterns[0] || sharedPatterns[1])) {
    holdsPatternShare_ = true;
    ++patternShares;
  }
}

void CCustomView::ReadDescription(ViewDescriptionParser& parser) {
  parser.BeginList();
  // The identifier must come first in the list; the elements after it may stand in any order, and
  // the last integer sets the colour set.
  SetId(parser.NextFourCharCode());
  while (!parser.AtListEnd()) {
    const ViewDescriptionNode& element = parser.NextElement();
    if (element.kind == kDescriptionConstant && element.Integer() == kDescribedPlate) {
      plate_ = true;
    } else if (element.kind == kDescriptionConstant && element.Integer() == kDescribedInversePlate) {
      plate_ = true;
      inverse_ = true;
    } else if (element.kind == kDescriptionInteger) {
      plateColorSet_ = static_cast<int16_t>(element.Integer());
    } else {
      // Fields set by earlier elements keep their values when this is thrown.
      throw CDAEError(DAEErrorCode::kCheckFailed);
    }
  }
  TakePatternShare();
}

void CCustomView::SetPlate(bool on, int16_t colorSet, int16_t decoration) {
  plate_ = on;
  plateColorSet_ = colorSet;
  decoration_ = decoration;
  // Without a port there is nothing to draw on, so the new settings wait for the next erase.
  if (port_) Update(&frame_);
}

int16_t CCustomView::GetPlateColorIndex() {
  // The view's own hilite flag outranks the control highlight, which outranks the plate's set.
  if (hilite_) return kHighlightPlateSet;
  if (IsHighlighted()) {
    int16_t colour = -1, code = 0;
    char name[256] = "";
    GetHighlightInfo(&colour, &code, name);
    const int16_t set = GetHighlightColorSet(colour);
    // Colour codes outside 0 to 3 give -1 and fall through to the plate's own set.
    if (set >= 0) return set;
  }
  return plateColorSet_;
}

int16_t CCustomView::GetHighlightColorSet(int16_t colourCode) {
  return colourCode >= 0 && colourCode <= 3 ? kHighlightColorSets[colourCode] : -1;
}

RGBColor CCustomView::GetPlateColor(int16_t colorSet, int index) {
  // An index out of range takes the nearest end instead of reading past the table.
  index = std::min(std::max(index, 0), kPlateColorCount - 1);
  // Sets -2 and -1 are the first and second run of kPlateColorCount shades. They are all zero,
  // thus black, until ComputeShades has run.
  if (colorSet == -2) return shades[index];
  if (colorSet == -1) return shades[kPlateColorCount + index];
  // Any other unknown set falls back to the first, the grey one.
  if (colorSet < 0 || colorSet > kHighestColorSet) colorSet = 0;
  return kColorSets[colorSet][index];
}

void CCustomView::DrawPlate(const Rect*) {
  const int16_t set = GetPlateColorIndex();
  RGBColor e[kPlateColorCount];
  for (int i = 0; i < kPlateColorCount; ++i) e[i] = GetPlateColor(set, i);
  const int L = frame_.left, T = frame_.top, R = frame_.right, B = frame_.bottom;
  const bool in = inverse_;
  RGBColor savedFore{0, 0, 0};
  HostCall(DigiExt::GetForeColor, &savedFore);

  ForeColor(e[kFill]);
  Rect fill;
  // The fill leaves room for the tone line, which changes sides. For a frame from 0 to 20, a
  // raised plate fills pixels 2 to 16 with tone at 17 on the right; an inverse one has tone at 2
  // on the left and fills 3 to 17.
  if (in)
    HostCall(DigiExt::SetRect, &fill, Sum(L, 3), Sum(T, 3), Sum(R, -2), Sum(B, -2));
  else
    HostCall(DigiExt::SetRect, &fill, Sum(L, 2), Sum(T, 2), Sum(R, -3), Sum(B, -3));
  HostCall(DigiExt::PaintRect, &fill);

  // Light edges at the top left and dark ones at the bottom right make the plate look raised;
  // swapping them makes it look sunk.
  ForeColor(e[in ? kOuterDark : kOuterLight]);
  PenMoveTo(L, B - 2);
  PenLineTo(L, T);
  PenLineTo(R - 2, T);
  // The ridges take the colour set just above, so they must follow it. They also move the pen, so
  // the next edge starts with an absolute move.
  if (decoration_ & kHorizontalRidges) DrawRidges(true, true);
  if (decoration_ & kVerticalRidges) DrawRidges(false, true);

  ForeColor(e[in ? kInnerDark : kInnerLight]);
  PenMoveTo(L + 1, B - 3);
  PenLineTo(L + 1, T + 1);
  PenLineTo(R - 3, T + 1);

  ForeColor(e[kTone]);
  // One path from the bottom left corner to the top right one: an inverse plate goes round by the
  // top left, a raised one by the bottom right.
  PenMoveTo(L, B - 1);
  PenLineTo(L + 2, B - 3);
  if (in) {
    PenLineTo(L + 2, T + 2);
  } else {
    PenLineTo(R - 3, B - 3);
  }
  PenLineTo(R - 3, T + 2);
  PenLineTo(R - 1, T);
  if (decoration_ & kHorizontalRidges) DrawRidges(true, false);
  if (decoration_ & kVerticalRidges) DrawRidges(false, false);

  ForeColor(e[in ? kInnerLight : kInnerDark]);
  PenMoveTo(L + 2, B - 2);
  PenLineTo(R - 2, B - 2);
  PenLineTo(R - 2, T + 2);

  ForeColor(e[in ? kOuterLight : kOuterDark]);
  PenMoveTo(L + 1, B - 1);
  PenLineTo(R - 1, B - 1);
  PenLineTo(R - 1, T + 1);

  ForeColor(savedFore);
}

void CCustomView::DrawRidges(bool horizontal, bool highlight) {
  const int left = frame_.left + 3, top = frame_.top + 3;
  // The ridges keep 3 pixels from each side. A frame 36 high leaves 30 and gets 10 ridges; below 9
  // there are none.
  const int width = frame_.right - frame_.left - 6, height = frame_.bottom - frame_.top - 6;
  PenMoveTo(left, top);
  if (horizontal) {
    const int length = width - 2;
    for (int ridge = height / 3; ridge > 0; --ridge) {
      if (highlight) {
        PenMove(1, 1);
        PenLine(length, 0);
        PenLine(0, -1);
        // The pen moves of one ridge must add up to no shift along it and 3 pixels across it: here
        // 1 + length - length - 1 = 0 and 1 - 1 + 3 = 3. The other three branches keep the same
        // balance.
        PenMove(-length - 1, 3);
      } else {
        PenMove(0, 1);
        PenLine(0, -1);
        PenLine(length, 0);
        PenMove(-length, 3);
      }
    }
  } else {
    const int length = height - 2;
    for (int ridge = width / 3; ridge > 0; --ridge) {
      if (highlight) {
        PenMove(1, 1);
        PenLine(0, length);
        PenLine(-1, 0);
        PenMove(3, -length - 1);
      } else {
        PenMove(1, 0);
        PenLine(-1, 0);
        PenLine(0, length);
        PenMove(3, -length);
      }
    }
  }
}

void CCustomView::ComputeShades() {
  RGBColor background{0, 0, 0};
  GetBackColor(&background);
  const uint16_t channels[3] = {background.red, background.green, background.blue};
  int units[3];
  // Rounded to the nearest: 0xDDDD is 56797, and an eleventh of it is 5163. Factor 8 then gives
  // 41304, while factor 14 gives 72282, which is capped at 65535 below.
  for (int c = 0; c < 3; ++c) units[c] = static_cast<int>(channels[c] / 11.0 + 0.5);
  for (int i = 0; i < kShadeCount; ++i) {
    uint16_t shade[3];
    for (int c = 0; c < 3; ++c)
      shade[c] = static_cast<uint16_t>(std::min(std::max(units[c] * kShadeFactors[i], 0), 65535));
    shades[i] = {shade[0], shade[1], shade[2]};
  }
  shadesComputed = true;
}

void CCustomView::SetPort(GrafPtr port) {
  // Whichever view first gets a port decides the shades for all views, as ComputeShades asks that
  // view for its background colour.
  if (!shadesComputed) ComputeShades();
  CPlugInView::SetPort(port);
}

void CCustomView::GetBackColor(RGBColor* colour) {
  if (!plate_) {
    // A plate answers its own set's fill, without regard to a highlight that DrawPlate may be
    // showing.
    CPlugInView::GetBackColor(colour);
  } else if (colour) {
    *colour = GetPlateColor(plateColorSet_, kFill);
  }
}

PixPatHandle CCustomView::GetBackPattern() {
  if (!plate_) return CPlugInView::GetBackPattern();
  // Set 0 uses the first pattern and all others the second; the result is null if that pattern did
  // not load.
  return sharedPatterns[plateColorSet_ != 0 ? 1 : 0];
}

void CCustomView::EraseBackground(const Rect* rect) {
  // The plate is drawn whole, whatever rectangle was asked for.
  if (plate_) {
    DrawPlate(rect);
    return;
  }
  // Null means the whole frame, and a given rectangle is cut to the frame so that nothing outside
  // the view is erased.
  Rect area = rect ? *rect : frame_;
  HostCall(DigiExt::SectRect, &area, &frame_, &area);
  CPlugInView::EraseBackground(&area);
}

// The handle stays owned by the shared pair: callers must not dispose of it, and it is gone once
// the last share is given up.
PixPatHandle CCustomView::GetSharedPattern(int16_t id) {
  if (id == kFirstPatternId) return sharedPatterns[0];
  if (id == kSecondPatternId) return sharedPatterns[1];
  return nullptr;
}

int CCustomView::GetPatternShareCount() { return patternShares; }

bool CCustomView::AreShadesComputed() { return shadesComputed; }
