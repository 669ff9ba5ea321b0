// The base of every concrete view of the library: a plug-in view that can paint
// itself as a bevelled plate in one of a fixed set of colour sets, shares two
// background pixel patterns with all custom views, and reads its settings from
// a view description.
#pragma once

#include "host/library/utilities/CountedString.h"
#include "host/views/descriptions/ViewDescriptionNode.h"
#include "host/views/tree/PlugInView.h"

class ViewDescriptionParser;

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

  // Reads this class's settings list of a view description: the view's id,
  // "plate" or "inversePlate", and the plate's colour set. Each class with
  // settings calls its base first, then reads its own list (-7400 for a
  // wrong element, -7053 for a missing one).
  virtual void ReadDescription(ViewDescriptionParser& parser);
  virtual void SetPlate(bool on, int16_t colorSet, int16_t decoration);
  virtual int16_t GetPlateColorIndex();
  virtual void DrawPlate(const Rect* rect);

  void SetPort(GrafPtr port) override;
  void GetBackColor(RGBColor* colour) override;
  PixPatHandle GetBackPattern() override;
  void EraseBackground(const Rect* rect) override;

  // A sunken plate: light and dark edges trade places.
  void SetInversePlate(bool inverse) { inverse_ = inverse; }
  bool HasPlate() const { return plate_; }
  bool HasInversePlate() const { return inverse_; }
  int16_t GetPlateColorSet() const { return plateColorSet_; }
  bool HoldsPatternShare() const { return holdsPatternShare_; }

  // The view a dialog item's text describes (null when the text is no
  // description, which *isDescription tells; it is also false when the
  // described class could not read its settings). A null item is -7053.
  static CCustomView* CreateFromDescription(const DialogItemRecord* item, bool* isDescription);
  // The keyword table of view descriptions (ViewKeywords.h).
  static void RegisterViewClass(ConstStringPtr name, ViewFactory factory);
  static void RegisterKeyword(ConstStringPtr name, int16_t kind, intptr_t value);
  static bool LookupKeyword(ConstStringPtr name, ViewDescriptionNode* node);

  // Colour `index` of a colour set; an index outside the sets reads the grey set.
  static RGBColor GetPlateColor(int16_t colorSet, int index);
  // The colour set a highlight colour code from 0 to 3 paints with (red,
  // azure, green, yellow); -1 for any other code.
  static int16_t GetHighlightColorSet(int16_t colourCode);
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
