// The base of every concrete view of the library: a plug-in view that can paint
// itself as a bevelled plate in one of a fixed set of colour sets, shares two
// background pixel patterns with all custom views, and reads its settings from
// a view description.
#pragma once

#include "host/views/tree/PlugInView.h"

class CViewDescriptionParser;

class CCustomView : public CPlugInView {
 public:
  static constexpr int16_t kFirstPatternId = 1001;
  static constexpr int16_t kSecondPatternId = 1002;
  static constexpr int kShadeCount = 12;
  // Colour sets -2 and -1 are the two halves of the shade table.
  static constexpr int16_t kLowestColorSet = -2;
  static constexpr int16_t kHighestColorSet = 6;
  enum Decoration : int16_t { kHorizontalRidges = 1, kVerticalRidges = 2 };
  // Colours within a set.
  enum PlateColor { kOuterLight, kInnerLight, kFill, kTone, kInnerDark, kOuterDark, kPlateColorCount };

  // Throws CDAEError -7400 when missing patterns must be loaded and the
  // plug-in's resource file cannot be opened.
  CCustomView();
  ~CCustomView() override;

  virtual void ReadDescription(CViewDescriptionParser& parser);
  virtual void SetPlate(bool on, int16_t colorSet, int16_t decoration);
  virtual int16_t GetPlateColorIndex();
  virtual void DrawPlate(const Rect* rect);

  void SetPort(GrafPtr port) override;
  void GetBackColor(RGBColor* colour) override;
  PixPatHandle GetBackPattern() override;
  void EraseBackground(const Rect* rect) override;

  // Stores the frame; nothing is redrawn.
  void SetSize(const Rect& frame) { frame_ = frame; }
  // A sunken plate: light and dark edges trade places.
  void SetInversePlate(bool inverse) { inverse_ = inverse; }
  bool HasPlate() const { return plate_; }
  bool HoldsPatternShare() const { return holdsPatternShare_; }

  // Colour `index` of a colour set; an index outside the sets reads the grey set.
  static RGBColor GetPlateColor(int16_t colorSet, int index);
  static PixPatHandle GetSharedPattern(int16_t id);
  static int GetPatternShareCount();
  static bool AreShadesComputed();

 protected:
  void ComputeShades();

 private:
  void TakePatternShare();
  void DrawRidges(bool horizontal, bool highlight);

  int16_t plateColorSet_ = 0;
  bool plate_ = false;
  bool inverse_ = false;
  int16_t decoration_ = 0;
  bool holdsPatternShare_ = false;
};
